// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zlocalizedstring.h>

#include <QTest>

#include <thread>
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
    ZLocalizedString::addDomainLocaleDir("tst_transcript", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_transcript");
    ZLocalizedString::setLanguages({QStringLiteral("de")});

    struct Case
    {
        ZLocalizedString message;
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
    std::vector<int> wrong(cases.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < cases.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < rounds; ++round) {
                if (cases[i].message.toString(cases[i].languages) != cases[i].expected)
                    ++wrong[i];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong, std::vector<int>(cases.size()));
}

QTEST_GUILESS_MAIN(tst_TranscriptThreads)
#include "tst_transcriptthreads.moc"
