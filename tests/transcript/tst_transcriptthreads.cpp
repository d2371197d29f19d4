// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "threadrun.h"

#include <zlocalizedstring.h>

#include <QTest>

#include <vector>

// Conversions of several threads share the one script engine; each gets the
// answer of its own call.
class tst_TranscriptThreads : public QObject
{
    Q_OBJECT

private slots:
    void conversionsOfManyThreads();
};

void tst_TranscriptThreads::conversionsOfManyThreads()
{
    // The library is set up before the run starts, so the workers find the catalogs, the domain
    // and the languages in place.
    ZLocalizedString::addDomainLocaleDir("tst_transcript", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_transcript");
    ZLocalizedString::setLanguages({QStringLiteral("de")});

    struct Case
    {
        ZLocalizedString message;
        // Passed to toString() in each call. The last case asks for "fr" while "de" is set above,
        // so an answer mixed up between threads shows as a wrong text.
        QStringList languages;
        QString expected;
    };
    const std::vector<Case> cases {
        {zi18n("Saved in %1").subs(QStringLiteral("die Datei")),
         {"de"},
         QStringLiteral("In der Datei gespeichert")},
        {zi18n("Saved in %1").subs(QStringLiteral("der Ordner")),
         {"de"},
         QStringLiteral("In dem Ordner gespeichert")},
        {zi18n("%1 files selected").subs(3), {"de"}, QStringLiteral("3 Dateien ausgewählt")},
        {zi18n("Contents of %1").subs(QStringLiteral("Anna")),
         {"fr"},
         QStringLiteral("Contenu d'Anna")},
    };
    constexpr int rounds = 100;
    // The index of a worker picks its case, so the count given here must not exceed cases.size().
    // The cases are captured by reference and have to outlive the run.
    ThreadRun run(int(cases.size()), [&](ThreadRun::Worker &worker) {
        const Case &c = cases[size_t(worker.index())];
        const QString what = QStringLiteral("case %1").arg(worker.index());
        for (int round = 0; round < rounds; ++round)
            worker.compare(c.message.toString(c.languages), c.expected, what);
    });
    // Mismatches are collected first and judged here, because a failing QVERIFY2 only returns from
    // the function it stands in.
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_TranscriptThreads)
#include "tst_transcriptthreads.moc"
