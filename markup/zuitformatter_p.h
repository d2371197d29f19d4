#ifndef ZUITFORMATTER_P_H
#define ZUITFORMATTER_P_H

#include "zuitsetup.h"

#include <QByteArray>
#include <QString>

// Renders the markup of markup-aware messages; one per language.
class ZuitFormatter
{
public:
    explicit ZuitFormatter(const QString &language);
    ~ZuitFormatter();

    QString format(const QByteArray &domain, const QString &context, const QString &text,
                   Zuit::VisualFormat format) const;

private:
    QString m_language;
};

#endif
