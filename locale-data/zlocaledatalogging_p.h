// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALEDATALOGGING_P_H
#define ZLOCALEDATALOGGING_P_H

#include <QLoggingCategory>

// "zx.i18n.localeData": ISO caches, countries, subdivisions and time zones.
Q_DECLARE_LOGGING_CATEGORY(ZLOCALEDATA_LOG)

#endif
