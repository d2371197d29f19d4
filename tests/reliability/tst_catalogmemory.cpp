// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// What threads keep once they let go: the memory of the texts they handed
// out and read.
#include "mofile.h"
#include "testfiles.h"
#include "threadrun.h"
#include "zcatalog.h"
#include "zlocalizedstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1 << 20;

// Bytes the heap has handed out and not taken back, whichever allocator
// serves them (the sanitizer's does not count what it holds back).
qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

} // namespace

class tst_CatalogMemory : public QObject
{
    Q_OBJECT

private slots:
    void largeTranslationsLetGo();
    void longMarkupLetsGo_data();
    void longMarkupLetsGo();
};

// Eight threads look up one long translation once each, drop it and their
// catalog: what they keep for their next lookups is small.
void tst_CatalogMemory::largeTranslationsLetGo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"de/LC_MESSAGES/zx6large.mo"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray large(4 * MiB, 'x');
    QVERIFY(writeCatalog(
        path,
        {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Large", large}, {"Short", "Kurz"}},
        3));
    ZCatalog::addDomainLocaleDir("zx6large", dir.path());

    const qint64 before = heapInUse();
    std::atomic<int> done = 0;
    ThreadRun run(8, [&](ThreadRun::Worker &worker) {
        {
            const ZCatalog catalog("zx6large", u"de"_s);
            worker.compare(catalog.translate("Short"), u"Kurz"_s, "short");
            if (catalog.translate("Large").size() != large.size())
                worker.fail(u"the long translation is cut"_s);
        }
        ++done;
        while (!worker.stopping())
            QThread::msleep(1);
    });
    while (done.load() < 8)
        QThread::msleep(1);
    const qint64 kept = heapInUse() - before;
    run.stop();
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QVERIFY2(kept < MiB, qPrintable(u"%1 KiB kept"_s.arg(kept / 1024)));
}

// Messages that only the XML reader reads (a comment in each): one with
// many attributes, one with a long text. The thread keeps no reader behind
// that holds what they took.
void tst_CatalogMemory::longMarkupLetsGo_data()
{
    QTest::addColumn<QByteArray>("message");
    QByteArray attributes;
    for (int i = 0; i < 20000; ++i)
        attributes += " a" + QByteArray::number(i) + "='v'";
    QTest::newRow("attributes") << "<!-- many --><emphasis" + attributes + ">x</emphasis>";
    QTest::newRow("text") << "<!-- long --><emphasis>" + QByteArray(MiB, 'x') + "</emphasis>";
}

void tst_CatalogMemory::longMarkupLetsGo()
{
    QFETCH(QByteArray, message);
    const auto render = [](const QByteArray &text) {
        return zxi18nd("zx6memory", text.constData()).toString(Zuit::VisualFormat::PlainText);
    };
    // The thread's spare reader, made before the figure is taken.
    QCOMPARE(render("<!-- short --><emphasis>x</emphasis>"), u"*x*"_s);

    const qint64 before = heapInUse();
    QVERIFY(render(message).contains(u'x'));
    const qint64 kept = heapInUse() - before;
    QVERIFY2(kept < MiB / 2, qPrintable(u"%1 KiB kept"_s.arg(kept / 1024)));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tst_CatalogMemory test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogmemory.moc"
