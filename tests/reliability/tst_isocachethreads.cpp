// The first use of the ISO data from many threads at once. The caches are
// loaded once per process, so each round is a fresh forked child whose
// threads all make their first call together.
#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ThreadCount = 8;
constexpr int Rounds = 30;

std::atomic<int> rebuilds {0};

void countRebuilds(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith("Rebuilding ISO 3166-"_L1))
        ++rebuilds;
}

bool lookUp(bool subdivisions)
{
    if (subdivisions)
        return ZCountrySubdivision::fromCode(u"GB-KEN").parent().code() == u"GB-ENG"_s;
    return ZCountry::fromAlpha2(u"DE").alpha3() == u"DEU"_s;
}

// Exit status 0: every thread found its answer and the cache was built at
// most `allowedBuilds` times. Runs in the child only.
int lookUpFromManyThreads(bool subdivisions, int allowedBuilds)
{
    QLoggingCategory::setFilterRules(u"zx.i18n.localeData.debug=true"_s);
    qInstallMessageHandler(countRebuilds);
    std::atomic<int> waiting {ThreadCount};
    std::atomic<int> failures {0};
    std::vector<std::thread> threads;
    for (int i = 0; i < ThreadCount; ++i) {
        threads.emplace_back([&] {
            --waiting;
            while (waiting.load() > 0) { }
            failures += !lookUp(subdivisions);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return failures.load() != 0 ? 1 : rebuilds.load() > allowedBuilds ? 2 : 0;
}

int runChild(bool subdivisions, int allowedBuilds)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(lookUpFromManyThreads(subdivisions, allowedBuilds));
    int status = -1;
    waitpid(child, &status, 0);
    return status;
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
    QTest::addColumn<bool>("subdivisions");
    QTest::addColumn<bool>("warm");
    QTest::newRow("countries, no cache yet") << false << false;
    QTest::newRow("countries, cache built") << false << true;
    QTest::newRow("subdivisions, no cache yet") << true << false;
    QTest::newRow("subdivisions, cache built") << true << true;
}

void tst_IsoCacheThreads::firstUseFromManyThreads()
{
    QFETCH(bool, subdivisions);
    QFETCH(bool, warm);
    const QString cacheDirectory
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    for (int round = 0; round < Rounds; ++round) {
        if (!warm || round == 0)
            QVERIFY(QDir(cacheDirectory).removeRecursively());
        const int status = runChild(subdivisions, warm && round > 0 ? 0 : 1);
        QVERIFY2(WIFEXITED(status), qPrintable(u"round %1: killed by signal %2"_s.arg(round).arg(
                                        WIFSIGNALED(status) ? WTERMSIG(status) : 0)));
        QVERIFY2(WEXITSTATUS(status) != 1, qPrintable(u"round %1: a wrong answer"_s.arg(round)));
        QVERIFY2(WEXITSTATUS(status) != 2, qPrintable(u"round %1: built more often than needed"_s.arg(round)));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
}

QTEST_GUILESS_MAIN(tst_IsoCacheThreads)
#include "tst_isocachethreads.moc"
