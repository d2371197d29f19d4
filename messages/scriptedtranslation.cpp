// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptedtranslation_p.h"

#include "languagename_p.h"
#include "messagecomposition_p.h"
#include "translationstate_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"
#include "ztranscript.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QPluginLoader>
#include <QScopeGuard>
#include <QStandardPaths>

#include <dlfcn.h>

#include <utility>

namespace {

using LoadTranscript = ZTranscript *(*)();

// Real scripts nest a call or two; the limit keeps a hostile catalog from
// exhausting the stack.
constexpr int maxInterpolationDepth = 64;

// What every engine call hands over besides its own arguments.
struct ScriptCall
{
    const ZLocalizedStringPrivate &message;
    const QString &language;
    const QString &country;
    const QString &finalText;
    const QStringList &arguments;
    const QList<QVariant> &values;
};

struct ScriptedPart
{
    const ScriptCall &call;
    const QString &script;
    // Given by a check of the syntax alone: the engine is not called and the
    // syntax problem is recorded here instead of logged.
    const char **problem = nullptr;
};

QString callEngine(const ScriptCall &call, const QList<QVariant> &callArguments, QString &error,
                   bool &fallback)
{
    TranslationState &state = TranslationState::instance();
    return state.scripting.load()->evaluate(
        callArguments, call.language, call.country, QString::fromUtf8(call.message.context),
        call.message.dynamicContext, QString::fromUtf8(call.message.text), call.arguments,
        call.values, call.finalText, state.pendingScripts, error, fallback);
}

QString substituteScriptPlaceholders(const ScriptCall &call, QStringView text)
{
    return substitutePlaceholders(text, call.arguments,
                                  TranslationState::instance().scriptPlaceholderMarker);
}

bool startsAt(QStringView text, qsizetype at, QStringView prefix)
{
    return text.sliced(at).startsWith(prefix);
}

qsizetype skipSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

void warnSyntax(const char *problem, const ScriptedPart &part, qsizetype start)
{
    if (part.problem) {
        *part.problem = problem;
        return;
    }
    qCWarning(ZI18N_LOG) << problem << part.script.sliced(start) << "in message"
                         << abbreviateForLog(part.script);
}

qsizetype interpolate(const ScriptedPart &part, qsizetype start, int depth, QString &result,
                      bool &fallback);

// A quoted segment: returns the position after its closing quote, or -1.
qsizetype readQuotedSegment(const ScriptedPart &part, qsizetype start, qsizetype at, QString &text)
{
    const QStringView script = part.script;
    QString collected;
    for (++at; at < script.size(); ++at) {
        if (script[at] == u'\\') {
            if (++at == script.size())
                break;
        } else if (script[at] == u'\'') {
            text += substituteScriptPlaceholders(part.call, collected);
            return at + 1;
        }
        collected += script[at];
    }
    warnSyntax("Unclosed quote in interpolation", part, start);
    return -1;
}

// An unquoted segment, taken as written apart from escapes when it is a
// value reference: returns the position of the character that ends it, or -1.
qsizetype readUnquotedSegment(const ScriptedPart &part, qsizetype start, qsizetype at,
                              QString &text, QVariant &reference)
{
    const TranslationState &state = TranslationState::instance();
    const QStringView script = part.script;
    QString collected;
    for (; at < script.size(); ++at) {
        const QChar c = script[at];
        if (c.isSpace() || c == u'\'' || startsAt(script, at, state.interpolationStart)
            || startsAt(script, at, state.interpolationEnd)) {
            reference = valueReference(part.call.message, collected);
            text += reference.isValid() ? collected
                                        : substituteScriptPlaceholders(part.call, collected);
            return at;
        }
        if (c == u'\\' && ++at == script.size())
            break;
        collected += script[at];
    }
    warnSyntax("Non-terminated interpolation", part, start);
    return -1;
}

// One call argument: adjacent segments up to white space or the end of the
// interpolation. Returns the position after it, or -1 on a syntax error.
qsizetype readToken(const ScriptedPart &part, qsizetype start, qsizetype at, int depth,
                    QVariant &value, bool &fallback)
{
    const TranslationState &state = TranslationState::instance();
    const QStringView script = part.script;
    QString text;
    QVariant reference;
    int segments = 0;
    while (at < script.size() && !script[at].isSpace()
           && !startsAt(script, at, state.interpolationEnd)) {
        if (script[at] == u'\'') {
            at = readQuotedSegment(part, start, at, text);
        } else if (startsAt(script, at, state.interpolationStart)) {
            QString nested;
            bool nestedFallback = false;
            at = interpolate(part, at, depth + 1, nested, nestedFallback);
            fallback = fallback || nestedFallback;
            text += nested;
        } else {
            at = readUnquotedSegment(part, start, at, text, reference);
        }
        if (at < 0)
            return -1;
        ++segments;
    }
    value = segments == 1 && reference.isValid() ? reference : QVariant(text);
    return at;
}

// Evaluates the interpolation at start; returns the position after its end,
// or -1 on a syntax error, which the innermost interpolation reports.
qsizetype interpolate(const ScriptedPart &part, qsizetype start, int depth, QString &result,
                      bool &fallback)
{
    const TranslationState &state = TranslationState::instance();
    const QStringView script = part.script;
    result.clear();
    fallback = false;
    if (depth > maxInterpolationDepth) {
        warnSyntax("Interpolation nested too deeply", part, start);
        return -1;
    }

    QList<QVariant> callArguments;
    qsizetype at = start + state.interpolationStart.size();
    for (;;) {
        at = skipSpace(script, at);
        if (at == script.size()) {
            warnSyntax("Unclosed interpolation", part, start);
            return -1;
        }
        if (startsAt(script, at, state.interpolationEnd))
            break;
        QVariant value;
        at = readToken(part, start, at, depth, value, fallback);
        if (at < 0)
            return -1;
        callArguments.append(value);
    }
    at += state.interpolationEnd.size();
    if (part.problem)
        return at;

    QString error;
    bool engineFallback = false;
    result = callEngine(part.call, callArguments, error, engineFallback);
    if (engineFallback)
        fallback = true;
    if (!error.isEmpty()) {
        fallback = true;
        qCWarning(ZI18N_LOG) << "Interpolation" << part.script.sliced(start, at - start) << "in"
                             << abbreviateForLog(part.script) << "failed:" << error;
    }
    return at;
}

void runPostCall(const ScriptCall &call, const QString &name)
{
    QString error;
    bool ignoredFallback = false;
    callEngine(call, {QVariant(name)}, error, ignoredFallback);
    if (!error.isEmpty()) {
        qCWarning(ZI18N_LOG) << "Post call" << name << "for message"
                             << abbreviateForLog(QString::fromUtf8(call.message.text))
                             << "failed:" << error;
    }
}

// The plugin as installed with this library: Qt's library paths first, so
// that an application's own choice wins, then the plugin folder relative to
// this library's file, which holds for any installation prefix.
QString locateTranscriptPlugin()
{
    const QString name = QStringLiteral("zx6/ztranscript");
    QString path = QPluginLoader(name).fileName();
    Dl_info info;
    if (path.isEmpty() && dladdr(reinterpret_cast<void *>(&loadScripting), &info)
        && info.dli_fname) {
        const QString libraryDir = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
        path
            = QPluginLoader(libraryDir + QStringLiteral("/" ZX6_PLUGIN_DIR_FROM_LIBRARY "/") + name)
                  .fileName();
    }
    return path;
}

} // namespace

