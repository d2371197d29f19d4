// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <memory>

// The QML demo's world map page in a real window: a click on a place shows
// that place, in the language chosen.
class tst_MapPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void clickShowsThePlace_data();
    void clickShowsThePlace();
    void languageSwitchRetranslates();

private:
    QPoint pointOnMap(double latitude, double longitude) const;
    QString line(const char *name) const { return m_page->property(name).toString(); }

    // The engine's root context keeps a bare pointer to this object. Members are destroyed in
    // reverse order of declaration, so standing before m_engine keeps it alive for as long as the
    // engine may evaluate bindings.
    ZLocalizedContext m_context;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_page = nullptr;
};

void tst_MapPage::initTestCase()
{
    // Offscreen, without OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    ZLocalizedString::setApplicationDomain("zx6-qml-demo");
    ZLocalizedString::addDomainLocaleDir("zx6-qml-demo",
                                         qEnvironmentVariable("ZX6_DEMO_LOCALE_DIR"));
    m_engine.addImportPath(qEnvironmentVariable("ZX6_QML_IMPORT_DIR"));
    // The page's bindings look up names in this object, so it has to be in place before the
    // component is created below.
    m_engine.rootContext()->setContextObject(&m_context);

    // The map picture is passed as an initial property, so it is set before the page is complete.
    // A page that cannot be created gives a null pointer, and errorString() then tells why.
    QQmlComponent component(&m_engine, QUrl::fromLocalFile(qEnvironmentVariable("ZX6_MAP_PAGE")));
    QObject *created = component.createWithInitialProperties(
        {{QStringLiteral("source"), QUrl::fromLocalFile(qEnvironmentVariable("ZX6_MAP"))}});
    QVERIFY2(created, qPrintable(component.errorString()));
    m_page = qobject_cast<QQuickItem *>(created);
    QVERIFY(m_page);
    m_window = std::make_unique<QQuickWindow>();
    m_page->setParentItem(m_window->contentItem());
    // clickShowsThePlace divides 360 degrees by this same 720 for its tolerance; change both
    // together.
    m_page->setWidth(720);
    m_window->resize(720, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *map = m_page->findChild<QQuickItem *>(QStringLiteral("map"));
    QVERIFY(map);
    // pointOnMap works from the map item's width and height, so no click may be sent before the
    // picture has loaded.
    QTRY_COMPARE(map->property("status").toInt(), 1); // Image.Ready
}

void tst_MapPage::init()
{
    // Runs before each test function and each data row, so the German that
    // languageSwitchRetranslates leaves behind cannot reach another test.
    ZLocalizedString::setLanguages({QStringLiteral("en_US")});
}

// The window position of a place, as the map divides its picture.
QPoint tst_MapPage::pointOnMap(double latitude, double longitude) const
{
    const auto *map = m_page->findChild<QQuickItem *>(QStringLiteral("map"));
    // The picture spans longitudes -180 to 180 and latitudes 80 down to -60. With a map 720 wide,
    // Sydney's longitude 151.21 gives 331.21 / 360 * 720 = 662.42 from the left edge.
    const QPointF local((longitude + 180) / 360 * map->width(),
                        (80 - latitude) / 140 * map->height());
    return map->mapToScene(local).toPoint();
}

void tst_MapPage::clickShowsThePlace_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("subdivision");
    QTest::addColumn<QString>("zone");
    QTest::newRow("Sydney") << -33.87 << 151.21 << "Country: Australia (AU)"
                            << "Subdivision: New South Wales"
                            << "Time zone: Australia/Sydney";
    // The page is shared by the rows, so this one also shows that a click without an answer
    // replaces the lines of an earlier place.
    QTest::newRow("open sea") << 0.0 << -30.0 << "Country: none"
                              << "Subdivision: none"
                              << "Time zone: none";
}

void tst_MapPage::clickShowsThePlace()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, country);
    QFETCH(QString, subdivision);
    QFETCH(QString, zone);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, pointOnMap(latitude, longitude));
    // A click is a pixel of the picture: within a pixel's size of the place.
    const double degreesPerPixel = 360.0 / 720;
    // Only this check waits for the click to take effect; the ones after it rely on the page
    // having updated everything together. The limit is 360 / 720 = 0.5 degrees.
    QTRY_VERIFY(std::abs(m_page->property("latitude").toDouble() - latitude) < degreesPerPixel);
    QVERIFY(std::abs(m_page->property("longitude").toDouble() - longitude) < degreesPerPixel);
    QCOMPARE(line("countryLine"), country);
    QCOMPARE(line("subdivisionLine"), subdivision);
    QCOMPARE(line("timeZoneLine"), zone);
}

// The demo's own texts and the country names follow a language switch.
void tst_MapPage::languageSwitchRetranslates()
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, pointOnMap(48.14, 11.58));
    QTRY_COMPARE(line("timeZoneLine"), QStringLiteral("Time zone: Europe/Berlin"));
    QCOMPARE(line("countryLine"), QStringLiteral("Country: Germany (DE)"));
    // No second click follows, so the lines can only change because the bindings are evaluated
    // again for the place already chosen.
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    QTRY_COMPARE(line("countryLine"), QStringLiteral("Land: Deutschland (DE)"));
    QCOMPARE(line("subdivisionLine"), QStringLiteral("Region: Bayern"));
    QCOMPARE(line("timeZoneLine"), QStringLiteral("Zeitzone: Europe/Berlin"));
}

QTEST_MAIN(tst_MapPage)
#include "tst_mappage.moc"
