// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITRENDERING_P_H
#define ZUITRENDERING_P_H

#include <QString>
#include <QStringView>

class ConversionContext;
class ZuitSetupPrivate;
class ZuitTag;

// What the markup renderer, the salvage rendering and the formatter share.
namespace Zuit {

// Markup written as it stands, shown as text in rich text.
void appendAngleBracketsEscaped(QString &out, QStringView text);

// The setup's tag of that name, or null.
const ZuitTag *findTag(const ZuitSetupPrivate &setup, const QString &name);

// User text in a warning: shortened, and on one line.
QString shownText(const QString &text);

// The message in a warning: its name when composition renders it, else the
// wrapped text.
QString shownMessage(const ConversionContext &context, const QString &wrapped);

} // namespace Zuit

#endif
