#ifndef MESSAGECATALOGRUNTIME_P_H
#define MESSAGECATALOGRUNTIME_P_H

#include "zmessagecatalog.h"

#include <cstdint>
#include <memory>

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

// The catalog the runtime holds for `domain`, or null. Lets the catalog layer
// keep a parsed file and hand it back without reading it again.
std::shared_ptr<const MessageCatalog> loadedMessageCatalog(const char *domain);
// Makes `catalog` the one held for `domain`, replacing the earlier one;
// false when out of memory.
bool registerMessageCatalog(const char *domain, std::shared_ptr<const MessageCatalog> catalog);

} // namespace MoRuntime

#endif
