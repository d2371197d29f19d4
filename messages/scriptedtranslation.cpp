// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptedtranslation_p.h"

#include "conversioncontext_p.h"
#include "logtext_p.h"
#include "messagecomposition_p.h"
#include "scriptinghost_p.h"
#include "translationconstants_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"
#include "ztranscript.h"

#include <QMutexLocker>

namespace {

using namespace TranslationConstants;

// Real scripts nest a call or two; the limit keeps a hostile catalog from
// exhausting the stack.
constexpr int maxInterpolationDepth = 64;

// What every engine call hands over besides its own arguments.
struct ScriptCall
{
    // All members are references, so a ScriptCall must not outlive what it was built from: the
    // parameters of the function that fills it, or the locals of scriptSyntaxError.
    const ZLocalizedStringPrivate &message;
    const QString &language;
    const QString &country;
    const QString &finalText;
    const QStringList &arguments;
    const QList<QVariant> &values;
};

// The script being read, handed down unchanged through the recursive descent; every position
// passed between the readers is an index into this one text, nested interpolations included.
struct ScriptedPart
{
    const ScriptCall &call;
    const QString &script;
    // Given by a check of the syntax alone: the engine is not called and the
    // syntax problem is recorded here instead of logged.
    const char **problem = nullptr;
};

// The queue that registerScript fills goes along with each call, so the caller must already hold
// the host's lock; runScriptedPart and runPostCalls take it. Failures come back through error and
// fallback, which the callers check.
QString callEngine(const ScriptCall &call, const QList<QVariant> &callArguments, QString &error,
                   bool &fallback)
{
    ScriptingHost &host = ScriptingHost::instance();
    return host.engine()->evaluate(
        callArguments, call.language, call.country, QString::fromUtf8(call.message.context()),
        call.message.dynamicContext, QString::fromUtf8(call.message.text()), call.arguments,
        call.values, call.finalText, host.pendingScripts(), error, fallback);
}

QString substituteScriptPlaceholders(const ScriptCall &call, QStringView text)
{
    return substitutePlaceholders(text, call.arguments, QChar(scriptPlaceholderMarker));
}

// Needs at <= text.size(). At the very end the remaining view is empty and no marker matches, so
// callers may test there without a bounds check of their own.
bool startsAt(QStringView text, qsizetype at, QStringView prefix)
{
    return text.sliced(at).startsWith(prefix);
}

// May return text.size(), so the result has to be checked before it is used as an index.
qsizetype skipSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// start is where the innermost open interpolation begins, and the excerpt runs from there to the
// end of the script. The problem pointer is stored as it is, so callers pass string literals,
// which stay valid after scriptSyntaxError returns.
void warnSyntax(const char *problem, const ScriptedPart &part, qsizetype start)
{
    if (part.problem) {
        *part.problem = problem;
        return;
    }
    qCWarning(ZI18N_LOG).noquote()
        << problem << LogText::quoted(part.script.sliced(start)) << "in message"
        << LogText::quoted(abbreviateForLog(part.script));
}

// Declared ahead because readToken and interpolate call each other for nested interpolations.
qsizetype interpolate(const ScriptedPart &part, qsizetype start, int depth, QString &result,
                      bool &fallback);

// A quoted segment: returns the position after its closing quote, or -1.
qsizetype readQuotedSegment(const ScriptedPart &part, qsizetype start, qsizetype at, QString &text)
{
    const QStringView script = part.script;
    QString collected;
    for (++at; at < script.size(); ++at) {
        // The character after a backslash is taken literally, so 'a\'b' gives a'b. A backslash at
        // the very end has nothing to escape and counts as an unclosed quote.
        if (script[at] == u'\\') {
            if (++at == script.size())
                break;
        } else if (script[at] == u'\'') {
            // Arguments are inserted only once the segment has been delimited, so a quote or an
            // interpolation marker inside an argument is never parsed as script.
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
    const QStringView script = part.script;
    QString collected;
    for (; at < script.size(); ++at) {
        const QChar c = script[at];
        // The ending character is left for readToken: a space or end marker finishes the argument,
        // a quote or start marker opens its next segment. readToken has ruled all of these out for
        // the first character, so each call moves forward.
        if (c.isSpace() || c == u'\'' || startsAt(script, at, interpolationStart)
            || startsAt(script, at, interpolationEnd)) {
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
    const QStringView script = part.script;
    QString text;
    QVariant reference;
    int segments = 0;
    while (at < script.size() && !script[at].isSpace() && !startsAt(script, at, interpolationEnd)) {
        if (script[at] == u'\'') {
            at = readQuotedSegment(part, start, at, text);
        } else if (startsAt(script, at, interpolationStart)) {
            QString nested;
            // interpolate resets the flag it is given, so a separate one is needed to keep a
            // fallback already reported by an earlier segment.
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
    // A lone value reference keeps its type for the engine. Joined with anything else it is plain
    // text: ^1'x' becomes the string ^1x.
    value = segments == 1 && reference.isValid() ? reference : QVariant(text);
    return at;
}

// Evaluates the interpolation at start; returns the position after its end,
// or -1 on a syntax error, which the innermost interpolation reports.
qsizetype interpolate(const ScriptedPart &part, qsizetype start, int depth, QString &result,
                      bool &fallback)
{
    const QStringView script = part.script;
    result.clear();
    fallback = false;
    // The outermost interpolation has depth 0, so 65 levels are accepted and the next one is
    // refused.
    if (depth > maxInterpolationDepth) {
        warnSyntax("Interpolation nested too deeply", part, start);
        return -1;
    }

    QList<QVariant> callArguments;
    qsizetype at = start + interpolationStart.size();
    for (;;) {
        at = skipSpace(script, at);
        // Without this test the loop would never end: at the end of the script readToken returns
        // an empty argument and the same position.
        if (at == script.size()) {
            warnSyntax("Unclosed interpolation", part, start);
            return -1;
        }
        if (startsAt(script, at, interpolationEnd))
            break;
        QVariant value;
        at = readToken(part, start, at, depth, value, fallback);
        if (at < 0)
            return -1;
        callArguments.append(value);
    }
    at += interpolationEnd.size();
    // Nested interpolations return here too during a syntax check, with an empty result, so the
    // outer ones are still parsed to their end.
    if (part.problem)
        return at;

    QString error;
    bool engineFallback = false;
    // Nested interpolations were evaluated while the arguments were read, so inner calls run
    // before outer ones. The outer call is made even if an inner one asked for the fallback.
    result = callEngine(part.call, callArguments, error, engineFallback);
    if (engineFallback)
        fallback = true;
    if (!error.isEmpty()) {
        fallback = true;
        qCWarning(ZI18N_LOG).noquote()
            << "Interpolation" << LogText::quoted(part.script.sliced(start, at - start)) << "in"
            << LogText::quoted(abbreviateForLog(part.script))
            << "failed:" << LogText::quoted(error);
    }
    return at;
}

// The name is the only argument. The result and the fallback request are dropped, and an error is
// only logged, so the remaining post calls still run.
void runPostCall(const ScriptCall &call, const QString &name)
{
    QString error;
    bool ignoredFallback = false;
    callEngine(call, {QVariant(name)}, error, ignoredFallback);
    if (!error.isEmpty()) {
        qCWarning(ZI18N_LOG).noquote()
            << "Post call" << LogText::quoted(name) << "for message"
            << LogText::quoted(abbreviateForLog(QString::fromUtf8(call.message.text())))
            << "failed:" << LogText::quoted(error);
    }
}

} // namespace

QString runScriptedPart(ConversionContext &context, const ZLocalizedStringPrivate &message,
                        const QString &script, const QString &language, const QString &country,
                        const QString &finalText, const QStringList &arguments,
                        const QList<QVariant> &values, bool &fallback)
{
    ScriptingHost &host = context.scripting();
    // Leaves before fallback is written, so the caller's value stands.
    if (!host.engine())
        return QString();

    QMutexLocker locker(&host.lock());
    fallback = false;
    const ScriptCall call {message, language, country, finalText, arguments, values};
    const ScriptedPart part {call, script};
    QString result;
    qsizetype copied = 0;
    // copied is the end of the text already handled. With an interpolation at 3 that ends before
    // 10, positions 0 to 2 are copied, the result is appended and the search resumes at 10.
    for (qsizetype at = script.indexOf(interpolationStart, copied); at >= 0;
         at = script.indexOf(interpolationStart, copied)) {
        result
            += substituteScriptPlaceholders(call, QStringView(script).sliced(copied, at - copied));
        QString text;
        bool interpolationFallback = false;
        copied = interpolate(part, at, 0, text, interpolationFallback);
        if (copied < 0)
            return QString();
        // A fallback does not stop the loop: later interpolations still reach the engine, and the
        // text is discarded only at the end.
        fallback = fallback || interpolationFallback;
        result += text;
    }
    result += substituteScriptPlaceholders(call, QStringView(script).sliced(copied));
    return fallback ? QString() : result;
}

const char *scriptSyntaxError(const QString &script)
{
    const QString none;
    const QStringList noArguments;
    const QList<QVariant> noValues;
    const ScriptCall call {
        ZLocalizedStringPrivate::empty(), none, none, none, noArguments, noValues};
    const char *problem = nullptr;
    const ScriptedPart part {call, script, &problem};
    for (qsizetype at = script.indexOf(interpolationStart); at >= 0 && !problem;
         at = script.indexOf(interpolationStart, at)) {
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
    if (!text.startsWith(QChar(scriptValueMarker)))
        return QVariant();
    // The whole rest must be a number in range: with three values ^1 to ^3 match, while ^0, ^4,
    // ^2x and a bare ^ do not.
    bool ok = false;
    const int number = text.sliced(1).toInt(&ok);
    if (!ok || number < 1 || number > message.values.size())
        return QVariant();
    return message.values[number - 1];
}

void runPostCalls(ConversionContext &context, const ZLocalizedStringPrivate &message,
                  const QString &language, const QString &country, const QString &finalText,
                  const QStringList &arguments, const QList<QVariant> &values)
{
    ScriptingHost &host = context.scripting();
    ZTranscript *engine = host.engine();
    if (!engine)
        return;
    QMutexLocker locker(&host.lock());
    const ScriptCall call {message, language, country, finalText, arguments, values};
    // Held as a list of its own, so the loop runs over the names as they were before the first
    // post call.
    const QStringList names = engine->postCallNames(language);
    for (const QString &name : names)
        runPostCall(call, name);
}
