// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitlogging_p.h"

Q_LOGGING_CATEGORY(ZUIT_LOG, "zx.i18n.zuit", QtInfoMsg)
