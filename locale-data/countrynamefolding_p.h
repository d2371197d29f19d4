// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMEFOLDING_P_H
#define COUNTRYNAMEFOLDING_P_H

#include <zx6i18nlocaledata_export.h>

#include <QString>
#include <QStringView>

// How country names are compared: each UTF-16 unit on its own is dropped
// (punctuation, white space) or folded (case folded, a canonical
// decomposition cut to its first unit, so that accents go; Hangul syllables
// are kept whole). Since no unit depends on its neighbours, a name can be
// compared from either end without being normalised first.
namespace CountryNameFolding {

// No unit folds to this value: dropped units give it.
constexpr char32_t Dropped = 0x10000;

// The folded unit, or Dropped. Each unit is worked out once per process.
ZX6I18NLOCALEDATA_EXPORT char32_t fold(char16_t unit);

ZX6I18NLOCALEDATA_EXPORT QString normalize(QStringView text);

} // namespace CountryNameFolding

#endif
