// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "lookuptrace_p.h"

#include "catalogregistry_p.h"
#include "catalogstaticdata_p.h"
#include "logtext_p.h"
#include "messagecomposition_p.h"
#include "moformat_p.h"
#include "translationconstants_p.h"
#include "zcatalog_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

// Writes the lines of a lookup trace: what was searched for, how each language answered, and where
// a message that was not translated almost matched. The near misses are worked out language by
// language, first from the catalog's own file, then from .po files near it, then from the catalogs
// of other domains, and they all go out through traceNearMiss(). Files are read from the start at
// each call and nothing is kept between calls. A message's context travels as an optional, so that
// no context and an empty context stay two different keys.
void traceLookup(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                 const QStringList &languages)
{
    QString line = QLatin1String("message \"")
        + LogText::escaped(abbreviateForLog(QString::fromUtf8(message.text()))) + QLatin1Char('"');
    // Tests for null rather than empty, so an empty context that is not null is still shown, as a
    // pair of quotes.
    if (!message.context().isNull())
        line += QLatin1String(" context \"")
            + LogText::escaped(QString::fromUtf8(message.context())) + QLatin1Char('"');
    line += QLatin1String(" in ") + LogText::escaped(QString::fromUtf8(domain))
        + QLatin1String(": languages ") + LogText::escaped(languages.join(QLatin1String(", ")));
    // Without noquote() QDebug would put the QString in quotes and escape the already escaped text
    // again.
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << line;
}

void traceLanguage(const QString &language, bool translated)
{
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << QLatin1String("  ") + LogText::escaped(language)
            + (translated ? QLatin1String(": translated") : QLatin1String(": not translated"));
}

void traceSourceLanguage(QStringView language)
{
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << QLatin1String("  source language ")
            + LogText::escaped(language) + QLatin1String(": untranslated text used");
}

namespace {

QString shownText(const QByteArray &text)
{
    return LogText::escaped(QString::fromUtf8(text));
}

// Writes `what` as it is, so callers must escape whatever part of it comes from a file, a path or
// a domain.
void traceNearMiss(const QString &language, const QString &what)
{
    qCDebug(ZI18N_LOOKUP_LOG).noquote()
        << QLatin1String("  ") + LogText::escaped(language) + QLatin1String(": near miss: ") + what;
}

using Context = std::optional<QByteArray>;

// The contexts under which the MO file at `path` holds `text`, other than
// `context`. Every offset is checked against the file's size.
QList<Context> otherContexts(const QString &path, const QByteArray &text, const Context &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The header's fields are read without a further check, so a shorter file has to be turned
    // away first.
    if (bytes.size() < qsizetype(MoFormat::HeaderSize))
        return {};
    // An MO file may have either byte order. The magic number is tried as stored, then with
    // `swapped` set; if neither reading gives it, this is no MO file.
    MoFormat::Bytes mo {bytes.constData(), std::uint64_t(bytes.size()), false};
    if (mo.word(0) != MoFormat::Magic) {
        mo.swapped = true;
        if (mo.word(0) != MoFormat::Magic)
            return {};
    }
    const std::uint32_t count = mo.word(MoFormat::CountField);
    const std::uint32_t keys = mo.word(MoFormat::KeyTableField);
    // The key table has 8 bytes for each entry, so 3 keys need 24 bytes from `keys`. Checked once
    // here, which lets the loop read the table without looking at the size again.
    if (!mo.holds(keys, count, 8))
        return {};
    QList<Context> found;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A length, then an offset 4 bytes on. The index is widened first because 8 * i wraps in
        // 32 bits: i = 0x20000000 would give 0.
        const std::uint32_t length = mo.word(keys + 8 * std::uint64_t(i));
        const std::uint32_t offset = mo.word(keys + 8 * std::uint64_t(i) + 4);
        // Only this entry is passed over; the others can still be read.
        if (!mo.holds(offset, length, 1))
            continue;
        QByteArrayView key(mo.data + offset, length);
        // A plural key is the singular, NUL, the plural.
        if (const qsizetype nul = key.indexOf('\0'); nul >= 0)
            key = key.first(nul);
        // Stays unset when the key has no separator. The key "a\004b\0bs" is cut to "a\004b"
        // above, then gives context "a" and text "b".
        Context keyContext;
        if (const qsizetype separator = key.indexOf('\x04'); separator >= 0) {
            keyContext = key.first(separator).toByteArray();
            key = key.sliced(separator + 1);
        }
        if (key == text && keyContext != context && !found.contains(keyContext))
            found.append(keyContext);
    }
    return found;
}

