// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZMESSAGECATALOG_H
#define ZMESSAGECATALOG_H

#include <ZX6I18n/zx6i18n_export.h>

#include <stdio.h>

/*!
    \file zmessagecatalog.h
    \brief The C functions of the library's own gettext runtime.

    The runtime holds one loaded MO catalog per translation domain. These
    functions load and unload them for applications that use the runtime
    directly; messages made with ZLocalizedString and ZCatalog need none of
    them. Calls are not synchronised; callers serialise them.
*/
#ifdef __cplusplus
extern "C" {
#endif

/*! Loads the catalog of \a domain from the MO file \a path, or else from
    `path/L/LC_MESSAGES/<domain>.mo` for each language L of "LANGUAGE" and,
    after each, the names that the C library falls back to from it (from
    `fr_FR.UTF-8@euro` through `fr_FR@euro`, `fr@euro` and `fr_FR` to `fr`).
    Returns 1 on success, 0 on failure (the earlier catalog stays). */
ZX6I18N_EXPORT int loadMessageCatalog(const char *domain, const char *path);

/*! Loads the catalog of \a domain from an MO file read from \a stream,
    which stays open and belongs to the caller. Returns 1 on success, 0 on
    failure. */
ZX6I18N_EXPORT int loadMessageCatalogFile(const char *domain, FILE *stream);

/*! Unloads the catalog of \a domain, if any. */
ZX6I18N_EXPORT void closeLoadedMessageCatalog(const char *domain);
/*! Unloads the catalogs of every domain. */
ZX6I18N_EXPORT void closeAllLoadedMessageCatalogs(void);

#ifdef __cplusplus
}
#endif

#endif
