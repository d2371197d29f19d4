// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITFORMATTER_P_H
#define ZUITFORMATTER_P_H

#include "zuitsetup.h"

#include <QByteArray>
#include <QString>

class ConversionContext;

// The names of a UI marker "@role:cue/format", lower-cased; empty when absent.
struct ZuitMarker
{
    QString role;
    QString cue;
    QString format;
};

// Renders the markup of markup-aware messages; one per language. Exported so
// that tests and fuzz targets can call it directly.
class ZX6I18N_EXPORT ZuitFormatter
{
public:
    explicit ZuitFormatter(const QString &language);
    ~ZuitFormatter();

    // The text of a markup-aware message rendered with the setup of `domain`:
    // `context` is its context, whose UI marker decides an undefined format.
    QString format(const QByteArray &domain, const QString &context, const QString &text,
                   Zuit::VisualFormat format) const;
    // The same for a conversion that composition opened.
    static QString render(ConversionContext &context, const QByteArray &domain,
                          const QString &markerContext, const QString &text,
                          Zuit::VisualFormat format);

    static ZuitMarker parseMarker(const QString &context);

private:
    QString m_language;
};

#endif
