// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "messagecomposition_p.h"

#include "argumentisolation_p.h"
#include "catalogregistry_p.h"
#include "coarseclock_p.h"
#include "conversioncontext_p.h"
#include "conversiongeneration_p.h"
#include "conversionthread_p.h"
#include "logtext_p.h"
#include "lookupmemo_p.h"
#include "lookuptrace_p.h"
#include "pseudolanguage_p.h"
#include "scriptedtranslation_p.h"
#include "scriptinghost_p.h"
#include "translationconstants_p.h"
#include "translationstate_p.h"
#include "zcatalog.h"
#include "zcatalog_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"
#include "zuitcharacters_p.h"
#include "zuitformatter_p.h"
#include "zuitsetup_p.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <climits>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace TranslationConstants;

namespace {

// Inline, eight code units a step: the call into Qt's search costs more
// than the scan of a short translation. The last step overlaps the one
// before, which found nothing, instead of going on one by one.
qsizetype indexOfCharacter(QStringView text, char16_t character, qsizetype from)
{
    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = from;
#if defined(__SSE2__)
    if (size - at >= 8) {
        const __m128i wanted = _mm_set1_epi16(short(character));
        for (;; at += 8) {
            at = std::min(at, size - 8);
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
            const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted));
            if (found)
                return at + std::countr_zero(unsigned(found)) / 2;
            if (at + 8 == size)
                return -1;
        }
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == character)
            return at;
    }
    return -1;
}

// The text found for a message: in place in a catalog that the registry
// keeps, or in `owned`.
struct Translation
{
    // One of the languages searched, or the source language: both outlive
    // the conversion, and no thread shares a count with another through them.
    QStringView language;
    QStringView text;
    QString owned;

    // A text made for this conversion, in `of` (a language or the source language).
    void setOwned(QStringView of, QString made)
    {
        language = of;
        owned = std::move(made);
        text = owned;
    }
};

// The untranslated text in the form the number asks for.
QString sourceText(const ZLocalizedStringPrivate &message, bool pluralAvailable)
{
    return QString::fromUtf8(message.number == 1 || !pluralAvailable ? message.text()
                                                                     : message.plural());
}

void warnAboutEmptyContextOrPlural(const ZLocalizedStringPrivate &message)
{
    if (!message.context().isNull() && message.context().isEmpty())
        qCWarning(ZI18N_LOG) << "ZLocalizedString: Using \"\" as context, fix the code.";
    if (!message.plural().isNull() && message.plural().isEmpty())
        qCWarning(ZI18N_LOG) << "ZLocalizedString: Using \"\" as plural text, fix the code.";
}

// The time from which one of the catalogs looks at its file again.
qint64 checkDueOf(const QVarLengthArray<const ZCatalog *, 4> &catalogs)
{
    qint64 due = std::numeric_limits<qint64>::max();
    for (const ZCatalog *catalog : catalogs)
        due = std::min(due, ZCatalogPrivate::get(*catalog).checkDue());
    return due;
}

// Takes the remembered answer of an earlier search, after the look at their
// files that the catalogs passed over would take in a search when it is due;
// false when there is none or it no longer holds.
bool takeRememberedTranslation(LookupMemo &memo, const QByteArray &domain,
                               const QStringList &languages, const ZLocalizedStringPrivate &message,
                               const LookupKey &key, qint64 now, Translation &found)
{
    const quint64 generation = ConversionGeneration::current();
    LookupMemo::Answer *answer = memo.find(domain, message, languages, key.hash);
    if (!answer)
        return false;
    if (now >= answer->passedOverCheckDue) {
        for (const ZCatalog *catalog : answer->passedOver)
            ZCatalogPrivate::get(*catalog).catalog(now);
        if (ConversionGeneration::current() != generation)
            return false;
        answer->passedOverCheckDue = checkDueOf(answer->passedOver);
    }
    if (answer->language < 0) {
        found.setOwned(sourceLanguage, sourceText(message, !message.plural().isNull()));
        return true;
    }
    // The catalog answers from what it read then, unless it has read its file again.
    if (ZCatalogPrivate::get(*answer->catalog).catalog(now) != answer->answeredFrom)
        return false;
    const QStringView translated = answer->answeredFrom->formAt(
        answer->answeredFrom->withNumber(answer->form, static_cast<unsigned long>(message.number)),
        &found.owned);
    if (translated.isEmpty())
        return false;
    found.text = translated;
    found.language = languages[answer->language];
    return true;
}

