// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Each public class is reached as Qt's are: by its name alone, and under
// its library's folder. A forwarding header that goes missing breaks the
// build here.

#include <ZCatalog>
#include <ZCountry>
#include <ZCountrySubdivision>
#include <ZLocalizedContext>
#include <ZLocalizedString>
#include <ZLocalizedTranslator>
#include <ZTimeZone>
#include <ZTranscript>
#include <ZuitSetup>

#include <ZX6I18n/ZLocalizedString>
#include <ZX6I18nLocaleData/ZCountry>

static_assert(sizeof(ZCatalog) && sizeof(ZCountry) && sizeof(ZCountrySubdivision)
              && sizeof(ZLocalizedContext) && sizeof(ZLocalizedString)
              && sizeof(ZLocalizedTranslator) && sizeof(ZTranscript) && sizeof(ZuitSetup));
static_assert(sizeof(&ZTimeZone::country) > 0);
