// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MESSAGECATALOGRUNTIME_P_H
#define MESSAGECATALOGRUNTIME_P_H

#include "zmessagecatalog.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class MessageCatalog;

// The gettext entry points of the runtime. They live in a namespace of their
// own: with C linkage they would clash with, and if exported take over, the
// C library's gettext of every other library in the process. A build for a
// C library without gettext also exports them under their C names.
namespace MoRuntime {

// Same as loadMessageCatalog; the pointer-sized result is its status.
std::intptr_t bindtextdomain(const char *domain, const char *path);
char *bind_textdomain_codeset(const char *domain, const char *codeset);
char *textdomain(const char *domain);
char *gettext(const char *msgid);
char *dgettext(const char *domain, const char *msgid);
char *ngettext(const char *msgid, const char *msgidPlural, unsigned long n);
char *dngettext(const char *domain, const char *msgid, const char *msgidPlural, unsigned long n);

// The catalog the runtime holds for `domain`, or null.
std::shared_ptr<const MessageCatalog> loadedMessageCatalog(const char *domain);

// "<path>/<language>/LC_MESSAGES/<domain>.mo": where a catalog location that
// is a directory holds the file of one language.
std::string catalogFileBelow(const char *path, const char *language, std::size_t languageLength,
                             const char *domain);

} // namespace MoRuntime

#endif
