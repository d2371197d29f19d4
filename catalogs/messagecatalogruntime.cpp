// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "messagecatalogruntime_p.h"

#include "messagecatalog_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps one process-wide list of parsed catalogs, each under a domain name, and answers
// gettext-style lookups from it. The loading functions parse a file or stream through
// MessageCatalog and pass the outcome to registerLoaded, where entries are added or replaced.
// Lookups go through catalogFor, which falls back to the name set by textdomain, and give back the
// caller's own text when there is no translation. They work on a raw catalog pointer without
// sharing ownership, so a load or close must not run in the middle of one.
struct LoadedCatalog
{
    std::string domain;
    // Shared, so that whoever got it from loadedMessageCatalog keeps the catalog alive after it is
    // replaced or closed here.
    std::shared_ptr<const MessageCatalog> catalog;
};

// Callers serialise every call; the runtime has no lock of its own.
struct Registry
{
    // Holds at most one entry per domain, in no lasting order: closing one moves the last into its
    // place.
    std::vector<LoadedCatalog> catalogs;
    // Owned here: made by strdup, released with free. While it is null, a lookup without a domain
    // finds no catalog.
    char *defaultDomain = nullptr;
};

Registry registry;

// Names match byte for byte. The result points into the vector, so it must not be kept across a
// call that adds or removes an entry.
LoadedCatalog *findLoaded(const char *domain)
{
    for (LoadedCatalog &entry : registry.catalogs) {
        if (std::strcmp(entry.domain.c_str(), domain) == 0)
            return &entry;
    }
    return nullptr;
}

const MessageCatalog *catalogFor(const char *domain)
{
    if (!domain)
        domain = registry.defaultDomain;
    if (!domain)
        return nullptr;
    const LoadedCatalog *entry = findLoaded(domain);
    return entry ? entry->catalog.get() : nullptr;
}

// Loading a catalog for a name replaces the one held for it; one without
// strings changes nothing.
int registerLoaded(const char *domain, MessageCatalog::ReadStatus status,
                   std::shared_ptr<const MessageCatalog> catalog)
{
    // An Empty catalog counts as success, so a search for files ends there, yet lookups go on
    // using whatever the domain held before.
    switch (status) {
    case MessageCatalog::ReadStatus::Failed:
        return 0;
    case MessageCatalog::ReadStatus::Empty:
        return 1;
    case MessageCatalog::ReadStatus::Loaded:
        break;
    }
    if (LoadedCatalog *entry = findLoaded(domain))
        entry->catalog = std::move(catalog);
    else
        registry.catalogs.push_back(LoadedCatalog {domain, std::move(catalog)});
    return 1;
}

bool loadCandidate(const char *domain, const char *path)
{
    std::shared_ptr<const MessageCatalog> catalog;
    CatalogFileIdentity identity;
    const char *reason = nullptr;
    const MessageCatalog::ReadStatus status
        = MessageCatalog::readFile(path, &catalog, &identity, &reason);
    return registerLoaded(domain, status, std::move(catalog)) == 1;
}

// Plain ranges rather than isalpha, whose answer depends on the process's locale.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A codeset as the C library also looks for it: its ASCII letters in lower
// case and its digits, nothing else, after "iso" when no letter is left.
std::string normalizedCodeset(std::string_view codeset)
{
    std::string normalized;
    for (const char c : codeset) {
        if (isAsciiLetter(c))
            normalized += char(c | 0x20);
        else if (isAsciiDigit(c))
            normalized += c;
    }
    // "UTF-8" becomes "utf8" and "ISO-8859-1" becomes "iso88591"; "8859-1" leaves only digits and
    // so gets the prefix, becoming "iso88591" too.
    const bool letters = std::any_of(normalized.cbegin(), normalized.cend(), isAsciiLetter);
    return letters ? normalized : "iso" + normalized;
}

// The part of `name` that `mark` starts, up to the first of `stops`, taken
// off it; empty when `name` does not start with `mark`. No mark for the
// first part.
std::string_view takePart(std::string_view &name, char mark, const char *stops)
{
    if (mark) {
        if (!name.starts_with(mark))
            return std::string_view();
        name.remove_prefix(1);
    }
    // Without a stop character the search gives npos, which min turns into the whole rest; the
    // empty stop list of the last part relies on this.
    const std::size_t end = std::min(name.find_first_of(stops), name.size());
    const std::string_view part = name.substr(0, end);
    name.remove_prefix(end);
    return part;
}

