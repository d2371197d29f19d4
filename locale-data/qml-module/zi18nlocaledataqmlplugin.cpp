#include "zi18nlocaledataqmlplugin.h"

#include "zcountryfactory.h"
#include "zcountrysubdivisionfactory.h"
#include "ztimezonewrapper.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QCoreApplication>
#include <QQmlEngine>

namespace {

template<typename Singleton> QJSValue createSingleton(QQmlEngine *, QJSEngine *engine)
{
    return engine->toScriptValue(Singleton(engine));
}

} // namespace

void ZI18nLocaleDataQmlPlugin::registerTypes(const char *uri)
{
    qRegisterMetaType<ZCountry>();
    qRegisterMetaType<ZCountrySubdivision>();
    qRegisterMetaType<QList<ZCountry>>();
    qRegisterMetaType<QList<ZCountrySubdivision>>();

    // Type dumping must not instantiate the locale data.
    if (QCoreApplication::applicationName() == u"qmlplugindump")
        return;

    qmlRegisterSingletonType(uri, 1, 0, "Country", createSingleton<ZCountryFactory>);
    qmlRegisterSingletonType(uri, 1, 0, "CountrySubdivision",
                             createSingleton<ZCountrySubdivisionFactory>);
    qmlRegisterSingletonType(uri, 1, 0, "TimeZone", createSingleton<ZTimeZoneWrapper>);
}
