#ifndef ZMESSAGECATALOG_H
#define ZMESSAGECATALOG_H

#include <zx6i18n_export.h>

#include <stdio.h>

// The library's own gettext runtime: one loaded MO catalog per translation
// domain. Calls are not synchronised; callers serialise them.
#ifdef __cplusplus
extern "C" {
#endif

// Loads the catalog of `domain` from the MO file `path`, or else from
// `path`/L/LC_MESSAGES/`domain`.mo for each language L of "LANGUAGE".
// Returns 1 on success, 0 on failure (the earlier catalog stays).
ZX6I18N_EXPORT int loadMessageCatalog(const char *domain, const char *path);

// Loads the catalog of `domain` from an MO file read from `stream`, which
// stays open and belongs to the caller. Returns 1 on success, 0 on failure.
ZX6I18N_EXPORT int loadMessageCatalogFile(const char *domain, FILE *stream);

ZX6I18N_EXPORT void closeLoadedMessageCatalog(const char *domain);
ZX6I18N_EXPORT void closeAllLoadedMessageCatalogs(void);

#ifdef __cplusplus
}
#endif

#endif
