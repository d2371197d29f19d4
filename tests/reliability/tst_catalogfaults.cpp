// Catalog files that change under a running application: removed, replaced
// or damaged between locating and binding, or after they were read; and
// "LANGUAGE" changed by the application between lookups.
#include <zcatalog.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString GermanHello = u"Hallo Welt"_s;
const QString FrenchHello = u"Bonjour le monde"_s;

QString compiled(const char *language, const char *domain)
{
    return u"%1/%2/LC_MESSAGES/%3.mo"_s.arg(qEnvironmentVariable("ZX6_TEST_LOCALE"),
                                            QLatin1String(language), QLatin1String(domain));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Written beside and renamed into place, as a package manager replaces files.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path + u".new"_s);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return std::rename(QFile::encodeName(file.fileName()), QFile::encodeName(path)) == 0;
}

QByteArray languageEnv()
{
    const char *value = std::getenv("LANGUAGE");
    return value ? QByteArray(value) : QByteArray();
}

using Breakage = std::function<bool(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Breakage)

class tst_CatalogFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void brokenBeforeBinding_data();
    void brokenBeforeBinding();
    void brokenAfterReading_data();
    void brokenAfterReading();
    void replacedBeforeBinding();
    void languageChangedBetweenLookups();

private:
    void addBreakages();
    // German and French catalogs of a domain of their own, in a folder of
    // their own; returns the German file's path.
    QString makeCatalogs();

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_domain;
    int m_domains = 0;
};

void tst_CatalogFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_domain = "zx6fault" + QByteArray::number(++m_domains);
}

QString tst_CatalogFaults::makeCatalogs()
{
    for (const char *language : {"de", "fr"}) {
        const QString path = u"%1/%2/LC_MESSAGES/%3.mo"_s.arg(
            m_dir->path(), QLatin1String(language), QLatin1String(m_domain));
        QDir().mkpath(QFileInfo(path).path());
        if (!QFile::copy(compiled(language, "zx6relapp"), path))
            return {};
    }
    ZCatalog::addDomainLocaleDir(m_domain, m_dir->path());
    return u"%1/de/LC_MESSAGES/%2.mo"_s.arg(m_dir->path(), QLatin1String(m_domain));
}

void tst_CatalogFaults::addBreakages()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::newRow("removed") << Breakage([](const QString &path) { return QFile::remove(path); });
    QTest::newRow("cut short") << Breakage([](const QString &path) {
        const QByteArray bytes = readFile(path);
        return replaceFile(path, bytes.left(bytes.size() / 2));
    });
    QTest::newRow("unknown revision") << Breakage([](const QString &path) {
        QByteArray bytes = readFile(path);
        bytes[6] = 2; // major revision 2
        return replaceFile(path, bytes);
    });
    QTest::newRow("a directory") << Breakage(
        [](const QString &path) { return QFile::remove(path) && QDir().mkpath(path); });
}

void tst_CatalogFaults::brokenBeforeBinding_data()
{
    addBreakages();
}

// Never read: the German catalog has nothing to answer with, and it must not
// answer with the French one that the runtime holds for the domain.
void tst_CatalogFaults::brokenBeforeBinding()
{
    QFETCH(Breakage, breakage);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QVERIFY(breakage(germanPath));

    QCOMPARE(french.translate("Hello World"), FrenchHello);
    QVERIFY(german.translate("Hello World").isNull());
    QVERIFY(german.translate("menu", "Open").isNull());
    QVERIFY(german.translate("%1 file", "%1 files", 2).isNull());
    QCOMPARE(french.translate("menu", "Open"), u"Ouvrir"_s);
}

void tst_CatalogFaults::brokenAfterReading_data()
{
    addBreakages();
}

// Read once: a file that no longer loads keeps what was read from it.
void tst_CatalogFaults::brokenAfterReading()
{
    QFETCH(Breakage, breakage);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);
    QCOMPARE(french.translate("Hello World"), FrenchHello);

    QVERIFY(breakage(germanPath));
    // Past the interval in which a file read before is not looked at again.
    QTest::qSleep(1100);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(german.translate("Hello World"), GermanHello);
        QCOMPARE(german.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);
        QCOMPARE(french.translate("Hello World"), FrenchHello);
    }
}

// Replaced by a good catalog of another language before the first lookup.
void tst_CatalogFaults::replacedBeforeBinding()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    QVERIFY(replaceFile(germanPath, readFile(compiled("ru", "zx6relapp"))));
    QCOMPARE(german.translate("Hello World"), u"Привет, мир"_s);
    QCOMPARE(german.translate("%1 file", "%1 files", 5), u"%1 файлов"_s);
}

// The application's own value is neither used by the lookups nor lost.
void tst_CatalogFaults::languageChangedBetweenLookups()
{
    ZLocalizedString::addDomainLocaleDir("zx6relapp", qEnvironmentVariable("ZX6_TEST_LOCALE"));
    const ZLocalizedString hello = zi18nd("zx6relapp", "Hello World");
    const ZCatalog russian("zx6relapp", u"ru"_s);
    for (const QByteArray &value : {QByteArray("fr"), QByteArray("ru:de"), QByteArray(),
                                    QByteArray("de:").repeated(40) + "fr"}) {
        if (value.isNull())
            qunsetenv("LANGUAGE");
        else
            qputenv("LANGUAGE", value);
        QCOMPARE(hello.toString(QStringList {u"de"_s}), GermanHello);
        QCOMPARE(languageEnv(), value);
        QCOMPARE(russian.translate("Hello World"), u"Привет, мир"_s);
        QCOMPARE(hello.toString(QStringList {u"fr"_s}), FrenchHello);
        QCOMPARE(languageEnv(), value);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tst_CatalogFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogfaults.moc"
