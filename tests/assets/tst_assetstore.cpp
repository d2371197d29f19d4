// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "assetstore_p.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests how AssetStore maps "assets:/" locations to files below a root folder, reads them and
// copies them out. initTestCase() builds a root with one German catalog, puts a file just outside
// it and makes the store that the location, read and copy tests share. QTest runs the slots in the
// order of their declaration, so rootFromEnvironment(), which changes the environment, puts the
// root variable back at its end.
const QString DeCatalog = QStringLiteral("assets:/share/locale/de/LC_MESSAGES/zx6asset.mo");

} // namespace

class tst_AssetStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rootFromEnvironment();
    void locations_data();
    void locations();
    void read();
    void copy();

private:
    // Removed with its content when the test object is destroyed; everything the tests write lies
    // below it.
    QTemporaryDir m_work;
    // Has no trailing slash: expected names are made by appending a path that begins with one.
    QString m_root;
    std::unique_ptr<AssetStore> m_store;
};

// The store's root lies inside the work folder, beside a file that no
// location may reach.
void tst_AssetStore::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_root = m_work.filePath(QStringLiteral("root"));
    // QFile::copy() makes no folders, so the path must exist before the catalog is copied.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/share/locale/de/LC_MESSAGES")));
    QVERIFY(QFile::copy(qEnvironmentVariable("ZX6_TEST_ASSETS")
                            + QStringLiteral("/share/locale/de/LC_MESSAGES/zx6asset.mo"),
                        m_root + QStringLiteral("/share/locale/de/LC_MESSAGES/zx6asset.mo")));
    QVERIFY(writeFile(m_work.filePath(QStringLiteral("outside.mo")), "outside"));

    qputenv("ZX6I18N_ASSET_ROOT", m_root.toLocal8Bit());
    m_store = AssetStore::fromEnvironment();
    QVERIFY(m_store);
}

void tst_AssetStore::rootFromEnvironment()
{
    const QByteArray root = qgetenv("ZX6I18N_ASSET_ROOT");
    // A variable that is set but empty counts as no root, the same as an unset one below.
    qputenv("ZX6I18N_ASSET_ROOT", "");
    QVERIFY(!AssetStore::fromEnvironment());
    qunsetenv("ZX6I18N_ASSET_ROOT");
    QVERIFY(!AssetStore::fromEnvironment());

    // A relative root is taken from the working folder of the moment.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_work.path()));
    qputenv("ZX6I18N_ASSET_ROOT", "root");
    const std::unique_ptr<AssetStore> relative = AssetStore::fromEnvironment();
    // The working folder is changed back before exists() is called: the lookup succeeds only if
    // the store fixed "root" to a full path when it was made.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(relative);
    QVERIFY(relative->exists(DeCatalog));

    qputenv("ZX6I18N_ASSET_ROOT", root);
}

void tst_AssetStore::locations_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("fileName");

    const QString catalog = QStringLiteral("/share/locale/de/LC_MESSAGES/zx6asset.mo");
    QTest::newRow("catalog") << DeCatalog << catalog;
    // No "fr" folder exists below the root, so the expected name follows from resolving the
    // segments as text: "fr/.." drops out and "de" remains.
    QTest::newRow("dot segments inside")
        << QStringLiteral("assets:/share/./locale/fr/../de/LC_MESSAGES/zx6asset.mo") << catalog;
    QTest::newRow("missing") << QStringLiteral("assets:/share/locale/fr/LC_MESSAGES/zx6asset.mo")
                             << QString();
    QTest::newRow("directory") << QStringLiteral("assets:/share/locale") << QString();
    QTest::newRow("root") << QStringLiteral("assets:/") << QString();
    QTest::newRow("no prefix") << QStringLiteral("share/locale/de/LC_MESSAGES/zx6asset.mo")
                               << QString();
    // The full path of a catalog that does exist is refused, since it lacks the "assets:/" prefix.
    QTest::newRow("file path") << m_root + catalog << QString();
    QTest::newRow("above the root") << QStringLiteral("assets:/../outside.mo") << QString();
    // "share/.." is back at the root and the second ".." leaves it. The file named there exists,
    // so the empty answer cannot come from a missing file.
    QTest::newRow("above the root, later")
        << QStringLiteral("assets:/share/../../outside.mo") << QString();
    QTest::newRow("absolute") << QStringLiteral("assets://") + m_work.filePath("outside.mo")
                              << QString();
}

void tst_AssetStore::locations()
{
    QFETCH(QString, location);
    QFETCH(QString, fileName);

    // A refused location expects an empty name; appending to m_root regardless would expect the
    // root folder itself.
    const QString expected = fileName.isEmpty() ? QString() : m_root + fileName;
    QCOMPARE(m_store->fileName(location), expected);
    QCOMPARE(m_store->exists(location), !fileName.isEmpty());
}

void tst_AssetStore::read()
{
    QByteArray buffer;
    QCOMPARE(m_store->read(DeCatalog, &buffer), AssetStore::ReadResult::Read);
    QCOMPARE(buffer, readFile(m_store->fileName(DeCatalog)));
    // An .mo file starts with the magic number 0x950412de, and either byte order is valid.
    QVERIFY(buffer.startsWith("\xde\x12\x04\x95") || buffer.startsWith("\x95\x04\x12\xde"));

    QCOMPARE(
        m_store->read(QStringLiteral("assets:/share/locale/ja/LC_MESSAGES/zx6asset.mo"), &buffer),
        AssetStore::ReadResult::NotOpened);
    QCOMPARE(m_store->read(QStringLiteral("assets:/share/locale"), &buffer),
             AssetStore::ReadResult::NotOpened);
    QCOMPARE(m_store->read(QStringLiteral("assets:/../outside.mo"), &buffer),
             AssetStore::ReadResult::NotOpened);
}

void tst_AssetStore::copy()
{
    const QString destination = m_work.filePath(QStringLiteral("copy.mo"));
    QString error;
    QVERIFY(m_store->copy(DeCatalog, destination, &error));
    QCOMPARE(readFile(destination), readFile(m_store->fileName(DeCatalog)));

    // An existing file is never overwritten.
    const QString outside = m_work.filePath(QStringLiteral("outside.mo"));
    QVERIFY(!m_store->copy(DeCatalog, outside, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(outside), QByteArray("outside"));

    // Cleared so that the check below proves this call set a message, not the failed copy before
    // it.
    error.clear();
    QVERIFY(!m_store->copy(QStringLiteral("assets:/../outside.mo"),
                           m_work.filePath(QStringLiteral("stolen.mo")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(m_work.filePath(QStringLiteral("stolen.mo"))));
}

QTEST_GUILESS_MAIN(tst_AssetStore)
#include "tst_assetstore.moc"
