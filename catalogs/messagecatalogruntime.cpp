// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "messagecatalogruntime_p.h"

#include "messagecatalog_p.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Keeps a process-wide list of parsed catalogs by domain name and answers gettext-style lookups
// from it. The load functions read a file or stream into a catalog and register it, and the lookup
// functions choose a catalog by domain and fall back to the caller's own text when it has no
// translation. Lookups without a domain use the default one, which must be set first by
// textdomain. Lookups take no reference to the catalog, so loading or closing must not overlap
// with them.
struct LoadedCatalog
{
    std::string domain;
    std::shared_ptr<const MessageCatalog> catalog;
};

// Callers serialise every call; the runtime has no lock of its own.
struct Registry
{
    std::vector<LoadedCatalog> catalogs;
    // Owned here and allocated by strdup, so it is released with std::free; null until a default
    // is set.
    char *defaultDomain = nullptr;
};

Registry registry;

// The result points into the vector, so it is valid only until an entry is added or removed.
LoadedCatalog *findLoaded(const char *domain)
{
    for (LoadedCatalog &entry : registry.catalogs) {
        if (std::strcmp(entry.domain.c_str(), domain) == 0)
            return &entry;
    }
    return nullptr;
}

// Returns a borrowed pointer: replacing or closing the domain drops the registry's reference and
// may destroy the catalog.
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
    // Empty counts as success, so a file without strings ends the search in loadMessageCatalog and
    // leaves an earlier catalog for the domain in place.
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

} // namespace

namespace MoRuntime {

// The copied shared_ptr keeps the catalog alive after the registry replaces or closes it. A null
// domain gives null here, not the default domain's catalog.
std::shared_ptr<const MessageCatalog> loadedMessageCatalog(const char *domain)
{
    const LoadedCatalog *entry = domain ? findLoaded(domain) : nullptr;
    return entry ? entry->catalog : nullptr;
}

// The language comes with a length because it may be a slice of a longer list: "de:fr" with length
// 2 gives "<path>/de/LC_MESSAGES/<domain>.mo".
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
    // The path is first tried as a catalog file itself, then as a directory holding languages.
    // Running out of memory ends the search with 0, so that std::bad_alloc does not reach a C
    // caller.
    try {
        if (loadCandidate(domain, path))
            return 1;
        const char *languages = std::getenv("LANGUAGE");
        for (const char *element = languages ? languages : ""; *element;) {
            const char *end = std::strchr(element, ':');
            const std::size_t length = end ? std::size_t(end - element) : std::strlen(element);
            // Empty elements are skipped: in "de::fr" the second has length 0, and the step below
            // moves past its colon to "fr".
            if (length > 0
                && loadCandidate(
                    domain, MoRuntime::catalogFileBelow(path, element, length, domain).c_str()))
                return 1;
            // Without a further colon the step stops on the terminating NUL, which ends the loop,
            // rather than one past it.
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
    // The last entry fills the gap, which saves shifting the rest; order carries no meaning, as
    // registerLoaded keeps one entry per name.
    if (LoadedCatalog *entry = findLoaded(domain)) {
        *entry = std::move(registry.catalogs.back());
        registry.catalogs.pop_back();
    }
}

void closeAllLoadedMessageCatalogs(void)
{
    registry.catalogs.clear();
    std::free(registry.defaultDomain);
    // Reset so that later lookups don't read the freed name and a repeated call frees only null.
    registry.defaultDomain = nullptr;
}

} // extern "C"

namespace MoRuntime {

std::intptr_t bindtextdomain(const char *domain, const char *path)
{
    return loadMessageCatalog(domain, path);
}

// Ignores both arguments, so a requested codeset has no effect on the bytes that lookups return.
char *bind_textdomain_codeset(const char *, const char *)
{
    return nullptr;
}

char *textdomain(const char *domain)
{
    // Copied before the old name is freed, as the argument may be the pointer an earlier call
    // returned. A null argument or failed copy leaves the default unchanged.
    char *copy = domain ? strdup(domain) : nullptr;
    if (!copy)
        return nullptr;
    std::free(registry.defaultDomain);
    registry.defaultDomain = copy;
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
    // The result may be the caller's own msgid or memory of the catalog, so it must be neither
    // modified nor freed, despite the non-const type.
    return const_cast<char *>(translation ? translation : msgid);
}

char *ngettext(const char *msgid, const char *msgidPlural, unsigned long n)
{
    return dngettext(nullptr, msgid, msgidPlural, n);
}

char *dngettext(const char *domain, const char *msgid, const char *msgidPlural, unsigned long n)
{
    // The fallback follows the English rule: n of 1 takes msgid, while 0 or 5 takes msgidPlural.
    const char *untranslated = n == 1 ? msgid : msgidPlural;
    const MessageCatalog *catalog = catalogFor(domain);
    // With one text null, dgettext still looks up the one n selects, or returns null if that is
    // the missing one.
    if (!catalog || !msgid || !msgidPlural)
        return dgettext(domain, untranslated);
    const char *translation = catalog->pluralTranslatedStrPtr(
        msgid, std::strlen(msgid), msgidPlural, std::strlen(msgidPlural), n);
    return const_cast<char *>(translation ? translation : untranslated);
}

} // namespace MoRuntime

#ifndef ZX6_LIBC_HAS_GETTEXT
extern "C" {

// On success the result is the caller's own pointer, not a copy, so it lives only as long as that
// string.
ZX6I18N_EXPORT char *bindtextdomain(const char *domain, const char *path)
{
    // Callers written for other runtimes read the result as a directory.
    return MoRuntime::bindtextdomain(domain, path) ? const_cast<char *>(path) : nullptr;
}

ZX6I18N_EXPORT char *bind_textdomain_codeset(const char *domain, const char *codeset)
{
    return MoRuntime::bind_textdomain_codeset(domain, codeset);
}

// The MoRuntime qualifier matters in these wrappers: an unqualified call would find the exported
// function itself and recurse without end.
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