// One entry of a .po file, as far as a near miss needs it.
struct PoEntry
{
    Context context;
    QByteArray text;
    bool fuzzy = false;
    // True as soon as one msgstr of the entry has text, so a single filled plural form is enough.
    bool translated = false;
};

// Takes what lies between the first and the last quote, so a keyword before the string does no
// harm. With no quote, or just one, the loop does not run and the result is empty.
QByteArray unescapedPoString(QByteArrayView line)
{
    const qsizetype open = line.indexOf('"');
    const qsizetype close = line.lastIndexOf('"');
    QByteArray text;
    for (qsizetype i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            c = line[++i];
            // Other escaped characters stand for themselves, which covers \" and \\.
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        text.append(c);
    }
    return text;
}

// The entry of `text` in `context` in the .po file at `path`, if any.
std::optional<PoEntry> poEntryOf(const QString &path, const QByteArray &text,
                                 const Context &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    PoEntry entry;
    // The string that a continuation line, one that starts with a quote, belongs to.
    enum class Field { None, Context, Text, Other, Translation } field = Field::None;
    // Set once the entry has its msgid. A flag line, msgctxt or msgid that comes after that opens
    // the next entry, even with no blank line between them.
    bool hasText = false;
    std::optional<PoEntry> found;
    // Closes the entry read so far and starts an empty one. The first match is kept; later ones do
    // not replace it.
    const auto finish = [&] {
        if (hasText && !found && entry.text == text && entry.context == context)
            found = entry;
        entry = PoEntry();
        field = Field::None;
        hasText = false;
    };
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) {
            finish();
        } else if (line.startsWith("#,")) {
            if (hasText)
                finish();
            entry.fuzzy = entry.fuzzy || line.contains("fuzzy");
        } else if (line.startsWith('#')) {
            // Obsolete entries, whose lines start with "#~", are dropped here too.
            continue;
        } else if (line.startsWith('"')) {
            const QByteArray more = unescapedPoString(line);
            // The field is Context only after msgctxt has set entry.context, and finish() resets
            // both together, so the optional holds a value here.
            if (field == Field::Context)
                *entry.context += more;
            else if (field == Field::Text)
                entry.text += more;
            else if (field == Field::Translation)
                entry.translated = entry.translated || !more.isEmpty();
        } else if (line.startsWith("msgctxt")) {
            if (hasText)
                finish();
            entry.context = unescapedPoString(line);
            field = Field::Context;
        } else if (line.startsWith("msgid_plural")) {
            // Must be tested before "msgid", which this keyword also starts with. The field Other
            // keeps the plural's continuation lines out of the text.
            field = Field::Other;
        } else if (line.startsWith("msgid")) {
            if (hasText)
                finish();
            entry.text = unescapedPoString(line);
            hasText = true;
            field = Field::Text;
        } else if (line.startsWith("msgstr")) {
            // Matches msgstr[0], msgstr[1] and so on as well. A long translation often starts with
            // an empty string here, and its continuation lines then set the flag.
            entry.translated = entry.translated || !unescapedPoString(line).isEmpty();
            field = Field::Translation;
        }
    }
    // The last entry may end with the file instead of a blank line.
    finish();
    return found;
}

// The .po files that usually sit beside a catalog
// <locale>/<language>/LC_MESSAGES/<domain>.mo: <domain>.po or <language>.po
// in its folder, or <language>.po in a po/ folder next to <locale>.
QStringList poFilesBeside(const QString &catalogPath, const QString &language,
                          const QByteArray &domain)
{
    const QDir folder = QFileInfo(catalogPath).dir();
    const QString poName = language + QLatin1String(".po");
    // From /app/locale/de/LC_MESSAGES the three steps up lead to /app, so the last candidate is
    // /app/po/de.po.
    return {folder.filePath(QString::fromLocal8Bit(domain) + QLatin1String(".po")),
            folder.filePath(poName),
            QDir::cleanPath(folder.filePath(QLatin1String("../../../po/") + poName))};
}

