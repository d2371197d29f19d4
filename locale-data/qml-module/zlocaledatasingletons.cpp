// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocaledatasingletons_p.h"

#include "languagechangetracker_p.h"
#include "zcountryfactory.h"
#include "zcountrysubdivisionfactory.h"
#include "ztimezonewrapper.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>

namespace {

// The members that QML code uses, with the names of the meta-object.
QStringList memberNames(const QMetaObject &metaObject, bool properties)
{
    QStringList names;
    if (properties) {
        for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i)
            names.append(QString::fromLatin1(metaObject.property(i).name()));
    } else {
        for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i)
            names.append(QString::fromLatin1(metaObject.method(i).name()));
    }
    return names;
}

// Every member of the singleton, reached through a function that reads the
// language revision first: a binding that calls one depends on the language
// and is evaluated again when it changes. What the members give is the
// singleton's own.
template<typename Singleton> QJSValue createSingleton(QQmlEngine *, QJSEngine *engine)
{
    static const QString wrap = QStringLiteral(R"((function(native, tracker, methods, properties) {
        var wrapper = {};
        for (const name of methods)
            wrapper[name] = function() { tracker.revision; return native[name](...arguments); };
        for (const name of properties)
            Object.defineProperty(wrapper, name, {
                get: function() { tracker.revision; return native[name]; },
                enumerable: true
            });
        return Object.freeze(wrapper);
    }))");
    const QMetaObject &metaObject = Singleton::staticMetaObject;
    return engine->evaluate(wrap).call({
        engine->toScriptValue(Singleton(engine)),
        engine->newQObject(LanguageChangeTracker::of(engine)),
        engine->toScriptValue(memberNames(metaObject, false)),
        engine->toScriptValue(memberNames(metaObject, true)),
    });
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
