// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The helpers that the other tests share. A capture that lost messages or a
// thread run that lost failures would let those tests pass on faults.
#include "logcapture.h"
#include "testfiles.h"
#include "threadrun.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Checks the shared log capture, thread run and file helpers by using each one for real and
// comparing what comes back with exact values. The log tests send messages through two categories,
// one name being a prefix of the other, and read them from captures installed as Qt's message
// handler. The thread tests have worker bodies report failures or spin until stopped, and check
// the results on the test's own thread. The file tests work in temporary folders of their own, so
// they share no state on disk.
Q_LOGGING_CATEGORY(helperLog, "zx.i18n.testhelpers", QtDebugMsg)
Q_LOGGING_CATEGORY(otherLog, "zx.i18n.testhelpers.other", QtDebugMsg)

// One of each kind of message, in both categories.
void logEveryKind()
{
    // The order matters: the data rows of captured() list their expected messages in this
    // sequence.
    qCDebug(helperLog, "debug");
    qCInfo(helperLog, "info");
    qCWarning(helperLog, "warning");
    qCCritical(helperLog, "critical");
    qCWarning(otherLog, "other warning");
    qCDebug(otherLog, "other debug");
}

} // namespace

// Lets the options travel in a QVariant, which is how Qt Test hands a data column's value to
// QFETCH.
Q_DECLARE_METATYPE(LogCapture::Options)

class tst_TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with captured() by the _data suffix and runs captured() once per row.
    void captured_data();
    void captured();
    void nestedCaptures();
    void passedOn();
    void capturedFromThreads();

    void failuresFromEveryThread();
    void compareNamesTheCheck();
    void manyFailuresBounded();
    void endedRunStopsAndJoins();

    void files();
    void replacedFile();
    void fileTimes();
};

void tst_TestHelpers::captured_data()
{
    QTest::addColumn<QByteArray>("category"); // null: every category
    QTest::addColumn<LogCapture::Options>("options");
    QTest::addColumn<QStringList>("expected"); // "type text", in order
    QTest::addColumn<QStringList>("warnings");

    const QByteArray helper = "zx.i18n.testhelpers";
    QTest::newRow("warnings of one category")
        << helper << LogCapture::Options() << QStringList {u"1 warning"_s}
        << QStringList {u"warning"_s};
    // The numbers are QtMsgType values, which do not follow severity: debug is 0, warning 1,
    // critical 2 and info 4.
    QTest::newRow("every type of one category")
        << helper << LogCapture::Options(LogCapture::EveryType)
        << QStringList {u"0 debug"_s, u"4 info"_s, u"1 warning"_s, u"2 critical"_s}
        << QStringList {u"warning"_s};
    QTest::newRow("warnings of every category")
        << QByteArray() << LogCapture::Options()
        << QStringList {u"1 warning"_s, u"1 other warning"_s}
        << QStringList {u"warning"_s, u"other warning"_s};
    // Names are compared whole, so "zx.i18n" takes nothing logged to "zx.i18n.testhelpers", even
    // with EveryType set.
    QTest::newRow("a category's prefix is another category")
        << QByteArray("zx.i18n") << LogCapture::Options(LogCapture::EveryType) << QStringList()
        << QStringList();
}

void tst_TestHelpers::captured()
{
    QFETCH(QByteArray, category);
    QFETCH(LogCapture::Options, options);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, warnings);

    // constData() of a null QByteArray is a pointer to an empty string, not a null pointer, so
    // null has to be passed explicitly to mean all categories. The capture keeps the pointer it is
    // given; `category` is declared before it and so outlives it.
    LogCapture log(category.isNull() ? nullptr : category.constData(), options);
    logEveryKind();
    QStringList captured;
    for (const LogCapture::Message &message : log.messages()) {
        QVERIFY(category.isNull() || message.category == category);
        captured.append(QString::number(message.type) + u' ' + message.text);
    }
    QCOMPARE(captured, expected);
    QCOMPARE(log.warnings(), warnings);

    log.clear();
    QCOMPARE(log.messages().size(), 0);
}

// The outer capture gets what the inner one does not take, and all again
// once the inner one ends.
void tst_TestHelpers::nestedCaptures()
{
    const LogCapture outer(nullptr);
    {
        const LogCapture inner("zx.i18n.testhelpers");
        logEveryKind();
        QCOMPARE(inner.warnings(), QStringList {u"warning"_s});
        // The inner capture hands on the helper's debug, info and critical messages too, but the
        // outer one has default options and keeps warnings only.
        QCOMPARE(outer.warnings(), QStringList {u"other warning"_s});
    }
    qCWarning(helperLog, "after");
    QCOMPARE(outer.warnings(), (QStringList {u"other warning"_s, u"after"_s}));
}

void tst_TestHelpers::passedOn()
{
    const LogCapture outer(nullptr);
    {
        const LogCapture inner("zx.i18n.testhelpers", LogCapture::PassOn);
        // With PassOn the inner capture records the message and still calls the outer one's
        // receive().
        qCWarning(helperLog, "seen by both");
        QCOMPARE(inner.warnings(), QStringList {u"seen by both"_s});
    }
    QCOMPARE(outer.warnings(), QStringList {u"seen by both"_s});
}

void tst_TestHelpers::capturedFromThreads()
{
    const LogCapture log("zx.i18n.testhelpers");
    // The run is a temporary, joined in the same statement, so all 8 × 100 messages are in before
    // the warnings are read.
    ThreadRun(8, [](ThreadRun::Worker &worker) {
        for (int i = 0; i < 100; ++i)
            qCWarning(helperLog, "%d", worker.index());
    }).join();
    const QStringList warnings = log.warnings();
    QCOMPARE(warnings.size(), 800);
    // Each thread logs its own index, so the counts show that no single thread lost messages to
    // another.
    for (int t = 0; t < 8; ++t)
        QCOMPARE(warnings.count(QString::number(t)), 100);
}

