#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const char *orNull(const QByteArray &text)
{
    return text.isNull() ? nullptr : text.constData();
}

} // namespace

class tst_ZLocalizedTranslator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installed_data();
    void installed();
    void monitoring();
    void baseAnswersOtherwise_data();
    void baseAnswersOtherwise();

private:
    QTranslator m_qtCatalog; // installed first, so consulted after the bridge
    ZLocalizedTranslator m_bridge;
};

void tst_ZLocalizedTranslator::initTestCase()
{
    ZLocalizedString::addDomainLocaleDir("qtgluetest", QStringLiteral(ZX6_LOCALE_DIR));
    ZLocalizedString::setLanguages({u"de"_s});

    QVERIFY(m_qtCatalog.load(QStringLiteral(ZX6_QT_CATALOGS "/qtgluefallback_de.qm")));
    QVERIFY(QCoreApplication::installTranslator(&m_qtCatalog));
    m_bridge.setTranslationDomain(u"qtgluetest"_s);
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    // Installed although reported as failed: the bridge has no Qt catalog of its own, so
    // QTranslator::isEmpty() is true.
    QCoreApplication::installTranslator(&m_bridge);
}

// Through QCoreApplication::translate, with a Qt catalog installed behind the bridge.
void tst_ZLocalizedTranslator::installed_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("disambiguation");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare text") << "MainWindow"_ba
                               << "Hello"_ba << QByteArray() << -1 << u"Hallo"_s;
    QTest::newRow("empty disambiguation") << "MainWindow"_ba
                                          << "Hello"_ba
                                          << ""_ba << -1 << u"Hallo"_s;
    QTest::newRow("disambiguation as gettext context") << "MainWindow"_ba
                                                       << "Hello"_ba
                                                       << "greeting"_ba << -1 << u"Grüß dich"_s;
    QTest::newRow("count ignored") << "MainWindow"_ba
                                   << "Hello"_ba << QByteArray() << 5 << u"Hallo"_s;
    QTest::newRow("count ignored with disambiguation") << "MainWindow"_ba
                                                       << "Hello"_ba
                                                       << "greeting"_ba << 1 << u"Grüß dich"_s;
    QTest::newRow("Qt still replaces %n")
        << "MainWindow"_ba
        << "%n file(s)"_ba << QByteArray() << 3 << u"3 Datei(en)"_s;
    // The source text is an answer: the Qt catalog's "Tschüss (Qt)" is never reached.
    QTest::newRow("untranslated text ends the search")
        << "MainWindow"_ba
        << "Goodbye"_ba << QByteArray() << -1 << u"Goodbye"_s;
    QTest::newRow("unserved context falls through")
        << "QProgressDialog"_ba
        << "Cancel"_ba << QByteArray() << -1 << u"Abbruch"_s;
}

void tst_ZLocalizedTranslator::installed()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, disambiguation);
    QFETCH(int, n);
    QFETCH(QString, expected);

    QCOMPARE(QCoreApplication::translate(context, source, orNull(disambiguation), n), expected);
}

void tst_ZLocalizedTranslator::monitoring()
{
    m_bridge.removeContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Hello"), u"Hallo (Qt)"_s);
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Hello"), u"Hallo"_s);
    m_bridge.removeContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Hello"), u"Hallo (Qt)"_s);
    m_bridge.addContextToMonitor(u"MainWindow"_s);
}

// Outside its domain and contexts the bridge gives exactly what QTranslator
// gives for its own loaded catalog (or for none).
void tst_ZLocalizedTranslator::baseAnswersOtherwise_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QStringList>("contexts");
    QTest::addColumn<QString>("expected");

    const QStringList mainWindow {u"MainWindow"_s};
    QTest::newRow("no domain") << true << QString() << mainWindow << u"Hallo (Qt)"_s;
    QTest::newRow("no domain, nothing loaded") << false << QString() << mainWindow << QString();
    QTest::newRow("context not monitored")
        << true << u"qtgluetest"_s << QStringList {u"Other"_s} << u"Hallo (Qt)"_s;
    QTest::newRow("context not monitored, nothing loaded")
        << false << u"qtgluetest"_s << QStringList() << QString();
    QTest::newRow("served") << true << u"qtgluetest"_s << mainWindow << u"Hallo"_s;
}

void tst_ZLocalizedTranslator::baseAnswersOtherwise()
{
    QFETCH(bool, loaded);
    QFETCH(QString, domain);
    QFETCH(QStringList, contexts);
    QFETCH(QString, expected);

    ZLocalizedTranslator translator;
    if (loaded)
        QVERIFY(translator.load(QStringLiteral(ZX6_QT_CATALOGS "/qtgluefallback_de.qm")));
    translator.setTranslationDomain(domain);
    for (const QString &context : contexts)
        translator.addContextToMonitor(context);
    QCOMPARE(translator.translate("MainWindow", "Hello"), expected);
}

QTEST_GUILESS_MAIN(tst_ZLocalizedTranslator)
#include "tst_zlocalizedtranslator.moc"