// Where the search of the list ends: at the source language, whose texts
// are the untranslated ones, or at the end.
qsizetype searchEnd(const QStringList &languages)
{
    const qsizetype at = languages.indexOf(sourceLanguage);
    return at < 0 ? languages.size() : at;
}

// Keeps where a search that passed catalogs over ended.
void rememberSearch(LookupMemo &memo, const QByteArray &domain,
                    const ZLocalizedStringPrivate &message, const LookupKey &key,
                    const QStringList &languages, LookupMemo::Answer answer)
{
    answer.languages = languages;
    answer.passedOverCheckDue = checkDueOf(answer.passedOver);
    memo.remember(domain, message, key.hash, std::move(answer));
}

// The first language whose catalog translates the message; the source
// language ends the search. repeated, when given, marks the languages that
// came earlier in the list (the settings' list); else the list is the
// message's own. `found` is filled in place; its language and text are set
// on return.
//
// A search in one language asks its catalog. In a search through several,
// the thread's memo tells at the first catalog where an earlier search for
// the message ended, in the generation it was made in: a remembered answer
// costs about as much as one lookup, however many catalogs the search
// passed over. A search the memo did not know is remembered then.
void lookUpTranslation(ConversionThread &thread, const QByteArray &domain,
                       const QStringList &languages, const QBitArray *repeated,
                       const ZLocalizedStringPrivate &message, Translation &found)
{
    warnAboutEmptyContextOrPlural(message);
    if (domain.isEmpty()) {
        qCWarning(ZI18N_LOG).noquote()
            << "ZLocalizedString: Domain is not set for this string, translation will not work. "
               "Please see"
            << "docs/programming-guide.md"
            << "msgid:" << LogText::quoted(QString::fromUtf8(message.text()))
            << "msgid_plural:" << LogText::quoted(QString::fromUtf8(message.plural()))
            << "msgctxt:" << LogText::quoted(QString::fromUtf8(message.context()));
        found.setOwned(sourceLanguage, sourceText(message, !message.plural().isNull()));
        return;
    }
    const bool traced = ZI18N_LOOKUP_LOG().isDebugEnabled();
    if (traced)
        traceLookup(message, domain, languages);
    // Read once for every catalog's check.
    const qint64 now = coarseMilliseconds();
    LookupKey key {nullptr, 0, 0};
    const qsizetype end = searchEnd(languages);
    const bool memoAsked = !traced && end > 1;
    LookupMemo::Answer answer;
    for (qsizetype i = 0; i < end; ++i) {
        const QString &language = languages[i];
        if (repeated && repeated->testBit(i)) {
            if (traced)
                traceLanguage(language, false);
            continue;
        }
        if (isPseudoLanguage(language) && domain != ownDomain) {
            if (traced)
                traceLanguage(language, true);
            found.setOwned(
                language,
                pseudoLocalized(language, sourceText(message, !message.plural().isNull())));
            return;
        }
        // In place: valid while the registry keeps the catalog, or in found.owned.
        const ZCatalog *catalog = thread.recentCatalogs.catalogFor(domain, language);
        if (catalog && !key.data) {
            const QByteArrayView catalogKey = message.catalogKey();
            key = LookupKey::of(catalogKey.data(), std::size_t(catalogKey.size()));
            if (memoAsked
                && takeRememberedTranslation(thread.lookupMemo, domain, languages, message, key,
                                             now, found))
                return;
        }
        const ZCatalogPrivate::Found lookedUp = catalog
            ? ZCatalogPrivate::get(*catalog).lookUp(key, message.plural(), message.number, now)
            : ZCatalogPrivate::Found();
        const QStringView translated = lookedUp.catalog
            ? lookedUp.catalog->formAt(lookedUp.form, &found.owned)
            : QStringView();
        if (traced)
            traceLanguage(language, !translated.isEmpty());
        if (!translated.isEmpty()) {
            found.text = translated;
            found.language = language;
            if (memoAsked) {
                answer.language = i;
                answer.catalog = catalog;
                answer.answeredFrom = lookedUp.catalog;
                answer.form = lookedUp.form;
                rememberSearch(thread.lookupMemo, domain, message, key, languages,
                               std::move(answer));
            }
            return;
        }
        if (catalog)
            answer.passedOver.append(catalog);
    }
    if (traced) {
        traceNearMisses(message, domain, languages.first(end));
        traceSourceLanguage(sourceLanguage);
    } else if (memoAsked && !answer.passedOver.isEmpty())
        rememberSearch(thread.lookupMemo, domain, message, key, languages, std::move(answer));
    found.setOwned(sourceLanguage, sourceText(message, !message.plural().isNull()));
}

