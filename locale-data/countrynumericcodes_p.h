// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNUMERICCODES_P_H
#define COUNTRYNUMERICCODES_P_H

#include <QString>

// The ISO 3166-1 numeric codes, which the caches do not keep: read from the
// iso-codes JSON the first time a numeric code is asked for.
namespace CountryNumericCodes {

// The alpha-2 code of the country with the numeric code, or a null string.
QString alpha2For(int numeric);

} // namespace CountryNumericCodes

#endif