void loadScripting()
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.scriptingLock);
    // Started once: the engine may convert messages while it is being loaded.
    if (std::exchange(state.scriptingLoadStarted, true))
        return;
    // Set last, after the engine: whoever sees the flag sees the engine too.
    const auto attempted
        = qScopeGuard([&] { state.scriptingLoadAttempted.store(true, std::memory_order_release); });

    const QString pluginPath = locateTranscriptPlugin();
    if (pluginPath.isEmpty()) {
        qCWarning(ZI18N_LOG) << "Cannot find Transcript plugin.";
        return;
    }

    // The library stays loaded when the QLibrary object goes: the engine lives in it.
    QLibrary library(pluginPath);
    if (!library.load()) {
        qCWarning(ZI18N_LOG) << "Cannot load Transcript plugin:" << library.errorString();
        return;
    }

    const auto loadTranscript
        = reinterpret_cast<LoadTranscript>(library.resolve("load_transcript"));
    if (!loadTranscript) {
        library.unload();
        qCWarning(ZI18N_LOG) << "Cannot find function load_transcript in Transcript plugin.";
        return;
    }
    state.scripting.store(loadTranscript(), std::memory_order_release);
}

void registerScript(const QByteArray &domain, const QString &language)
{
    if (!isLanguageName(language))
        return;
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.scriptingLock);
    const QString domainName = QString::fromLatin1(domain);
    const QString relativePath
        = QStringLiteral("locale/%1/%2/%3/%3.js").arg(language, state.scriptDirectory, domainName);
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativePath);
    if (path.isEmpty())
        return;

    QList<QByteArray> &domains = state.scriptDomains[language];
    if (domains.contains(domain))
        return;
    domains.append(domain);
    state.pendingScripts.append(QStringList {path, language});
}

