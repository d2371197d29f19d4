// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITLOGGING_P_H
#define ZUITLOGGING_P_H

#include <QLoggingCategory>

// "zx.i18n.zuit": markup rendering and per-domain markup setup.
Q_DECLARE_LOGGING_CATEGORY(ZUIT_LOG)

#endif