void traceContextMisses(const ZLocalizedStringPrivate &message, const QString &language,
                        const QString &catalogPath, const Context &context)
{
    for (const Context &other : otherContexts(catalogPath, message.text(), context)) {
        traceNearMiss(language,
                      other ? QLatin1String("the catalog has it under context \"")
                              + shownText(*other) + QLatin1Char('"')
                            : QStringLiteral("the catalog has it without a context"));
    }
}

void tracePoMisses(const ZLocalizedStringPrivate &message, const QString &language,
                   const ZCatalogPrivate &catalog, const Context &context)
{
    const QString catalogPath = QString::fromLocal8Bit(catalog.catalogPath);
    for (const QString &poFile :
         poFilesBeside(catalogPath, QString::fromLatin1(catalog.language), catalog.domain)) {
        const std::optional<PoEntry> entry = poEntryOf(poFile, message.text(), context);
        if (!entry)
            continue;
        const QString shownFile = LogText::escaped(poFile);
        // Asked before `translated`, since a fuzzy entry usually has a text too.
        if (entry->fuzzy)
            traceNearMiss(language, QLatin1String("fuzzy in ") + shownFile);
        else if (!entry->translated)
            traceNearMiss(language, QLatin1String("untranslated in ") + shownFile);
        else
            traceNearMiss(language,
                          QLatin1String("translated in ") + shownFile
                              + QLatin1String(", which is newer than the catalog"));
        // The first file that has the entry settles it; the remaining candidates are not read.
        return;
    }
}

// The translation of the message in another domain's catalog.
QString translationIn(const ZCatalog &catalog, const ZLocalizedStringPrivate &message,
                      const Context &context)
{
    const QByteArray text = message.text();
    // A null plural means a message without plural forms; otherwise its number goes along to
    // choose the form.
    if (message.plural().isNull())
        return context ? catalog.translate(*context, text) : catalog.translate(text);
    const qulonglong count = message.number;
    return context ? catalog.translate(*context, text, message.plural(), count)
                   : catalog.translate(text, message.plural(), count);
}

void traceDomainMisses(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                       const QString &language, const Context &context)
{
    QList<QByteArray> domains = CatalogStaticData::instance()->registeredDomains();
    // Sorted so that the lines come out in order of domain name.
    std::sort(domains.begin(), domains.end());
    for (const QByteArray &other : std::as_const(domains)) {
        // The library's own texts are no application's.
        if (other == domain || other == TranslationConstants::ownDomain)
            continue;
        const ZCatalog *catalog = CatalogRegistry::instance().catalogFor(other, language);
        if (catalog && !translationIn(*catalog, message, context).isEmpty())
            traceNearMiss(language,
                          QLatin1String("domain ") + shownText(other)
                              + QLatin1String(" translates it"));
    }
}

} // namespace

void traceNearMisses(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                     const QStringList &languages)
{
    const Context context = message.hasContext() ? Context(message.context()) : std::nullopt;
    QStringList seen;
    for (const QString &language : languages) {
        if (seen.contains(language))
            continue;
        // A language listed twice is traced once.
        seen.append(language);
        const ZCatalog *catalog = CatalogRegistry::instance().catalogFor(domain, language);
        const ZCatalogPrivate *record = catalog ? &ZCatalogPrivate::get(*catalog) : nullptr;
        // The two searches below open files by the catalog's path, so they are left out when it
        // has none or is in a package. The other domains are searched in either case, even when
        // this domain has no catalog for the language.
        if (record && !record->catalogPath.isEmpty() && !record->inPackage) {
            traceContextMisses(message, language, QString::fromLocal8Bit(record->catalogPath),
                               context);
            tracePoMisses(message, language, *record, context);
        }
        traceDomainMisses(message, domain, language, context);
    }
}
