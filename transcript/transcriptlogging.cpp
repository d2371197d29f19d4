#include "transcriptlogging.h"

Q_LOGGING_CATEGORY(ZX6_TRANSCRIPT_LOG, "zx.i18n.transcript", QtWarningMsg)
