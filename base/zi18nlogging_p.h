// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZI18NLOGGING_P_H
#define ZI18NLOGGING_P_H

#include <QLoggingCategory>

// "zx.i18n": messages, catalogs, the QML context and Qt translations.
Q_DECLARE_LOGGING_CATEGORY(ZI18N_LOG)
// "zx.i18n.lookup": why a message is or is not translated (debug, off by
// default); a catalog file that exists but does not load (warning).
Q_DECLARE_LOGGING_CATEGORY(ZI18N_LOOKUP_LOG)

#endif
