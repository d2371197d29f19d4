/*
 * Defines the log category of the markup warnings; debug output is off by default.
 */
#include "zuitlogging_p.h"

Q_LOGGING_CATEGORY(ZUIT_LOG, "zx.i18n.zuit", QtInfoMsg)
