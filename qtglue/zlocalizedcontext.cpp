// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedcontext.h"
#include "zlocalizedcontext_p.h"

#include "languagechangenotifier_p.h"
#include "logtext_p.h"
#include "qmlretranslation_p.h"
#include "translationrevision_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

#include <array>
#include <cmath>
#include <optional>

#include <dlfcn.h>

namespace {

using Arguments = std::array<const QVariant *, 10>;

// QML numbers are doubles: whole numbers up to 2^53 are exact in them.
constexpr double largestExactInteger = 9007199254740992.0;

// A value from QML as a warning shows it: as QDebug writes a variant, with
// what QDebug leaves raw in its strings (line separators) escaped too.
QString shownValue(const QVariant &value)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its stream
    // into text before the next line reads it.
    QDebug(&text).nospace() << value;
    return LogText::escaped(text);
}

// Gives an integer only for a double that is a whole number within the exact range: 3.0 gives 3,
// while 2.5 and 1e300 give nothing. The limit is inclusive, so 2^53 itself passes.
std::optional<qlonglong> exactInteger(double value)
{
    // The bound is tested as well as the fraction because trunc() returns an infinity or a huge
    // value unchanged, and casting those to qlonglong would be undefined.
    if (!(std::abs(value) <= largestExactInteger) || std::trunc(value) != value)
        return std::nullopt;
    return qlonglong(value);
}

// A count that is no exact whole number is rounded as QVariant::toInt rounds;
// NaN, the infinities and what no 64-bit integer holds count as 0.
qlonglong roundedCount(double value)
{
    // This is 2^63, one above the largest qlonglong. NaN fails every ordered comparison, so the
    // negated test below sends it to 0 together with the values that are too large; 2.5 passes and
    // rounds to 3.
    constexpr double beyondInt64 = 9223372036854775808.0;
    if (!(std::abs(value) < beyondInt64))
        return 0;
    return qRound64(value);
}

// The plural count as a 64-bit integer. An absent count is 0; a value that
// is no exact whole number warns and counts as rounded.
ZLocalizedString substituteCount(const ZLocalizedString &message, const QVariant &value)
{
    // Integer types are handled before any conversion to double, which would lose digits above
    // 2^53.
    switch (value.typeId()) {
    // An absent count arrives as an invalid variant, whose toInt() is 0, so it shares the int case
    // and gives no warning.
    case QMetaType::UnknownType:
    case QMetaType::Int:
        return message.subs(value.toInt(), 0, 10, QLatin1Char(' '));
    // Kept unsigned, because a count of 2^63 or more does not fit the signed conversion used
    // further down.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return message.subs(value.toULongLong(), 0, 10, QLatin1Char(' '));
    // Floating-point values must not reach the toLongLong() below: it would round 2.5 and still
    // report success, and the warning would be lost.
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    // Other types count if they convert to an integer, such as the string "3" or a boolean. The
    // string "3.0" fails here but passes as a double below; "2.5" goes on to the warning and
    // counts as 3.
    default: {
        bool integral = false;
        const qlonglong count = value.toLongLong(&integral);
        if (integral)
            return message.subs(count, 0, 10, QLatin1Char(' '));
        break;
    }
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber) {
        if (const std::optional<qlonglong> integer = exactInteger(number))
            return message.subs(*integer, 0, 10, QLatin1Char(' '));
    }
    // What is no number at all, such as the string "abc", counts as 0, so a plural form can still
    // be chosen.
    const qlonglong count = isNumber ? roundedCount(number) : 0;
    qCWarning(ZI18N_LOG).noquote() << "Plural count" << shownValue(value)
                                   << "is no whole number up to 2^53, counted as" << count;
    return message.subs(count, 0, 10, QLatin1Char(' '));
}

// Adds one value to the message and returns the result; the caller must go on with the returned
// message. Unlike a count, a fractional number is neither rounded nor warned about.
ZLocalizedString substituteArgument(const ZLocalizedString &message, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return message.subs(value.toInt(), 0, 10, QLatin1Char(' '));
    case QMetaType::Double:
        // A whole number that QML delivers as a double goes in as an integer: 3.0 is substituted
        // as 3, while 2.5 takes the floating-point overload below.
        if (const std::optional<qlonglong> integer = exactInteger(value.toDouble()))
            return message.subs(*integer, 0, 10, QLatin1Char(' '));
        return message.subs(value.toDouble(), 0, 'g', -1, QLatin1Char(' '));
    case QMetaType::QString:
        return message.subs(value.toString(), 0, QLatin1Char(' '));
    case QMetaType::Char:
        return message.subs(value.toChar(), 0, QLatin1Char(' '));
    default:
        break;
    }
    // Types without a case of their own, booleans and 64-bit integers among them, go in as the
    // text QVariant makes of them; true becomes "true".
    if (value.canConvert<QString>())
        return message.subs(value.toString(), 0, QLatin1Char(' '));
    qCWarning(ZI18N_LOG).noquote() << "couldn't convert" << shownValue(value) << "to translate";
    return message.subs(QStringLiteral("???"), 0, QLatin1Char(' '));
}

