// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTEDTRANSLATION_P_H
#define SCRIPTEDTRANSLATION_P_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <zx6i18n_export.h>

class ConversionContext;
class ZLocalizedStringPrivate;

// Each function that reaches the engine takes the scripting host's lock.

// The scripted translation, or a null string when the ordinary one stays.
QString runScriptedPart(ConversionContext &context, const ZLocalizedStringPrivate &message,
                        const QString &script, const QString &language, const QString &country,
                        const QString &finalText, const QStringList &arguments,
                        const QList<QVariant> &values, bool &fallback);

// The first syntax problem of a scripted part, as its warning names it
// ("Unclosed interpolation", ...), or nullptr; the engine is not called.
// Exported for the catalog checker; needs no lock.
ZX6I18N_EXPORT const char *scriptSyntaxError(const QString &script);

// The message's own value n for the text ^n (n from 1), else an invalid variant.
QVariant valueReference(const ZLocalizedStringPrivate &message, QStringView text);

// Runs the engine's post calls for the language; they act only through the engine.
void runPostCalls(ConversionContext &context, const ZLocalizedStringPrivate &message,
                  const QString &language, const QString &country, const QString &finalText,
                  const QStringList &arguments, const QList<QVariant> &values);

#endif
