// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSLATIONCONSTANTS_P_H
#define TRANSLATIONCONSTANTS_P_H

#include <QStringView>

// Fixed texts of message translation.
namespace TranslationConstants {

// The framework's own domain: the markup's patterns, key names and delimiters.
inline constexpr char ownDomain[] = "zi18n6";
// The language of the untranslated texts; a search for a translation ends there.
inline constexpr QStringView sourceLanguage = u"en_US";

// A translation's ordinary part and its scripted part are separated by this.
inline constexpr QStringView fence = u"|/|";
// An interpolation in a scripted part: $[call arguments...].
inline constexpr QStringView interpolationStart = u"$[";
inline constexpr QStringView interpolationEnd = u"]";
// %n in a scripted part is the n-th argument as text, ^n its value.
inline constexpr char16_t scriptPlaceholderMarker = u'%';
inline constexpr char16_t scriptValueMarker = u'^';
// Script files: locale/<language>/LC_SCRIPTS/<domain>/<domain>.js
inline constexpr QStringView scriptDirectory = u"LC_SCRIPTS";

} // namespace TranslationConstants

#endif
