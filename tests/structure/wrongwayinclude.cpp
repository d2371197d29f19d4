// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Built with the include folders of the catalog layer, which must not reach
// the messages layer above it.
#include "translationstate_p.h"
