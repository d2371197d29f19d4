// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The first use of the ISO data from many threads at once. The caches are
// loaded once per process, so each round is a fresh child process (this
// program, started again) whose threads all make their first call together.
#include "logcapture.h"
#include "threadrun.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int ThreadCount = 8;
constexpr int Rounds = 20;
constexpr char ChildVariable[] = "ZX6_FIRST_USE_CHILD";

bool lookUp(const QByteArray &what)
{
    // The first fromName also learns the names of every installed language.
    if (what == "names")
        return ZCountry::fromName(u"Deutschland") == ZCountry::fromAlpha2(u"DE");
    if (what == "subdivisions")
        return ZCountrySubdivision::fromCode(u"GB-KEN").parent().code() == u"GB-ENG"_s;
    return ZCountry::fromAlpha2(u"DE").alpha3() == u"DEU"_s;
}

// Exit status 0: every thread found its answer and the cache was built at
// most `allowedBuilds` times. Runs in the child only.
int lookUpFromManyThreads(const QByteArray &what, int allowedBuilds)
{
    QLoggingCategory::setFilterRules(u"zx.i18n.localeData.debug=true"_s);
    const LogCapture log("zx.i18n.localeData", LogCapture::EveryType);
    const QStringList failures
        = ThreadRun(ThreadCount, [&](ThreadRun::Worker &worker) {
              if (!lookUp(what))
                  worker.fail(u"thread %1: a wrong answer"_s.arg(worker.index()));
          }).join();
    const QStringList debug = log.texts(QtDebugMsg);
    const auto rebuilds = std::count_if(debug.cbegin(), debug.cend(), [](const QString &message) {
        return message.startsWith("Rebuilding ISO 3166-"_L1);
    });
    return !failures.isEmpty() ? 1 : rebuilds > allowedBuilds ? 2 : 0;
}

// The child's exit status, or -1 when it did not exit normally.
int runChild(const QString &what, int allowedBuilds)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildVariable), u"%1 %2"_s.arg(what).arg(allowedBuilds));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

class tst_IsoCacheThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstUseFromManyThreads_data();
    void firstUseFromManyThreads();

private:
    QTemporaryDir m_home;
};

void tst_IsoCacheThreads::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

void tst_IsoCacheThreads::firstUseFromManyThreads_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("warm");
    QTest::addColumn<int>("rounds");
    QTest::newRow("countries, no cache yet") << u"countries"_s << false << Rounds;
    QTest::newRow("countries, cache built") << u"countries"_s << true << Rounds;
    QTest::newRow("subdivisions, no cache yet") << u"subdivisions"_s << false << Rounds;
    QTest::newRow("subdivisions, cache built") << u"subdivisions"_s << true << Rounds;
    QTest::newRow("names, cache built") << u"names"_s << true << 3;
}

void tst_IsoCacheThreads::firstUseFromManyThreads()
{
    QFETCH(QString, what);
    QFETCH(bool, warm);
    QFETCH(int, rounds);
    const QString cacheDirectory
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    for (int round = 0; round < rounds; ++round) {
        if (!warm || round == 0)
            QVERIFY(QDir(cacheDirectory).removeRecursively());
        const int status = runChild(what, warm && round > 0 ? 0 : 1);
        QVERIFY2(status != -1, qPrintable(u"round %1: the child crashed"_s.arg(round)));
        QVERIFY2(status != 1, qPrintable(u"round %1: a wrong answer"_s.arg(round)));
        QVERIFY2(status != 2, qPrintable(u"round %1: built more often than needed"_s.arg(round)));
        QCOMPARE(status, 0);
    }
}

// The child runs the lookups only; the parent runs the test.
int main(int argc, char **argv)
{
    const QList<QByteArray> child = qgetenv(ChildVariable).split(' ');
    if (child.size() == 2)
        return lookUpFromManyThreads(child.at(0), child.at(1).toInt());
    QCoreApplication app(argc, argv);
    tst_IsoCacheThreads test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_isocachethreads.moc"