// One language of "LANGUAGE", language[_territory][.codeset][@modifier], and
// then each name the C library falls back to from it, in its order: the
// parts left out in turn, the modifier kept longest, an empty part never
// written (fr_FR.UTF-8@euro, fr_FR.utf8@euro, fr_FR@euro, fr.UTF-8@euro,
// ..., fr@euro, fr_FR.UTF-8, ..., fr). True once `tryName` takes one.
template<typename TryName> bool tryLanguageNames(std::string_view name, TryName tryName)
{
    // The values set the order of the fallbacks: counting down drops the lowest bit first, so the
    // modifier, the highest, goes last.
    enum Part { NormalizedCodeset = 1, Codeset = 2, Territory = 4, Modifier = 8 };
    // The calls must follow the order of the parts in the name, as each one shortens it. A missing
    // part leaves the name untouched for the next: in "sr@latin" territory and codeset come out
    // empty, then the modifier is "latin".
    const std::string_view language = takePart(name, 0, "_.@");
    const std::string_view territory = takePart(name, '_', ".@");
    const std::string_view codeset = takePart(name, '.', "@");
    const std::string_view modifier = takePart(name, '@', "");
    const std::string normalized = codeset.empty() ? std::string() : normalizedCodeset(codeset);
    // A codeset already in normalized form, such as "utf8", does not get the second bit, or the
    // same name would be tried twice.
    const int parts = (territory.empty() ? 0 : Territory) | (codeset.empty() ? 0 : Codeset)
        | (normalized.empty() || normalized == codeset ? 0 : NormalizedCodeset)
        | (modifier.empty() ? 0 : Modifier);
    for (int chosen = Modifier | Territory | Codeset | NormalizedCodeset; chosen >= 0; --chosen) {
        // Skips combinations that need an absent part or would write two codesets. For "de_AT"
        // only Territory is set, so of 15 down to 0 just 4 and 0 pass: "de_AT", then "de".
        if ((chosen & ~parts) || (chosen & Codeset && chosen & NormalizedCodeset))
            continue;
        std::string candidate(language);
        if (chosen & Territory)
            candidate.append("_").append(territory);
        if (chosen & Codeset)
            candidate.append(".").append(codeset);
        if (chosen & NormalizedCodeset)
            candidate.append(".").append(normalized);
        if (chosen & Modifier)
            candidate.append("@").append(modifier);
        // An element such as "@euro" has no language; its last candidate is empty and would name a
        // path without a language directory.
        if (!candidate.empty() && tryName(candidate))
            return true;
    }
    return false;
}

} // namespace

namespace MoRuntime {

// Unlike in the lookups, a null domain does not stand for the default one here.
std::shared_ptr<const MessageCatalog> loadedMessageCatalog(const char *domain)
{
    const LoadedCatalog *entry = domain ? findLoaded(domain) : nullptr;
    return entry ? entry->catalog : nullptr;
}

std::string catalogFileBelow(const char *path, const char *language, std::size_t languageLength,
                             const char *domain)
{
    std::string file(path);
    file.append("/").append(language, languageLength).append("/LC_MESSAGES/");
    return file.append(domain).append(".mo");
}

} // namespace MoRuntime

