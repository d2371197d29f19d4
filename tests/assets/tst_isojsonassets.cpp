// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The iso-codes JSON shipped only in the asset store: no generic data
// location has it.
class tst_IsoJsonAssets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before fromAssetStore(), in the same process, so a lookup that failed here must not
    // keep the later one from finding the data.
    void withoutAssetStore();
    void fromAssetStore();

private:
    QTemporaryDir m_home;
};

void tst_IsoJsonAssets::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The environment is redirected before the first country lookup. The "no-data" folder is never
    // created, so neither the user's files nor the system's iso-codes can answer by accident.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home.filePath(u"no-data"_s)));
    qputenv("ZX6I18N_SYSTEM_DATA_DIR", QFile::encodeName(m_home.filePath(u"no-data"_s)));
    QStandardPaths::setTestModeEnabled(true);

    const QString json = m_home.filePath(u"assets/share/iso-codes/json/"_s);
    QVERIFY(QDir().mkpath(json));
    // The first file lists countries, the second their subdivisions; fromAssetStore() looks up
    // both kinds.
    for (const char *name : {"iso_3166-1.json", "iso_3166-2.json"}) {
        QVERIFY(QFile::copy(qEnvironmentVariable("ZX6_TEST_ISO_JSON") + QLatin1Char('/')
                                + QLatin1String(name),
                            json + QLatin1String(name)));
    }
}

void tst_IsoJsonAssets::withoutAssetStore()
{
    qunsetenv("ZX6I18N_ASSET_ROOT");
    // The expected warning must really appear: Qt Test fails the test when an ignored message is
    // never logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Unable to open iso_3166-1.json"_s));
    QVERIFY(!ZCountry::fromAlpha2("DE").isValid());
}

void tst_IsoJsonAssets::fromAssetStore()
{
    // The root is the folder above "share", not the JSON folder itself.
    qputenv("ZX6I18N_ASSET_ROOT", QFile::encodeName(m_home.filePath(u"assets"_s)));
    const ZCountry germany = ZCountry::fromAlpha2("DE");
    QVERIFY(germany.isValid());
    QCOMPARE(germany.alpha3(), u"DEU"_s);
    // Goes from the subdivision back to its country.
    QCOMPARE(ZCountrySubdivision::fromCode("DE-BY").country().alpha2(), u"DE"_s);
}

QTEST_GUILESS_MAIN(tst_IsoJsonAssets)
#include "tst_isojsonassets.moc"
