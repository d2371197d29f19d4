#include "zuitsetup.h"

#include "zuit_p.h"
#include "zuitstaticdata_p.h"

void Zuit::appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
}

QString Zuit::escape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    appendEscaped(result, text);
    return result;
}

ZuitSetup &Zuit::setupForDomain(const QByteArray &domain)
{
    return ZuitStaticData::setupForDomain(domain);
}
