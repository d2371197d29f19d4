#include "zuitformatter_p.h"

ZuitFormatter::ZuitFormatter(const QString &language)
    : m_language(language)
{ }

ZuitFormatter::~ZuitFormatter() = default;

// Rendering arrives with the markup formatter; until then the text is kept as it is.
QString ZuitFormatter::format(const QByteArray &, const QString &, const QString &text,
                              Zuit::VisualFormat) const
{
    return text;
}
