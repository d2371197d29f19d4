// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zi18nlogging_p.h"

Q_LOGGING_CATEGORY(ZI18N_LOG, "zx.i18n", QtInfoMsg)
Q_LOGGING_CATEGORY(ZI18N_LOOKUP_LOG, "zx.i18n.lookup", QtWarningMsg)