// Distinct failures from every thread, each once however often it happened.
void tst_TestHelpers::failuresFromEveryThread()
{
    ThreadRun run(6, [](ThreadRun::Worker &worker) {
        for (int i = 0; i < 50; ++i) {
            if (worker.index() % 2)
                worker.fail(u"odd thread %1"_s.arg(worker.index()));
        }
    });
    QStringList failures = run.join();
    // join() lists failures in the order first seen, which depends on scheduling. The 150 calls
    // from threads 1, 3 and 5 leave three entries.
    failures.sort();
    QCOMPARE(failures, (QStringList {u"odd thread 1"_s, u"odd thread 3"_s, u"odd thread 5"_s}));
}

void tst_TestHelpers::compareNamesTheCheck()
{
    std::atomic<int> equal = 0;
    ThreadRun run(1, [&](ThreadRun::Worker &worker) {
        // compare() returns true for a match and false otherwise, so `equal` grows by 1 here and
        // by 0 on the next line.
        equal += worker.compare(u"same"_s, u"same"_s, "kept");
        equal += worker.compare(u"Hallo"_s, u"Hello"_s, u"greeting");
    });
    QCOMPARE(run.join(), QStringList {u"greeting: \"Hallo\" instead of \"Hello\""_s});
    QCOMPARE(equal.load(), 1);
}

void tst_TestHelpers::manyFailuresBounded()
{
    ThreadRun run(1, [](ThreadRun::Worker &worker) {
        for (int i = 0; i < 60; ++i)
            worker.fail(QString::number(i));
    });
    const QStringList failures = run.join();
    // Of 60 distinct failures, "0" to "49" are listed and the other 10 only counted; the closing
    // summary line makes 51.
    QCOMPARE(failures.size(), 51);
    QCOMPARE(failures.first(), u"0"_s);
    QCOMPARE(failures.at(49), u"49"_s);
    QCOMPARE(failures.last(), u"and 10 more, not listed"_s);
}

// A run left without join(), as a failed check leaves it, ends the loops
// of its threads and waits for them.
void tst_TestHelpers::endedRunStopsAndJoins()
{
    // The counters are declared outside the block because the threads still write to them while
    // the run's destructor waits.
    std::atomic<int> running = 0;
    std::atomic<int> finished = 0;
    {
        ThreadRun run(4, [&](ThreadRun::Worker &worker) {
            ++running;
            while (!worker.stopping())
                std::this_thread::yield();
            ++finished;
        });
        // The constructor returns once the threads are ready, which may be before they have
        // entered the body, so the test waits for all four to count themselves.
        while (running.load() < 4)
            std::this_thread::yield();
        QCOMPARE(finished.load(), 0);
    }
    // The destructor sets the stop flag before joining; joining first would wait forever on these
    // loops.
    QCOMPARE(finished.load(), 4);
}

void tst_TestHelpers::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"a/b/file"_s);
    // The explicit length, 13 + 1 + 10 bytes, carries the data past the NUL, where a plain C
    // string would end.
    QVERIFY(writeFile(path, QByteArray("long contents\0with a NUL", 24)));
    QCOMPARE(readFile(path), QByteArray("long contents\0with a NUL", 24));
    // Written anew: nothing of the longer file is left.
    QVERIFY(writeFile(path, "short"));
    QCOMPARE(readFile(path), QByteArray("short"));
    QVERIFY(writeFile(path, {}));
    QCOMPARE(QFileInfo(path).size(), 0);

    QVERIFY(readFile(dir.filePath(u"missing"_s)).isEmpty());
    // "a/b/file" is a regular file, so no folder can be made there and opening the path fails.
    QVERIFY(!writeFile(dir.filePath(u"a/b/file/below a file"_s), "x"));

    const QString sparse = dir.filePath(u"c/sparse"_s);
    QVERIFY(writeSparseFile(sparse, 1 << 20));
    QCOMPARE(QFileInfo(sparse).size(), 1 << 20);
    // The range that resize() adds without writing reads back as zeros.
    QCOMPARE(readFile(sparse), QByteArray(1 << 20, '\0'));
}

void tst_TestHelpers::replacedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"catalog"_s);
    QVERIFY(writeFile(path, "old contents"));
    // A reader that has the old file open goes on reading it.
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QVERIFY(replaceFile(path, "new"));
    // The rename points the name at a new file, while the open reader keeps the old one. Nothing
    // was read before the replacement, so these bytes do not come from an earlier buffer.
    QCOMPARE(reader.readAll(), QByteArray("old contents"));
    QCOMPARE(readFile(path), QByteArray("new"));
    // No "catalog.new" is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {u"catalog"_s});
    // Below a file nothing can be written: the file stays as it was.
    QVERIFY(!replaceFile(path + u"/below"_s, "x"));
    QCOMPARE(readFile(path), QByteArray("new"));
}

void tst_TestHelpers::fileTimes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"file"_s);
    QVERIFY(writeFile(path, "contents"));
    // Three days back, so that the time set cannot be mistaken for that of the write just made.
    const QDateTime time = QDateTime::currentDateTime().addDays(-3);
    QVERIFY(setModificationTime(path, time));
    // Compared in whole seconds, as file systems differ in the fractions they keep.
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), time.toSecsSinceEpoch());
    // The helper opens the file for reading and writing, which does not truncate it.
    QCOMPARE(readFile(path), QByteArray("contents"));
}

QTEST_GUILESS_MAIN(tst_TestHelpers)
#include "tst_testhelpers.moc"
