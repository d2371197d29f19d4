// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTCALL_H
#define SCRIPTCALL_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One call into a script, copied out of the conversion that made it so that
// the engine's thread owns everything it reads.
struct ScriptCall
{
    QString name;
    // The call's arguments after its name; none for a post call.
    QList<QVariant> arguments;

    QString language;
    QString country;
    QString messageContext;
    QHash<QString, QString> dynamicContext;
    QString messageText;
    QStringList resolvedArguments;
    QList<QVariant> resolvedValues;
    QString finalText;
};

struct ScriptOutcome
{
    QString text;
    QString error;
    bool fallback = false;
};

#endif
