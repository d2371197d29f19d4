// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// A shared library without the scripting entry point.
int zx6NoTranscriptEntryPoint()
{
    return 0;
}
