#include "zlocaledatalogging_p.h"

Q_LOGGING_CATEGORY(ZLOCALEDATA_LOG, "zx.i18n.localeData", QtInfoMsg)
