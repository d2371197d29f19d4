// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocaledatasingletons_p.h"

#include "zcountryfactory.h"
#include "zcountrysubdivisionfactory.h"
#include "ztimezonewrapper.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QJSEngine>

namespace {

template<typename Singleton> QJSValue createSingleton(QQmlEngine *, QJSEngine *engine)
{
    // The singleton is a small gadget passed by value: the script value holds its own copy, and
    // the temporary may go. The QQmlEngine parameter is there to match the signature of
    // LocaleDataSingleton::create.
    return engine->toScriptValue(Singleton(engine));
}

} // namespace

const std::array<LocaleDataSingleton, 3> &localeDataSingletons()
{
    // Built on the first call and shared by all later ones, so references to its entries stay
    // valid.
    static const std::array<LocaleDataSingleton, 3> singletons {{
        {"Country", &ZCountryFactory::staticMetaObject, "zcountryfactory.h",
         createSingleton<ZCountryFactory>},
        {"CountrySubdivision", &ZCountrySubdivisionFactory::staticMetaObject,
         "zcountrysubdivisionfactory.h", createSingleton<ZCountrySubdivisionFactory>},
        {"TimeZone", &ZTimeZoneWrapper::staticMetaObject, "ztimezonewrapper.h",
         createSingleton<ZTimeZoneWrapper>},
    }};
    return singletons;
}

void registerLocaleDataMetaTypes()
{
    // Registration lets QMetaType::fromName find these types, which the type writer relies on.
    qRegisterMetaType<ZCountry>();
    qRegisterMetaType<ZCountrySubdivision>();
    qRegisterMetaType<QList<ZCountry>>();
    qRegisterMetaType<QList<ZCountrySubdivision>>();
}
