// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MESSAGECOMPOSITION_P_H
#define MESSAGECOMPOSITION_P_H

#include "zuitvisualformat.h"

#include <zx6i18n_export.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

class ConversionContext;
class ZLocalizedStringPrivate;

// Turns a message into its final text; nested is true for a message that
// is an argument of another one. `outer` is the conversion it is made for,
// if any; a conversion reached through the public API is inside whichever
// one is open on the thread. Conversions of different threads run at the
// same time; only calls into the scripting engine are serialised.
QString composeMessage(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                       const QStringList &languages, Zuit::VisualFormat format, bool nested,
                       ConversionContext *outer);

// Which arguments a substitution isolates (isolatedArgument()): none, all,
// or in markup those outside tags, so that an attribute value such as a
// link's target stays as given.
enum class IsolatedPlaces { None, All, OutsideTags };

// Replaces marker + decimal number n by arguments[n - 1]; a placeholder
// without argument is written back with ASCII digits. Exported for the
// catalog checker.
ZX6I18N_EXPORT QString substitutePlaceholders(QStringView text, std::span<const QString> arguments,
                                              QChar marker,
                                              IsolatedPlaces isolated = IsolatedPlaces::None);
// The same; a text without placeholders is handed back as it is.
QString substitutePlaceholders(QString &&text, std::span<const QString> arguments, QChar marker,
                               IsolatedPlaces isolated = IsolatedPlaces::None);

// The first 20 code units and "..." for longer strings, as warnings show them.
QString abbreviateForLog(const QString &text);

#endif
