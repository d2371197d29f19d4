// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Scripted parts of translations, evaluated by a recording engine. Input
// lines: the message's string arguments separated by tabs (an integer
// argument 42 follows them), and the script part. Calls named "fallback" or
// "fail" ask for the ordinary translation or report an error; every other
// call echoes its arguments.
#include "fuzz_input.h"
#include "messages/conversioncontext_p.h"
#include "messages/messagecomposition_p.h"
#include "messages/scriptedtranslation_p.h"
#include "messages/scriptinghost_p.h"
#include "messages/translationconstants_p.h"
#include "messages/zlocalizedstring_p.h"

#include <zlocalizedstring.h>
#include <ztranscript.h>

#include <QMutexLocker>

#include <cstdlib>

namespace {

// Records what the code under test asks of it: the checks after the run compare calls and
// askedForOrdinary with the returned text and the fallback flag.
class RecordingEngine : public ZTranscript
{
public:
    // The first argument serves as the call's name; a call without arguments has an empty name and
    // echoes an empty string.
    QString evaluate(const QList<QVariant> &arguments, const QString &, const QString &,
                     const QString &, const QHash<QString, QString> &, const QString &,
                     const QStringList &, const QList<QVariant> &, const QString &,
                     QList<QStringList> &, QString &error, bool &fallback) override
    {
        ++calls;
        const QString name = arguments.isEmpty() ? QString() : arguments.first().toString();
        if (name == QLatin1String("fallback")) {
            fallback = true;
            // Stays set for the rest of the run, so a later call that succeeds cannot hide an
            // earlier request or error.
            askedForOrdinary = true;
        } else if (name == QLatin1String("fail")) {
            error = QStringLiteral("failed");
            askedForOrdinary = true;
        }
        QStringList echo;
        // The name is echoed too: arguments "a" and 42 give "a 42".
        for (const QVariant &argument : arguments)
            echo.append(argument.toString());
        return echo.join(QLatin1Char(' '));
    }

    QStringList postCallNames(const QString &) override { return {}; }

    int calls = 0;
    bool askedForOrdinary = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 2);
    const QString script = QString::fromUtf8(fields[1]);
    ZLocalizedString message = zi18n("fuzz");
    // Splitting an empty string would still yield one empty argument, so an empty first line is
    // skipped and 42 becomes the only argument.
    if (!fields[0].isEmpty()) {
        for (const QString &argument : QString::fromUtf8(fields[0]).split(QLatin1Char('\t')))
            message = message.subs(argument);
    }
    // Added last, so the line "a", tab, "b" gives the arguments a, b and 42 in that order.
    message = message.subs(42);
    const ZLocalizedStringPrivate &record = ZLocalizedStringPrivate::of(message);
    const QString language = QStringLiteral("de");
    const QString country = QStringLiteral("de");
    const QString finalText = QStringLiteral("ordinary");

    ScriptingHost &host = ScriptingHost::instance();
    // Held until return, so the engine swaps and both runs below happen under one lock.
    QMutexLocker locker(&host.lock());
    ConversionContext context(ConversionContext::current());
    RecordingEngine engine;
    host.setEngine(&engine);
    bool fallback = false;
    const QStringList arguments(record.arguments.cbegin(), record.arguments.cend());
    const QList<QVariant> values(record.values.cbegin(), record.values.cend());
    const QString result = runScriptedPart(context, record, script, language, country, finalText,
                                           arguments, values, fallback);
    // The engine lives on this stack frame, so the host must let go of it before return; this also
    // sets up the run without an engine below.
    host.setEngine(nullptr);

    // A non-null result means the scripted text stands, so no call may have asked for the ordinary
    // translation or failed.
    if (!result.isNull() && (fallback || engine.askedForOrdinary))
        abort();
    // A script with no interpolation is plain text, so it must come out as ordinary substitution
    // would give it. QString compares null and empty as equal, so an empty script passes either
    // way.
    if (!script.contains(TranslationConstants::interpolationStart)
        && (engine.calls != 0 || fallback
            || result != substitutePlaceholders(script, record.arguments, QLatin1Char('%')))) {
        abort();
    }

    // Without an engine nothing is evaluated and the flag stays as it was.
    bool untouched = true;
    // Starting from true shows a reset of the flag, which a start from false would hide.
    if (!runScriptedPart(context, record, script, language, country, finalText, arguments, values,
                         untouched)
             .isNull()
        || !untouched) {
        abort();
    }
    return 0;
}
