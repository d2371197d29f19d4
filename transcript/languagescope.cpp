// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagescope.h"

#include "scriptfile.h"
#include "transcriptlogging.h"

#include "logtext_p.h"

#include <QUrl>

namespace {

constexpr qint64 maxScriptSize = 4 * 1024 * 1024;

// The longest text a call may return, and the longest string or array that
// one built-in call may make: the engine has no heap limit of its own, and a
// built-in runs to its end before an interruption is seen.
constexpr int maxLength = 1 << 20;

// Globals that reach past a call: buffers of any size in one step, a wait
// that blocks the engine's thread, and promise jobs that would run outside
// any call (the engine's thread has no event loop to run them).
const char *const removedGlobals[] = {
    "ArrayBuffer", "SharedArrayBuffer", "DataView",          "Atomics",      "Promise",
    "Int8Array",   "Uint8Array",        "Uint8ClampedArray", "Int16Array",   "Uint16Array",
    "Int32Array",  "Uint32Array",       "Float32Array",      "Float64Array",
};

// Builds the object that scripts see and the function that runs a call.
// The native object stays inside the closure; `invoke` tells a thrown value
// from a returned one, which a plain call cannot.
const char bootstrap[] = R"js(
(function (native, maxLength) {
    function origin() {
        var frames = new Error().stack.split("\n");
        return frames.length > 2 ? frames[2] : "";
    }
    function limit(prototype, name, length) {
        var original = prototype[name];
        Object.defineProperty(prototype, name, {
            value: function () {
                if (length(this, arguments) > maxLength)
                    throw new RangeError(name + ": result longer than " + maxLength);
                return original.apply(this, arguments);
            },
            writable: true, configurable: true
        });
    }
    limit(String.prototype, "repeat", function (s, a) { return String(s).length * Number(a[0]); });
    limit(String.prototype, "padStart", function (s, a) { return Number(a[0]); });
    limit(String.prototype, "padEnd", function (s, a) { return Number(a[0]); });
    limit(Array.prototype, "fill", function (s) { return s.length; });
    limit(Array.prototype, "join", function (s, a) {
        return s.length * (1 + (a[0] === undefined ? 1 : String(a[0]).length));
    });
    limit(Array, "from", function (s, a) { return a[0] == null ? 0 : Number(a[0].length); });
    var api = Object.freeze({
        registerCall: function (name, call) { native.registerCall(String(name), call, origin()); },
        registerPostCall: function (name, call) {
            native.registerPostCall(String(name), call, origin());
        },
        fallback: function () { native.requestFallback(); },
        dynamicContext: function (key) { return native.dynamicContext(String(key)); },
        phrase: function (phrase, property) {
            return native.phrase(String(phrase), String(property));
        },
        get language() { return native.field("language"); },
        get country() { return native.field("country"); },
        get context() { return native.field("context"); },
        get message() { return native.field("message"); },
        get text() { return native.field("text"); },
        get arguments() { return native.field("arguments"); },
        get values() { return native.field("values"); }
    });
    function invoke(call, args) {
        try {
            return { value: call.apply(undefined, args) };
        } catch (thrown) {
            return { thrown: thrown };
        }
    }
    return { api: api, invoke: invoke };
})
)js";

// "file:/path/x.js" or "file:///path/x.js" as the path a translator knows.
QString displayFile(const QString &url)
{
    if (!url.startsWith(QLatin1String("file:")))
        return url;
    const QString local = QUrl(url).toLocalFile();
    return local.isEmpty() ? url.sliced(5) : local;
}

// A stack frame "name@file:line" as "file:line".
QString displayOrigin(const QString &frame)
{
    return displayFile(frame.sliced(frame.lastIndexOf(QLatin1Char('@')) + 1));
}

// A frame of an exception's stack trace, "name:line:column:file", as
// "file:line"; the fallback when it has another form.
QString placeOfFrame(const QString &frame, const QString &fallback)
{
    const QStringList parts = frame.split(QLatin1Char(':'));
    if (parts.size() < 4)
        return fallback;
    const QString file = displayFile(frame.section(QLatin1Char(':'), 3));
    return file + QLatin1Char(':') + parts[1];
}

QString describeThrown(const QJSValue &thrown, const QString &origin)
{
    const QString file = displayFile(thrown.property(QStringLiteral("fileName")).toString());
    const int line = thrown.property(QStringLiteral("lineNumber")).toInt();
    const QString place = thrown.isError() && !file.isEmpty() && line > 0
        ? QStringLiteral("%1:%2").arg(file).arg(line)
        : origin;
    return place + QStringLiteral(": ") + thrown.toString();
}

QString typeName(const QJSValue &value)
{
    if (value.isUndefined())
        return QStringLiteral("undefined");
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isNumber())
        return QStringLiteral("a number");
    if (value.isBool())
        return QStringLiteral("a boolean");
    if (value.isCallable())
        return QStringLiteral("a function");
    return QStringLiteral("an object");
}

} // namespace

