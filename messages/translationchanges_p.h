// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSLATIONCHANGES_P_H
#define TRANSLATIONCHANGES_P_H

#include <QtGlobal>

// Lets the Qt glue tell the application that translations changed when the
// languages, the application domain or a domain's catalog folder change.
namespace TranslationChanges {

using Listener = void (*)();

// `listener` is called, from the thread that made the change, after each
// change; null stops the calls.
void setListener(Listener listener);
// Called by the state's setters once they have released the state's lock.
void notify();

} // namespace TranslationChanges

#endif
