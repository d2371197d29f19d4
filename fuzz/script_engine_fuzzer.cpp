// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Script files and scripted parts, evaluated by the JavaScript engine. Input:
// the scripted part on the first line, the German script file after it. Each
// input gets an engine of its own; a conversion must end within a few time
// budgets whatever the script does.
#include "fuzz_input.h"
#include "messages/conversioncontext_p.h"
#include "messages/scriptedtranslation_p.h"
#include "messages/scriptinghost_p.h"
#include "messages/translationconstants_p.h"
#include "messages/zlocalizedstring_p.h"
#include "transcript/scriptengine.h"
#include "transcript/scriptworker.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir *scriptDir = nullptr;

QString writeScript(const QByteArray &script)
{
    const QString path = scriptDir->filePath(QStringLiteral("fuzz.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(script) != script.size())
        abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    new QCoreApplication(*argc, *argv);
    scriptDir = new QTemporaryDir;
    return scriptDir->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 2);
    const QString part = QString::fromUtf8(fields[0]);
    const QString path = writeScript(fields[1]);
    const ZLocalizedString message = zi18n("fuzz %1 %2").subs(QStringLiteral("die Datei")).subs(3);
    const ZLocalizedStringPrivate &record = ZLocalizedStringPrivate::of(message);
    const QString language = QStringLiteral("de");

    ScriptingHost &host = ScriptingHost::instance();
    QMutexLocker locker(&host.lock());
    ConversionContext context(ConversionContext::current());
    ScriptEngine engine;
    host.setEngine(&engine);
    host.pendingScripts() = {QStringList {path, language}};

    QElapsedTimer timer;
    timer.start();
    const QStringList arguments(record.arguments.cbegin(), record.arguments.cend());
    const QList<QVariant> values(record.values.cbegin(), record.values.cend());
    bool fallback = false;
    runScriptedPart(context, record, part, language, QStringLiteral("de"),
                    QStringLiteral("ordinary"), arguments, values, fallback);
    runPostCalls(context, record, language, QStringLiteral("de"), QStringLiteral("final"),
                 arguments, values);
    // Loading, one call per interpolation and the post calls, each within
    // its budget and the grace after an interruption; a generous margin for
    // a loaded machine and the sanitizers.
    const auto limit = ScriptWorker::timeBudget * 2
            * (2 + part.count(TranslationConstants::interpolationStart)
               + engine.postCallNames(language).size())
        + std::chrono::seconds(2);
    if (std::chrono::milliseconds(timer.elapsed()) > limit)
        abort();

    host.setEngine(nullptr);
    host.pendingScripts().clear();
    return 0;
}