LanguageScope::LanguageScope(const QString &language)
    : m_api(m_engine, m_phrases)
    , m_language(language)
{
    QJSValue global = m_engine.globalObject();
    for (const char *name : removedGlobals)
        global.deleteProperty(QLatin1String(name));

    QJSEngine::setObjectOwnership(&m_api, QJSEngine::CppOwnership);
    const QJSValue made = m_engine.evaluate(QLatin1String(bootstrap))
                              .call({m_engine.newQObject(&m_api), maxLength});
    global.setProperty(QStringLiteral("ZX6I18n"), made.property(QStringLiteral("api")));
    m_invoke = made.property(QStringLiteral("invoke"));
    Q_ASSERT(m_invoke.isCallable());
}

bool LanguageScope::load(const QString &path)
{
    if (!m_again.removeOne(path)) {
        if (m_loaded.contains(path))
            return true;
        m_loaded.append(path);
    }

    QByteArray source;
    const QString readError = readScriptFile(path, maxScriptSize, source);
    if (!readError.isEmpty()) {
        addLoadError("Cannot load script:", path + QStringLiteral(": ") + readError);
        return true;
    }
    // Whatever was thrown, also a value that is no Error, leaves a trace;
    // an interruption leaves none.
    QStringList trace;
    const QJSValue result = m_engine.evaluate(QString::fromUtf8(source), path, 1, &trace);
    const bool interrupted = m_engine.isInterrupted();
    if (!interrupted && (!trace.isEmpty() || result.isError())) {
        const QString place = trace.isEmpty() ? path : placeOfFrame(trace.first(), path);
        addLoadError("Cannot load script:", describeThrown(result, place));
    }
    const QString phraseError = m_phrases.loadBeside(path);
    if (!phraseError.isEmpty())
        addLoadError("Cannot read phrase data:", phraseError);
    return !interrupted;
}

void LanguageScope::refuse(const QString &path, const QString &reason)
{
    Q_ASSERT(m_loaded.contains(path));
    m_refused.append(path);
    addLoadError("Cannot load script:", path + QStringLiteral(": ") + reason);
}

std::unique_ptr<LanguageScope> LanguageScope::renewed(QStringList &again) const
{
    auto scope = std::make_unique<LanguageScope>(m_language);
    scope->m_loaded = m_loaded;
    scope->m_refused = m_refused;
    scope->m_loadErrors = m_loadErrors;
    for (const QString &path : m_loaded) {
        if (!m_refused.contains(path))
            scope->m_again.append(path);
    }
    again = scope->m_again;
    return scope;
}

// Said once, where a translator trying the script sees it, and kept for the
// errors of the calls the file would have defined. A renewed scope runs the
// files again and meets the same errors: they are not said twice.
void LanguageScope::addLoadError(const char *what, const QString &error)
{
    if (m_loadErrors.contains(error))
        return;
    qCWarning(ZX6_TRANSCRIPT_LOG).noquote() << what << LogText::quoted(error);
    m_loadErrors.append(error);
}

QString LanguageScope::unknownCall(const ScriptCall &call) const
{
    QString error = QStringLiteral("no call '%1' in the scripts of %2").arg(call.name, m_language);
    if (!m_loaded.isEmpty())
        error += QStringLiteral(" (") + m_loaded.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const QString &loadError : m_loadErrors)
        error += QStringLiteral("; ") + loadError;
    return error;
}

ScriptOutcome LanguageScope::run(const ScriptCall &call)
{
    ScriptOutcome outcome;
    const ScriptApi::Function *target = m_api.call(call.name);
    if (!target) {
        outcome.error = unknownCall(call);
        return outcome;
    }
    const QString origin = displayOrigin(target->origin);

    QJSValue arguments = m_engine.newArray(uint(call.arguments.size()));
    for (qsizetype i = 0; i < call.arguments.size(); ++i)
        arguments.setProperty(quint32(i), m_engine.toScriptValue(call.arguments[i]));
    m_api.begin(call);
    const QJSValue result = m_invoke.call({target->function, arguments});
    outcome.fallback = m_api.end();

    if (result.isError()) {
        // Only an interruption escapes the catch of `invoke`.
        outcome.error = describeThrown(result, origin);
        return outcome;
    }
    if (result.hasOwnProperty(QStringLiteral("thrown"))) {
        outcome.error = describeThrown(result.property(QStringLiteral("thrown")), origin);
        return outcome;
    }
    const QJSValue value = result.property(QStringLiteral("value"));
    if (outcome.fallback || (target->postCall && !value.isString()))
        return outcome;
    if (!value.isString()) {
        outcome.error = QStringLiteral("%1: call '%2' returned %3, not a string")
                            .arg(origin, call.name, typeName(value));
    } else if (value.toString().size() > maxLength) {
        outcome.error = QStringLiteral("%1: call '%2' returned more than %3 characters")
                            .arg(origin, call.name)
                            .arg(maxLength);
    } else {
        outcome.text = value.toString();
    }
    return outcome;
}
