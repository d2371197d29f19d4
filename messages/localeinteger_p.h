// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOCALEINTEGER_P_H
#define LOCALEINTEGER_P_H

#include <QString>

// The default locale's form of an integer in base 10, as QLocale::toString
// gives it, without asking the locale for its symbols on every call.
QString formatLocaleInteger(quint64 magnitude, bool negative);

#endif
