// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Objects retired while other threads read them: kept while a section that
// may have read one is open, dropped once the last of them closes.
#include "readsection_p.h"
#include "threadrun.h"

#include <QTest>

#include <array>
#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>

class tst_ReadSection : public QObject
{
    Q_OBJECT

private slots:
    void droppedAtOnceWithoutReaders();
    void keptForSectionsOpenBefore_data();
    void keptForSectionsOpenBefore();
    void neverDroppedWhileRead();
};

namespace {

std::shared_ptr<const void> someObject()
{
    return std::make_shared<const int>(1);
}

// A thread that opens `depth` nested sections when told, and closes them
// one at a time, each when told.
class SectionThread
{
public:
    explicit SectionThread(int depth)
        : m_open(depth)
        , m_thread([this, depth] { open(depth); })
    { }
    ~SectionThread()
    {
        while (m_open > 0)
            closeOne();
        m_thread.join();
    }
    void waitUntilOpen() { m_opened.acquire(); }
    void closeOne()
    {
        m_close.release();
        m_closed.acquire();
        --m_open;
    }

private:
    void open(int depth)
    {
        if (depth == 0) {
            m_opened.release();
            return;
        }
        {
            const ReadSection reading;
            open(depth - 1);
            m_close.acquire();
        }
        m_closed.release();
    }

    std::binary_semaphore m_opened {0};
    std::binary_semaphore m_close {0};
    std::binary_semaphore m_closed {0};
    int m_open;
    std::thread m_thread;
};

} // namespace

void tst_ReadSection::droppedAtOnceWithoutReaders()
{
    std::shared_ptr<const void> object = someObject();
    const std::weak_ptr<const void> watched = object;
    ReadSection::retire(std::move(object));
    QVERIFY(watched.expired());
    // A section of this thread opened and closed before changes nothing.
    {
        const ReadSection reading;
    }
    object = someObject();
    const std::weak_ptr<const void> next = object;
    ReadSection::retire(std::move(object));
    QVERIFY(next.expired());
}

// A thread's nested sections count as one; a section opened after the
// retirement, on this thread or another, does not hold the object.
void tst_ReadSection::keptForSectionsOpenBefore_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readerAfter");
    QTest::newRow("one section") << 1 << false;
    QTest::newRow("nested sections") << 3 << false;
    QTest::newRow("a section opened after it") << 1 << true;
}

void tst_ReadSection::keptForSectionsOpenBefore()
{
    QFETCH(int, depth);
    QFETCH(bool, readerAfter);
    std::shared_ptr<const void> object = someObject();
    const std::weak_ptr<const void> watched = object;
    SectionThread before(depth);
    before.waitUntilOpen();
    ReadSection::retire(std::move(object));
    std::unique_ptr<SectionThread> after;
    if (readerAfter) {
        after = std::make_unique<SectionThread>(1);
        after->waitUntilOpen();
    }
    const ReadSection ownAfter;
    for (int open = depth; open > 0; --open) {
        QVERIFY2(!watched.expired(), qPrintable(QString::number(open)));
        before.closeOne();
    }
    QVERIFY(watched.expired());
}

// Readers check that what they read in a section was not dropped; the
// objects are slots that dropping marks, so that a fault shows without
// reading freed memory. All but the last published are dropped at the end.
void tst_ReadSection::neverDroppedWhileRead()
{
    constexpr int Objects = 2000;
    static std::array<std::atomic<bool>, Objects> dropped {};
    std::atomic<const std::atomic<bool> *> current {&dropped[0]};
    const auto publish = [](int index) {
        return std::shared_ptr<const void>(&dropped[index],
                                           [](std::atomic<bool> *slot) { slot->store(true); });
    };
    std::shared_ptr<const void> published = publish(0);

    ThreadRun run(8, [&](ThreadRun::Worker &worker) {
        while (!worker.stopping()) {
            const ReadSection reading;
            const std::atomic<bool> *slot = current.load(std::memory_order_acquire);
            for (int i = 0; i < 8; ++i) {
                if (slot->load(std::memory_order_relaxed)) {
                    worker.fail(QStringLiteral("read after it was dropped"));
                    return;
                }
            }
        }
    });
    for (int i = 1; i < Objects; ++i) {
        std::shared_ptr<const void> next = publish(i);
        current.store(&dropped[i], std::memory_order_release);
        ReadSection::retire(std::exchange(published, std::move(next)));
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    run.stop();
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    for (int i = 0; i + 1 < Objects; ++i)
        QVERIFY2(dropped[i].load(), qPrintable(QString::number(i)));
    QVERIFY(!dropped[Objects - 1].load());
}

QTEST_APPLESS_MAIN(tst_ReadSection)
#include "tst_readsection.moc"