// Lowercase letters after the first underscore of the first language that
// has one; scripts use it to tell regional variants apart.
QString countryOf(const QStringList &languages)
{
    for (const QString &language : languages) {
        const qsizetype underscore = language.indexOf(QLatin1Char('_'));
        if (underscore < 0)
            continue;
        qsizetype end = underscore + 1;
        while (end < language.size() && language[end].isLetter())
            ++end;
        return language.mid(underscore + 1, end - underscore - 1).toLower();
    }
    return QString();
}

// Looks for the first character with the single-character search, as most
// translations contain no fence at all.
qsizetype indexOfFence(QStringView view)
{
    const char16_t first = fence.front().unicode();
    for (qsizetype at = indexOfCharacter(view, first, 0); at >= 0;
         at = indexOfCharacter(view, first, at + 1)) {
        if (view.mid(at).startsWith(fence))
            return at;
    }
    return -1;
}

// A nested message's text padded to the field width; the fill characters
// are argument text like any other.
QString padded(const QString &text, int fieldWidth, QChar fillChar, bool markupAware)
{
    const qsizetype width = qAbs(qsizetype(fieldWidth));
    const QString fill(std::max<qsizetype>(0, width - text.size()), fillChar);
    const QString shownFill = markupAware ? Zuit::escapeArgument(fill) : fill;
    return fieldWidth < 0 ? text + shownFill : shownFill + text;
}

// The arguments as the placeholders take them: nested messages converted and
// what goes into markup escaped. Most messages need neither; their own
// arguments are then used in place.
struct ResolvedArguments
{
    ResolvedArguments() = default;
    ResolvedArguments(const ResolvedArguments &) = delete;
    ResolvedArguments &operator=(const ResolvedArguments &) = delete;

    std::span<const QString> arguments;
    QVarLengthArray<QString, 2> converted;
    // Only scripts read them, so they are collected only for scripts.
    QList<QVariant> values;
};

void resolveArguments(ConversionContext &context, const ZLocalizedStringPrivate &message,
                      const QStringList &languages, Zuit::VisualFormat format, bool withValues,
                      ResolvedArguments &resolved)
{
    if (withValues)
        resolved.values = QList<QVariant>(message.values.cbegin(), message.values.cend());
    if (!message.markupAware && message.nestedArguments.isEmpty()) {
        resolved.arguments = std::span(message.arguments.cbegin(), message.arguments.cend());
        return;
    }

    resolved.converted.reserve(message.arguments.size());
    auto nested = message.nestedArguments.cbegin();
    for (qsizetype i = 0; i < message.arguments.size(); ++i) {
        if (nested == message.nestedArguments.cend() || nested->index != i) {
            resolved.converted.append(message.markupAware
                                          ? Zuit::escapeArgument(message.arguments[i])
                                          : message.arguments[i]);
            continue;
        }
        const ZLocalizedStringPrivate &inner = ZLocalizedStringPrivate::of(nested->message);
        QString text = composeMessage(inner, inner.domain, languages, format, true, &context);
        if (withValues)
            resolved.values[i] = text;
        // Markup of a markup-aware nested message joins the outer markup.
        if (message.markupAware && !inner.markupAware)
            text = Zuit::escapeArgument(text);
        if (nested->fieldWidth != 0)
            text = padded(text, nested->fieldWidth, nested->fillChar, message.markupAware);
        resolved.converted.append(std::move(text));
        ++nested;
    }
    resolved.arguments = std::span(resolved.converted.cbegin(), resolved.converted.cend());
}

// The ordinary text with its placeholders filled. A text made for this
// conversion (the untranslated one, say) is handed on when it has none.
QString filledText(QStringView ordinary, QString &made, std::span<const QString> arguments,
                   IsolatedPlaces isolated)
{
    if (ordinary.data() == made.constData() && ordinary.size() == made.size())
        return substitutePlaceholders(std::move(made), arguments, QLatin1Char('%'), isolated);
    return substitutePlaceholders(ordinary, arguments, QLatin1Char('%'), isolated);
}

// Where the arguments of a message found in `language` are isolated, as the
// domain's setup asks.
IsolatedPlaces isolatedPlaces(ConversionContext &context, const ZLocalizedStringPrivate &message,
                              const QByteArray &domain, QStringView language)
{
    const IsolatedPlaces places
        = message.markupAware ? IsolatedPlaces::OutsideTags : IsolatedPlaces::All;
    switch (context.setup(domain).argumentIsolation) {
    case Zuit::IsolateAlways:
        return places;
    case Zuit::IsolateNever:
        return IsolatedPlaces::None;
    case Zuit::IsolateInRightToLeft:
        break;
    }
    ConversionThread::TextDirection &last = context.thread().lastDirection;
    if (last.language != language) {
        last.language = language.toString();
        last.rightToLeft = isRightToLeftLanguage(language);
    }
    return last.rightToLeft ? places : IsolatedPlaces::None;
}

