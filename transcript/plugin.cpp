// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The entry point that the library looks up in zx6/ztranscript.
#include "scriptengine.h"

extern "C" Q_DECL_EXPORT ZTranscript *load_transcript()
{
    // Lives until the process ends, as the library expects; never destroyed,
    // so no exit path waits for a script.
    static ScriptEngine *const engine = new ScriptEngine;
    return engine;
}
