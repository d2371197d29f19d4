// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "ztranscript.h"

// Out of line so that the interface's type information lives in the library
// and every plugin shares it.
ZTranscript::~ZTranscript() = default;