// Undefined values take no placeholder: the next defined one takes it.
QString finish(ZLocalizedString message, const QVariant *const *first, const QVariant *const *last)
{
    for (; first != last; ++first) {
        // With the arguments 1, undefined and 3, the message receives 1 and then 3, so 3 lands in
        // the second placeholder and not in the third.
        if ((*first)->isValid())
            message = substituteArgument(message, **first);
    }
    return message.toString();
}

QString finish(const ZLocalizedString &message, const Arguments &arguments)
{
    return finish(message, arguments.begin(), arguments.end());
}

// The first argument of a plural call is the count, even when absent (0).
QString finishPlural(const ZLocalizedString &message, const Arguments &arguments)
{
    // The count is handled outside the loop in finish(), which would skip an undefined one and let
    // the next argument take its place.
    const ZLocalizedString counted = substituteCount(message, *arguments.front());
    // Starts at the second argument, as the count has already been substituted.
    return finish(counted, arguments.begin() + 1, arguments.end());
}

QString refuse(const char *warning)
{
    qCWarning(ZI18N_LOG) << warning;
    return QString();
}

// Messages are C strings: a NUL from QML would cut one short.
QByteArray utf8WithoutNul(QString text)
{
    // The parameter is a copy because replace() edits in place. Replacing the NUL rather than
    // removing it leaves a visible mark where it stood.
    return text.replace(QChar(0), QChar(QChar::ReplacementCharacter)).toUtf8();
}

// The returned pointer belongs to bytes and is valid only while that array lives unchanged. Null
// stands for a part that was not given, as distinct from an empty string.
const char *orNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// The message of one call, as the entry function of its kind makes it: parts
// not given (and an unset domain) are absent; the given ones are non-empty.
ZLocalizedString makeMessage(const QString &domain, const QString &context, const QString &text,
                             const QString &plural, bool markupAware)
{
    // These arrays own the bytes that the pointers below refer to, so they must live until the
    // constructor has returned. For a plain i18n("Open") with no domain set, the domain, context
    // and plural pointers are null and only the text is passed.
    const QByteArray domainBytes = utf8WithoutNul(domain);
    const QByteArray contextBytes = utf8WithoutNul(context);
    const QByteArray textBytes = utf8WithoutNul(text);
    const QByteArray pluralBytes = utf8WithoutNul(plural);
    return ZLocalizedString(orNull(domainBytes), orNull(contextBytes), orNull(textBytes),
                            orNull(pluralBytes), markupAware);
}

// The QML folder of the library's prefix, found from the library file so
// that a moved prefix is found too; empty when there is none.
QString libraryQmlFolder()
{
    Dl_info info;
    // dladdr() finds the loaded file that contains the given address, so the address must be that
    // of a function compiled into this library. It returns zero when no file matches.
    if (!dladdr(reinterpret_cast<const void *>(&libraryQmlFolder), &info) || !info.dli_fname)
        return QString();
    // The macro is a path relative to the library's directory, and cleanPath() resolves its ".."
    // parts. If it were "../qml", a library in /opt/app/lib would give /opt/app/qml.
    const QString folder
        = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                          + QStringLiteral("/" ZX6_LIBDIR_TO_QMLDIR));
    return QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace

// The revision is a child of the context, which ties its lifetime to it and lets message() get
// back to the context through revision->parent().
ZLocalizedContextPrivate::ZLocalizedContextPrivate(ZLocalizedContext *q)
    : revision(new TranslationRevision(q))
{
    // Without a notifier the revision still advances when setTranslationDomain() changes the
    // domain. With the revision as receiver, Qt drops the connection when it is destroyed.
    if (LanguageChangeNotifier *notifier = LanguageChangeNotifier::instance()) {
        QObject::connect(notifier, &LanguageChangeNotifier::languageChanged, revision,
                         &TranslationRevision::advance);
    }
}

// Runs for every message built under an engine, so it remembers the last engine and passes only a
// different one to QmlRetranslation. Alternating between engines is harmless, as add() ignores an
// engine it already holds.
void ZLocalizedContextPrivate::followEngine(QJSEngine *engine) const
{
    if (engine == followedEngine)
        return;
    // Stored before the cast, so that a plain QJSEngine, which has no retranslate(), is remembered
    // too and not examined at each call.
    followedEngine = engine;
    if (auto *qmlEngine = qobject_cast<QQmlEngine *>(engine))
        QmlRetranslation::follow(qmlEngine);
}

