// Markup formatter: input lines are the format name, the language, the
// context (with its UI marker) and the text.
#include "fuzz_input.h"
#include "markup/zuitformatter_p.h"

static Zuit::VisualFormat formatNamed(const QByteArray &name)
{
    if (name == "plain")
        return Zuit::PlainText;
    if (name == "rich")
        return Zuit::RichText;
    if (name == "term")
        return Zuit::TermText;
    return Zuit::UndefinedFormat;
}

// Languages come from the application, not from translations, and every one
// used gets catalogs cached for good: a few real ones keep memory bounded.
static QString languageNamed(const QByteArray &name)
{
    for (const char *language : {"en_US", "de", "fr", "sr@latin", "ja"}) {
        if (name == language)
            return QString::fromLatin1(language);
    }
    return QStringLiteral("de");
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 4);
    const ZuitFormatter formatter(languageNamed(fields[1]));
    const QString context = QString::fromUtf8(fields[2]);
    const QString text = QString::fromUtf8(fields[3]);
    formatter.format("fuzz", context, text, formatNamed(fields[0]));
    formatter.format(QByteArray(), context, text, Zuit::UndefinedFormat);
    return 0;
}