QString renderMarkup(ConversionContext &context, const ZLocalizedStringPrivate &message,
                     const QByteArray &domain, const QString &text, Zuit::VisualFormat format)
{
    context.setMessage(message, domain);
    Q_ASSERT(!context.patternLanguages().isEmpty());
    return ZuitFormatter::render(context, domain, QString::fromUtf8(message.context()), text,
                                 format);
}

} // namespace

QString composeMessage(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                       const QStringList &languages, Zuit::VisualFormat format, bool nested,
                       ConversionContext *outer)
{
    if (message.text().isEmpty()) {
        qCWarning(ZI18N_LOG) << "Trying to convert empty ZLocalizedString to QString.";
        return QString();
    }

    ConversionContext context(outer);
    const TranslationSettings &settings = context.settings();
    ScriptingHost &scripting = context.scripting();

    if (!message.plural().isEmpty() && !message.numberSet) {
        qCWarning(ZI18N_LOG).noquote()
            << "Plural argument to message"
            << LogText::quoted(abbreviateForLog(QString::fromUtf8(message.text())))
            << "not supplied before conversion.";
    }

    const QByteArray &effectiveDomain = domain.isEmpty() ? settings.applicationDomain : domain;
    const QStringList &effectiveLanguages = languages.isEmpty() ? settings.languages : languages;
    Translation translation;
    lookUpTranslation(context.thread(), effectiveDomain, effectiveLanguages,
                      languages.isEmpty() ? &settings.repeated : nullptr, message, translation);

    QStringView ordinary = translation.text;
    QString untranslated;
    QString script;
    const qsizetype fenceAt = indexOfFence(translation.text);
    if (fenceAt == 0) {
        qCWarning(ZI18N_LOG) << "Scripted message" << abbreviateForLog(QString())
                             << "without ordinary translation, discarded.";
        untranslated = sourceText(message, !message.plural().isEmpty());
        ordinary = untranslated;
    } else if (fenceAt > 0) {
        ordinary = ordinary.left(fenceAt);
        script = translation.text.mid(fenceAt + fence.size()).toString();
        if (!script.isEmpty() && !scripting.mayRunScripts()) {
            scripting.loadEngine();
            // Registers the framework's own script of the language too.
            CatalogRegistry::instance().catalogFor(ownDomain, translation.language);
        }
    }

    const bool scripted = !script.isEmpty() || scripting.engine();
    // For the engine, which takes them as strings.
    const QString language = scripted ? translation.language.toString() : QString();
    const QString country = scripted ? countryOf(effectiveLanguages) : QString();
    ResolvedArguments resolved;
    resolveArguments(context, message, effectiveLanguages, format, scripted, resolved);
    const QStringList scriptArguments = scripted
        ? QStringList(resolved.arguments.begin(), resolved.arguments.end())
        : QStringList();

    const IsolatedPlaces isolated = resolved.arguments.empty()
        ? IsolatedPlaces::None
        : isolatedPlaces(context, message, effectiveDomain, translation.language);
    QString finalText = filledText(ordinary, translation.owned, resolved.arguments, isolated);
    const bool rendersMarkup = message.markupAware && !nested;
    if (rendersMarkup)
        context.setPatternLanguages(translation.language, effectiveLanguages);
    if (rendersMarkup)
        finalText = renderMarkup(context, message, effectiveDomain, finalText, format);

    if (!script.isEmpty()) {
        bool fallback = false;
        QString scriptedText
            = runScriptedPart(context, message, script, language, country, finalText,
                              scriptArguments, resolved.values, fallback);
        if (!scriptedText.isEmpty() && !fallback) {
            finalText = rendersMarkup
                ? renderMarkup(context, message, effectiveDomain, scriptedText, format)
                : scriptedText;
        }
    }

    if (scripting.engine())
        runPostCalls(context, message, language, country, finalText, scriptArguments,
                     resolved.values);
    return finalText;
}

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    return u < 0x80 ? -1 : c.digitValue();
}

// One piece of the result: literal text, or the argument of a placeholder
// (written back as marker and ASCII digits when there is no such argument).
struct Piece
{
    QStringView text;
    qsizetype argument = -1;
    bool missingArgument = false;
    bool isolated = false;
};

