// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGENAME_P_H
#define LANGUAGENAME_P_H

#include <QStringView>

// A language is a name, never a path: false for one holding '/', '\\', NUL
// or that is a ".." component, so that no catalog, script or localized file
// outside the data folders is found through it. Each refused name is warned
// about once.
bool isLanguageName(QStringView language);

#endif