// Every entry method gets its message here, which is what makes the calling binding depend on the
// revision. An entry method that bypassed it would keep showing the old language.
ZLocalizedString ZLocalizedContextPrivate::message(const QString &domain, const QString &context,
                                                   const QString &text, const QString &plural,
                                                   bool markupAware) const
{
    // The revision's parent is the context itself. A context that no engine knows, as when it is
    // called from C++ alone, gives null here, and the message is built without any tracking.
    if (QJSEngine *engine = qjsEngine(revision->parent())) {
        // Needed at each call and not only the first, because an engine collects a binding's
        // dependencies anew whenever it evaluates the binding.
        revision->captureIn(engine);
        followEngine(engine);
    }
    return makeMessage(domain, context, text, plural, markupAware);
}

ZLocalizedContext::ZLocalizedContext(QObject *parent)
    : QObject(parent)
    , d(new ZLocalizedContextPrivate(this))
{
    // Only a QML engine as parent is set up here. With any other parent, or none, the engine
    // becomes known at the first message() call made under it.
    auto *engine = qobject_cast<QQmlEngine *>(parent);
    if (!engine)
        return;
    d->followEngine(engine);
    // The library's QML modules are found without an import path of the
    // application's; the paths it names, before and after, come first.
    static const QString qmlFolder = libraryQmlFolder();
    QStringList importPaths = engine->importPathList();
    // The check keeps a second context on the same engine from adding the folder again.
    if (!qmlFolder.isEmpty() && !importPaths.contains(qmlFolder)) {
        importPaths.append(qmlFolder);
        engine->setImportPathList(importPaths);
    }
}

ZLocalizedContext::~ZLocalizedContext()
{
    delete d;
}

QString ZLocalizedContext::translationDomain() const
{
    return d->translationDomain;
}

void ZLocalizedContext::setTranslationDomain(const QString &translationDomain)
{
    // Setting the same domain again must not advance the revision, which would evaluate every
    // dependent binding for nothing.
    if (d->translationDomain == translationDomain)
        return;
    // The new domain is stored before the signal and advance(), since both can evaluate bindings
    // at once, and these read it. The signal reaches those that use the property; advance()
    // reaches those that only called a translation method.
    d->translationDomain = translationDomain;
    emit translationDomainChanged(translationDomain);
    d->revision->advance();
}

// Every method takes the same ten trailing arguments.
#define ZX6_ARGUMENT_PARAMETERS                                                                    \
    const QVariant &p1, const QVariant &p2, const QVariant &p3, const QVariant &p4,                \
        const QVariant &p5, const QVariant &p6, const QVariant &p7, const QVariant &p8,            \
        const QVariant &p9, const QVariant &p10
// Holds pointers to the parameters instead of copies. They stay valid because finish() and
// finishPlural() return the finished text before the entry method ends.
#define ZX6_ARGUMENTS                                                                              \
    Arguments                                                                                      \
    {                                                                                              \
        &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10                                          \
    }

// All the entry methods take the same path: refuse empty required parts, build the message through
// d->message(), then substitute the arguments with finish(), or with finishPlural() if there is a
// plural text.
QString ZLocalizedContext::i18n(const QString &message, ZX6_ARGUMENT_PARAMETERS) const
{
    // Checked before d->message() because orNull() would turn an empty text into a null pointer. A
    // refused call therefore does not touch the revision either.
    if (message.isEmpty())
        return refuse("i18n() needs at least one parameter");
    return finish(d->message(d->translationDomain, QString(), message, QString(), false),
                  ZX6_ARGUMENTS);
}

QString ZLocalizedContext::i18nc(const QString &context, const QString &message,
                                 ZX6_ARGUMENT_PARAMETERS) const
{
    if (context.isEmpty() || message.isEmpty())
        return refuse("i18nc() needs at least two arguments");
    return finish(d->message(d->translationDomain, context, message, QString(), false),
                  ZX6_ARGUMENTS);
}

// The first argument is the count. For i18np("%1 file in %2", "%1 files in %2", 2, "Docs"),
// finishPlural() substitutes 2 as the count, then finish() adds "Docs".
QString ZLocalizedContext::i18np(const QString &singular, const QString &plural,
                                 ZX6_ARGUMENT_PARAMETERS) const
{
    if (singular.isEmpty() || plural.isEmpty())
        return refuse("i18np() needs at least two arguments");
    return finishPlural(d->message(d->translationDomain, QString(), singular, plural, false),
                        ZX6_ARGUMENTS);
}