// The arguments as given, and isolated for the placeholders that isolate.
struct ArgumentTexts
{
    std::span<const QString> given;
    QVarLengthArray<QString, 4> isolated;

    const QString &of(const Piece &piece) const
    {
        return piece.isolated ? isolated[piece.argument] : given[piece.argument];
    }
};

qsizetype pieceSize(const Piece &piece, const ArgumentTexts &arguments)
{
    if (piece.argument >= 0)
        return arguments.of(piece).size();
    return piece.text.size();
}

QChar *writePiece(QChar *out, const Piece &piece, const ArgumentTexts &arguments, QChar marker)
{
    if (piece.argument >= 0) {
        const QString &argument = arguments.of(piece);
        return std::copy(argument.begin(), argument.end(), out);
    }
    if (!piece.missingArgument)
        return std::copy(piece.text.begin(), piece.text.end(), out);
    *out++ = marker;
    for (const QChar digit : piece.text.mid(1))
        *out++ = QLatin1Char(char('0' + digitValue(digit)));
    return out;
}

} // namespace

namespace {

// The pieces of the text around its placeholders; none when it has none.
void splitAtPlaceholders(QStringView text, std::span<const QString> arguments, QChar marker,
                         QVarLengthArray<Piece, 16> &pieces)
{
    qsizetype cut = 0;
    qsizetype at = indexOfCharacter(text, marker.unicode(), 0);
    while (at >= 0 && at + 1 < text.size()) {
        if (digitValue(text[at + 1]) < 1) {
            at = indexOfCharacter(text, marker.unicode(), at + 1);
            continue;
        }
        // A number too large for an int names no argument.
        qsizetype end = at + 1;
        qint64 number = 0;
        for (int digit; end < text.size() && (digit = digitValue(text[end])) >= 0; ++end) {
            if (number <= INT_MAX)
                number = number * 10 + digit;
        }
        pieces.append(Piece {text.mid(cut, at - cut)});
        if (number <= qint64(arguments.size()))
            pieces.append(Piece {QStringView(), number - 1});
        else
            pieces.append(Piece {text.mid(at, end - at), -1, true});
        cut = end;
        at = indexOfCharacter(text, marker.unicode(), end);
    }
    if (!pieces.isEmpty())
        pieces.append(Piece {text.mid(cut)});
}

// Follows markup over literal text: inside a tag from '<' to the first '>'
// outside a quoted attribute value. Arguments hold no '<', as markup escapes them.
void followTagState(QStringView literal, bool &inTag, QChar &quote)
{
    for (const QChar c : literal) {
        if (!inTag)
            inTag = c == QLatin1Char('<');
        else if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('>'))
            inTag = false;
    }
}

void markIsolatedPieces(QVarLengthArray<Piece, 16> &pieces, IsolatedPlaces places)
{
    bool inTag = false;
    QChar quote;
    for (Piece &piece : pieces) {
        if (piece.argument >= 0)
            piece.isolated = !inTag;
        else if (places == IsolatedPlaces::OutsideTags)
            followTagState(piece.text, inTag, quote);
    }
}

QString joinPieces(QVarLengthArray<Piece, 16> &pieces, std::span<const QString> given, QChar marker,
                   IsolatedPlaces places)
{
    ArgumentTexts arguments {given, {}};
    if (places != IsolatedPlaces::None) {
        markIsolatedPieces(pieces, places);
        for (const QString &argument : given)
            arguments.isolated.append(isolatedArgument(argument));
    }

    qsizetype size = 0;
    for (const Piece &piece : pieces)
        size += pieceSize(piece, arguments);
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (const Piece &piece : pieces)
        out = writePiece(out, piece, arguments, marker);
    return result;
}

} // namespace

QString substitutePlaceholders(QStringView text, std::span<const QString> arguments, QChar marker,
                               IsolatedPlaces isolated)
{
    QVarLengthArray<Piece, 16> pieces;
    splitAtPlaceholders(text, arguments, marker, pieces);
    return pieces.isEmpty() ? text.toString() : joinPieces(pieces, arguments, marker, isolated);
}

QString substitutePlaceholders(QString &&text, std::span<const QString> arguments, QChar marker,
                               IsolatedPlaces isolated)
{
    QVarLengthArray<Piece, 16> pieces;
    splitAtPlaceholders(text, arguments, marker, pieces);
    return pieces.isEmpty() ? std::move(text) : joinPieces(pieces, arguments, marker, isolated);
}

QString abbreviateForLog(const QString &text)
{
    return text.size() > 20 ? text.left(20) + QLatin1String("...") : text;
}
