// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "transcriptlogging.h"

Q_LOGGING_CATEGORY(ZX6_TRANSCRIPT_LOG, "zx.i18n.transcript", QtWarningMsg)