extern "C" {

// "LANGUAGE" is read here, for applications that call this directly; the
// library's own catalogs name their language themselves.
int loadMessageCatalog(const char *domain, const char *path)
{
    if (!domain || !path)
        return 0;
    // The callers may be C code, which cannot handle an exception, so running out of memory is
    // reported as a failed load.
    try {
        // `path` is tried as a catalog file first; only when that fails is it taken as a directory
        // with languages below it.
        if (loadCandidate(domain, path))
            return 1;
        const char *languages = std::getenv("LANGUAGE");
        const auto loadBelow = [&](const std::string &language) {
            return loadCandidate(
                domain,
                MoRuntime::catalogFileBelow(path, language.data(), language.size(), domain)
                    .c_str());
        };
        for (const char *element = languages ? languages : ""; *element;) {
            const char *end = std::strchr(element, ':');
            const std::size_t length = end ? std::size_t(end - element) : std::strlen(element);
            if (length > 0 && tryLanguageNames(std::string_view(element, length), loadBelow))
                return 1;
            // Steps over the colon, or onto the final NUL, which ends the loop. For "fr_FR::de"
            // the steps are 6, 1 and 2, the empty element being passed without a try.
            element += end ? length + 1 : length;
        }
    } catch (const std::bad_alloc &) { }
    return 0;
}

int loadMessageCatalogFile(const char *domain, FILE *stream)
{
    if (!domain || !stream)
        return 0;
    try {
        const char *reason = nullptr;
        std::unique_ptr<CatalogBytes> bytes = CatalogBytes::readStream(stream, &reason);
        if (!bytes)
            return 0;
        std::shared_ptr<const MessageCatalog> catalog;
        const MessageCatalog::ReadStatus status
            = MessageCatalog::read(std::move(bytes), &catalog, &reason);
        return registerLoaded(domain, status, std::move(catalog));
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void closeLoadedMessageCatalog(const char *domain)
{
    if (!domain)
        return;
    // The last entry fills the gap, so nothing else shifts. If the closed entry is itself the
    // last, it is moved onto itself and then dropped.
    if (LoadedCatalog *entry = findLoaded(domain)) {
        *entry = std::move(registry.catalogs.back());
        registry.catalogs.pop_back();
    }
}

void closeAllLoadedMessageCatalogs(void)
{
    registry.catalogs.clear();
    // This also ends the life of the pointer that textdomain last returned.
    std::free(registry.defaultDomain);
    registry.defaultDomain = nullptr;
}

} // extern "C"

namespace MoRuntime {

std::intptr_t bindtextdomain(const char *domain, const char *path)
{
    return loadMessageCatalog(domain, path);
}

// Both arguments are ignored and the answer is null for every call.
char *bind_textdomain_codeset(const char *, const char *)
{
    return nullptr;
}

char *textdomain(const char *domain)
{
    // The copy comes before the free below, because `domain` may be the very pointer an earlier
    // call returned. A null domain or a failed copy leaves the default as it was.
    char *copy = domain ? strdup(domain) : nullptr;
    if (!copy)
        return nullptr;
    std::free(registry.defaultDomain);
    registry.defaultDomain = copy;
    // Still owned by the registry: callers must not free it, and it lasts until the next
    // successful call or until all catalogs are closed.
    return copy;
}

char *gettext(const char *msgid)
{
    return dgettext(nullptr, msgid);
}

char *dgettext(const char *domain, const char *msgid)
{
    if (!msgid)
        return nullptr;
    const MessageCatalog *catalog = catalogFor(domain);
    const char *translation
        = catalog ? catalog->getTranslatedStrPtr(msgid, std::strlen(msgid)) : nullptr;
    // The cast only fits the C signature; the text must not be written to, as it may be the
    // caller's own `msgid`.
    return const_cast<char *>(translation ? translation : msgid);
}

char *ngettext(const char *msgid, const char *msgidPlural, unsigned long n)
{
    return dngettext(nullptr, msgid, msgidPlural, n);
}

char *dngettext(const char *domain, const char *msgid, const char *msgidPlural, unsigned long n)
{
    // The choice without a translation knows only one and many: 1 takes `msgid`, while 0 and 2
    // take `msgidPlural`.
    const char *untranslated = n == 1 ? msgid : msgidPlural;
    const MessageCatalog *catalog = catalogFor(domain);
    // With one of the texts null, the text chosen for `n` is looked up as a plain message; if that
    // is the null one, the result is null.
    if (!catalog || !msgid || !msgidPlural)
        return dgettext(domain, untranslated);
    const char *translation = catalog->pluralTranslatedStrPtr(
        msgid, std::strlen(msgid), msgidPlural, std::strlen(msgidPlural), n);
    return const_cast<char *>(translation ? translation : untranslated);
}

} // namespace MoRuntime

#ifndef ZX6_LIBC_HAS_GETTEXT
extern "C" {

ZX6I18N_EXPORT char *bindtextdomain(const char *domain, const char *path)
{
    // Callers written for other runtimes read the result as a directory.
    return MoRuntime::bindtextdomain(domain, path) ? const_cast<char *>(path) : nullptr;
}

ZX6I18N_EXPORT char *bind_textdomain_codeset(const char *domain, const char *codeset)
{
    // The qualifier is needed here and in the functions below: without it the name would mean the
    // exported function itself, which would call itself without end.
    return MoRuntime::bind_textdomain_codeset(domain, codeset);
}

ZX6I18N_EXPORT char *textdomain(const char *domain)
{
    return MoRuntime::textdomain(domain);
}

ZX6I18N_EXPORT char *gettext(const char *msgid)
{
    return MoRuntime::gettext(msgid);
}

ZX6I18N_EXPORT char *dgettext(const char *domain, const char *msgid)
{
    return MoRuntime::dgettext(domain, msgid);
}

ZX6I18N_EXPORT char *ngettext(const char *msgid, const char *msgidPlural, unsigned long n)
{
    return MoRuntime::ngettext(msgid, msgidPlural, n);
}

ZX6I18N_EXPORT char *dngettext(const char *domain, const char *msgid, const char *msgidPlural,
                               unsigned long n)
{
    return MoRuntime::dngettext(domain, msgid, msgidPlural, n);
}

} // extern "C"
#endif
