// Scripted-part parser: input lines are the message's arguments (separated by
// tabs), its context and the scripted part of a translation. A recording
// engine answers every call; "error" and "fallback" as a first argument make
// it fail or ask for the ordinary translation.
#include "fuzz_input.h"
#include "messages/messagecomposition_p.h"
#include "messages/scriptedtranslation_p.h"
#include "messages/translationstate_p.h"
#include "messages/zlocalizedstring_p.h"

#include <ztranscript.h>

#include <QMutexLocker>

#include <cstdlib>

namespace {

class RecordingEngine : public ZTranscript
{
public:
    QString evaluate(const QList<QVariant> &arguments, const QString &, const QString &,
                     const QString &, const QHash<QString, QString> &, const QString &,
                     const QStringList &, const QList<QVariant> &, const QString &,
                     QList<QStringList> &, QString &error, bool &fallback) override
    {
        ++calls;
        QStringList texts;
        for (const QVariant &argument : arguments)
            texts.append(argument.toString());
        if (texts.value(0) == QLatin1String("error"))
            error = QStringLiteral("failed on purpose");
        else if (texts.value(0) == QLatin1String("fallback"))
            fallback = true;
        return texts.join(QLatin1Char('+'));
    }
    QStringList postCallNames(const QString &) override { return {QStringLiteral("post")}; }

    int calls = 0;
};

RecordingEngine engine;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    TranslationState &state = TranslationState::instance();
    state.scriptingLoadAttempted = true;
    state.scripting = &engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 3);
    ZLocalizedStringPrivate message;
    message.context = fields[1];
    message.text = "source";
    message.dynamicContext.insert(QStringLiteral("case"), QStringLiteral("nominative"));
    QStringList arguments;
    if (!fields[0].isEmpty())
        arguments = QString::fromUtf8(fields[0]).split(QLatin1Char('\t'));
    for (const QString &argument : std::as_const(arguments))
        message.values.append(QVariant(argument));
    message.values.append(QVariant(42));
    arguments.append(QStringLiteral("42"));
    message.arguments = arguments;

    TranslationState &state = TranslationState::instance();
    const QMutexLocker locker(&state.lock);
    const QString script = QString::fromUtf8(fields[2]);
    const QString finalText = substitutePlaceholders(script, arguments, QLatin1Char('%'));
    engine.calls = 0;
    bool fallback = false;
    const QString result
        = runScriptedPart(message, script, QStringLiteral("de"), QStringLiteral("at"), finalText,
                          arguments, message.values, fallback);
    // Without an interpolation there is nothing to call and only placeholders to fill.
    if (!script.contains(state.interpolationStart)
        && (engine.calls != 0 || fallback
            || result != substitutePlaceholders(script, arguments, state.scriptPlaceholderMarker)))
        abort();
    runPostCalls(message, QStringLiteral("de"), QString(), result, arguments, message.values);
    state.pendingScripts.clear();
    return 0;
}
