// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocaledatalogging_p.h"

Q_LOGGING_CATEGORY(ZLOCALEDATA_LOG, "zx.i18n.localeData", QtInfoMsg)