QString ZLocalizedContext::i18ncp(const QString &context, const QString &singular,
                                  const QString &plural, ZX6_ARGUMENT_PARAMETERS) const
{
    if (context.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("i18ncp() needs at least three arguments");
    return finishPlural(d->message(d->translationDomain, context, singular, plural, false),
                        ZX6_ARGUMENTS);
}

// The domain given here replaces translationDomain for this call. An empty one is refused and does
// not fall back to the property.
QString ZLocalizedContext::i18nd(const QString &domain, const QString &message,
                                 ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || message.isEmpty())
        return refuse("i18nd() needs at least two parameters");
    return finish(d->message(domain, QString(), message, QString(), false), ZX6_ARGUMENTS);
}

QString ZLocalizedContext::i18ndc(const QString &domain, const QString &context,
                                  const QString &message, ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || context.isEmpty() || message.isEmpty())
        return refuse("i18ndc() needs at least three arguments");
    return finish(d->message(domain, context, message, QString(), false), ZX6_ARGUMENTS);
}

QString ZLocalizedContext::i18ndp(const QString &domain, const QString &singular,
                                  const QString &plural, ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("i18ndp() needs at least three arguments");
    return finishPlural(d->message(domain, QString(), singular, plural, false), ZX6_ARGUMENTS);
}

QString ZLocalizedContext::i18ndcp(const QString &domain, const QString &context,
                                   const QString &singular, const QString &plural,
                                   ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || context.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("i18ndcp() needs at least four arguments");
    return finishPlural(d->message(domain, context, singular, plural, false), ZX6_ARGUMENTS);
}

// Differs from i18n() only in the last argument, true, which makeMessage() hands to
// ZLocalizedString as markupAware. The other methods starting with x differ from their
// counterparts in the same way.
QString ZLocalizedContext::xi18n(const QString &message, ZX6_ARGUMENT_PARAMETERS) const
{
    if (message.isEmpty())
        return refuse("xi18n() needs at least one parameter");
    return finish(d->message(d->translationDomain, QString(), message, QString(), true),
                  ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18nc(const QString &context, const QString &message,
                                  ZX6_ARGUMENT_PARAMETERS) const
{
    if (context.isEmpty() || message.isEmpty())
        return refuse("xi18nc() needs at least two arguments");
    return finish(d->message(d->translationDomain, context, message, QString(), true),
                  ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18np(const QString &singular, const QString &plural,
                                  ZX6_ARGUMENT_PARAMETERS) const
{
    if (singular.isEmpty() || plural.isEmpty())
        return refuse("xi18np() needs at least two arguments");
    return finishPlural(d->message(d->translationDomain, QString(), singular, plural, true),
                        ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18ncp(const QString &context, const QString &singular,
                                   const QString &plural, ZX6_ARGUMENT_PARAMETERS) const
{
    if (context.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("xi18ncp() needs at least three arguments");
    return finishPlural(d->message(d->translationDomain, context, singular, plural, true),
                        ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18nd(const QString &domain, const QString &message,
                                  ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || message.isEmpty())
        return refuse("xi18nd() needs at least two parameters");
    return finish(d->message(domain, QString(), message, QString(), true), ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18ndc(const QString &domain, const QString &context,
                                   const QString &message, ZX6_ARGUMENT_PARAMETERS) const
{
    // Keep this text exactly, "x18ndc" included: the warnings are part of the interface.
    if (domain.isEmpty() || context.isEmpty() || message.isEmpty())
        return refuse("x18ndc() needs at least three arguments");
    return finish(d->message(domain, context, message, QString(), true), ZX6_ARGUMENTS);
}

QString ZLocalizedContext::xi18ndp(const QString &domain, const QString &singular,
                                   const QString &plural, ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("xi18ndp() needs at least three arguments");
    return finishPlural(d->message(domain, QString(), singular, plural, true), ZX6_ARGUMENTS);
}

// Requires all four parts, so none of the pointers made by makeMessage() is null here.
QString ZLocalizedContext::xi18ndcp(const QString &domain, const QString &context,
                                    const QString &singular, const QString &plural,
                                    ZX6_ARGUMENT_PARAMETERS) const
{
    if (domain.isEmpty() || context.isEmpty() || singular.isEmpty() || plural.isEmpty())
        return refuse("xi18ndcp() needs at least four arguments");
    return finishPlural(d->message(domain, context, singular, plural, true), ZX6_ARGUMENTS);
}

#undef ZX6_ARGUMENTS
#undef ZX6_ARGUMENT_PARAMETERS
