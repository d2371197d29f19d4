// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TESTENGINE_H
#define TESTENGINE_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Shared by the test engine plugin and the tests that drive it.

// One evaluate call as the engine received it.
struct EngineCall
{
    QList<QVariant> arguments;
    QString language;
    QString country;
    QString messageContext;
    QHash<QString, QString> dynamicContext;
    QString messageText;
    QStringList resolvedArguments;
    QList<QVariant> resolvedValues;
    QString finalText;
    QList<QStringList> pendingScripts;
};

// The answer to a call whose first argument is the reply's key.
struct EngineReply
{
    QString text;
    QString error;
    bool fallback = false;
};

// Calls without a reply echo their arguments joined by '+'.
struct EngineRecorder
{
    QList<EngineCall> calls;
    QHash<QString, EngineReply> replies;
    QHash<QString, QStringList> postCallNames;
    // Calls that began while another one was still running.
    int overlappingCalls = 0;
};

// The plugin exports this function under the name below.
using EngineRecorderFunction = EngineRecorder *(*)();
inline constexpr char engineRecorderSymbol[] = "zx6_test_engine_recorder";

#endif