QString runScriptedPart(const ZLocalizedStringPrivate &message, const QString &script,
                        const QString &language, const QString &country, const QString &finalText,
                        const QStringList &arguments, const QList<QVariant> &values, bool &fallback)
{
    TranslationState &state = TranslationState::instance();
    if (!state.scripting)
        return QString();

    QMutexLocker locker(&state.scriptingLock);
    fallback = false;
    const ScriptCall call {message, language, country, finalText, arguments, values};
    const ScriptedPart part {call, script};
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = script.indexOf(state.interpolationStart, copied); at >= 0;
         at = script.indexOf(state.interpolationStart, copied)) {
        result
            += substituteScriptPlaceholders(call, QStringView(script).sliced(copied, at - copied));
        QString text;
        bool interpolationFallback = false;
        copied = interpolate(part, at, 0, text, interpolationFallback);
        if (copied < 0)
            return QString();
        fallback = fallback || interpolationFallback;
        result += text;
    }
    result += substituteScriptPlaceholders(call, QStringView(script).sliced(copied));
    return fallback ? QString() : result;
}

const char *scriptSyntaxError(const QString &script)
{
    const TranslationState &state = TranslationState::instance();
    const QString none;
    const QStringList noArguments;
    const QList<QVariant> noValues;
    const ScriptCall call {
        ZLocalizedStringPrivate::empty(), none, none, none, noArguments, noValues};
    const char *problem = nullptr;
    const ScriptedPart part {call, script, &problem};
    for (qsizetype at = script.indexOf(state.interpolationStart); at >= 0 && !problem;
         at = script.indexOf(state.interpolationStart, at)) {
        QString ignored;
        bool fallback = false;
        at = interpolate(part, at, 0, ignored, fallback);
        if (at < 0)
            break;
    }
    return problem;
}

QVariant valueReference(const ZLocalizedStringPrivate &message, QStringView text)
{
    if (!text.startsWith(TranslationState::instance().scriptValueMarker))
        return QVariant();
    bool ok = false;
    const int number = text.sliced(1).toInt(&ok);
    if (!ok || number < 1 || number > message.values.size())
        return QVariant();
    return message.values[number - 1];
}

void runPostCalls(const ZLocalizedStringPrivate &message, const QString &language,
                  const QString &country, const QString &finalText, const QStringList &arguments,
                  const QList<QVariant> &values)
{
    TranslationState &state = TranslationState::instance();
    ZTranscript *engine = state.scripting;
    if (!engine)
        return;
    QMutexLocker locker(&state.scriptingLock);
    const ScriptCall call {message, language, country, finalText, arguments, values};
    const QStringList names = engine->postCallNames(language);
    for (const QString &name : names)
        runPostCall(call, name);
}
