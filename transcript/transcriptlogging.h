// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSCRIPTLOGGING_H
#define TRANSCRIPTLOGGING_H

#include <QLoggingCategory>

// Problems of the script files themselves, reported once when they load.
Q_DECLARE_LOGGING_CATEGORY(ZX6_TRANSCRIPT_LOG)

#endif
