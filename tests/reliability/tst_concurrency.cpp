// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Conversions, markup, catalog lookups and locale-data lookups from 16
// threads at once; every result is checked against its known value.
#include "threadrun.h"

#include <zcatalog.h>
#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <zlocalizedstring.h>
#include <zuitsetup.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs tables of cases, each a callable with its known answer, first in one thread and then in
// many. The fixed tests build a list of Case and hand it to verifyCases(), which passes it to
// runConcurrently(); they rely on the German process language that initTestCase() sets.
// changingSettings() drives its own threads instead, since its answers move with process-wide
// settings: it works out the settings of each phase beforehand and lets a worker accept the
// answers of the phases its conversion may have overlapped. It puts the German default back at its
// end.
constexpr int ThreadCount = 16;
constexpr int Rounds = 40;

// One piece of work and its answer. All threads call the same produce object, so whatever it
// captures is shared between them and must bear concurrent use.
struct Case
{
    QString name;
    std::function<QString()> produce;
    QString expected;
};

// Runs every case Rounds times in each thread, each thread starting at another
// case so that languages, domains and kinds of work mix; returns the mismatches.
QStringList runConcurrently(const QList<Case> &cases)
{
    // The workers hold the list by reference, so join() has to come before this function returns.
    // The number of rounds is fixed, hence no call to stop().
    return ThreadRun(ThreadCount,
                     [&](ThreadRun::Worker &worker) {
                         for (int round = 0; round < Rounds; ++round) {
                             for (qsizetype i = 0; i < cases.size(); ++i) {
                                 // The worker's index shifts its starting point: with 7 cases,
                                 // worker 5 goes through 5, 6, 0, 1 and so on. An empty list never
                                 // reaches the modulo, as the inner loop does not run.
                                 const Case &c = cases.at((i + worker.index()) % cases.size());
                                 worker.compare(c.produce(), c.expected, c.name);
                             }
                         }
                     })
        .join();
}

// The same cases run in one thread first: a case that fails here is not a
// concurrency fault, and it is reported as such.
void verifyCases(const QList<Case> &cases)
{
    // QVERIFY2 returns from this helper alone, not from the test that called it. A failure here
    // skips the threaded run, but statements after a verifyCases() call would still execute, so
    // the tests call it last.
    for (const Case &c : cases)
        QVERIFY2(c.produce() == c.expected, qPrintable(c.name + u": "_s + c.produce()));
    const QStringList failures = runConcurrently(cases);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

Case message(const char *name, const ZLocalizedString &text, const QStringList &languages,
             const QString &expected)
{
    // The lambda keeps its own copy, so the case does not depend on the caller's variables. The
    // threads then all convert this one object, which puts concurrent toString() calls on a shared
    // message under test.
    const ZLocalizedString localized = text.withLanguages(languages);
    return {QLatin1String(name), [localized] { return localized.toString(); }, expected};
}

// The settings that changingSettings() switches while threads convert: one
// of them changes per phase, so that each case depends on one setting.
enum Setting { Languages, ApplicationDomain, TagPattern, SettingCount };
using SettingValues = std::array<int, SettingCount>;
// Every setting cycles through this many values; a case that follows a setting needs as many
// expected answers.
constexpr int ValueCount = 3;

// Sets one process-wide setting to a value from 0 to ValueCount - 1. The expected lists in
// changingSettings() are indexed by the same value, so a change here has to be matched there.
void applySetting(Setting setting, int value)
{
    switch (setting) {
    case Languages: {
        // Value 1 reaches German only through fallback, and value 2 passes over Japanese to
        // Russian. A text that exists in German alone therefore comes out translated for 0 and 1
        // and as its source text for 2.
        const QStringList lists[ValueCount] = {{u"de"_s}, {u"fr"_s, u"de"_s}, {u"ja"_s, u"ru"_s}};
        ZLocalizedString::setLanguages(lists[value]);
        break;
    }
    case ApplicationDomain:
        // Only value 1 selects the other domain; 0 and 2 share one, so a step from 2 to 0 leaves
        // the answer as it was.
        ZLocalizedString::setApplicationDomain(value == 1 ? "zx6relother" : "zx6relapp");
        break;
    case TagPattern:
        // The pattern repeats its placeholder value + 1 times, so the output shows which pattern
        // was used: value 2 gives "%1%1%1" and turns "a" into "aaa".
        Zuit::setupForDomain("zx6relsetup")
            .setTagPattern(u"box"_s, {}, Zuit::PlainText,
                           zi18nd("zx6relsetup", QByteArray("%1").repeated(value + 1)));
        break;
    case SettingCount:
        break;
    }
}

// A conversion whose answer follows one setting (or none).
struct SettingCase
{
    QString name;
    // Also the index into a phase's SettingValues, so -1 must be tested for before it is used;
    // such a case has a single expected answer, at index 0.
    int setting; // -1: none
    // Gets the last counted phase, or -1 in the single-threaded check. Only the case for newly
    // registered domains uses it, to pick its domain.
    std::function<QString(int phase)> produce;
    QStringList expected; // by value of the setting
};

} // namespace

class tst_Concurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void conversions();
    void catalogs();
    void localeData();
    void changingSettings();

private:
    // A member rather than a local of initTestCase(), so that the folder XDG_CACHE_HOME points to
    // exists until the last test is done.
    QTemporaryDir m_cache;
};

void tst_Concurrency::initTestCase()
{
    QVERIFY(m_cache.isValid());
    // Set before any thread starts, because changing the environment while other threads read it
    // is a data race.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    const QString locale = qEnvironmentVariable("ZX6_TEST_LOCALE");
    for (const char *domain : {"zx6relapp", "zx6relother"})
        ZLocalizedString::addDomainLocaleDir(domain, locale);
    // The "process languages" case and the country names expect German, so a test that changes
    // this has to restore it.
    ZLocalizedString::setLanguages({u"de"_s});
}

void tst_Concurrency::conversions()
{
    const QStringList de = {u"de"_s}, fr = {u"fr"_s}, ru = {u"ru"_s};
    // Left without a number: each subs() below yields a message of its own, so one base serves all
    // plural cases. In Russian 21 takes the singular form, 3 the "few" form and 11 the "many"
    // form; zero is singular in French and plural in German.
    const ZLocalizedString files = zi18ndp("zx6relapp", "%1 file", "%1 files");
    // The file name contains angle brackets to show that an argument is not read as markup: plain
    // text keeps them, rich text escapes them.
    const ZLocalizedString copy
        = zxi18ndc("zx6relapp", "@info", "Copy <filename>%1</filename> now?").subs(u"a<b>.txt"_s);
    const QList<Case> cases = {
        message("de hello", zi18nd("zx6relapp", "Hello World"), de, u"Hallo Welt"_s),
        message("fr hello", zi18nd("zx6relapp", "Hello World"), fr, u"Bonjour le monde"_s),
        message("ru hello", zi18nd("zx6relapp", "Hello World"), ru, u"Привет, мир"_s),
        message("fr context", zi18ndc("zx6relapp", "menu", "Open"), fr, u"Ouvrir"_s),
        message("ru context", zi18ndc("zx6relapp", "menu", "Open"), ru, u"Открыть"_s),
        message("ru one", files.subs(21), ru, u"21 файл"_s),
        message("ru few", files.subs(3), ru, u"3 файла"_s),
        message("ru many", files.subs(11), ru, u"11 файлов"_s),
        message("fr zero", files.subs(0), fr, u"0 fichier"_s),
        message("de zero", files.subs(0), de, u"0 Dateien"_s),
        message("other domain", zi18nd("zx6relother", "Cancel"), fr, u"Annuler"_s),
        message("next language", zi18nd("zx6relother", "Only in German"), {u"fr"_s, u"de"_s},
                u"Nur auf Deutsch"_s),
        message("no catalog", zi18nd("zx6relother", "Cancel"), {u"ja"_s}, u"Cancel"_s),
        message("nested", zi18nd("zx6relapp", "%1 file").subs(zi18nd("zx6relother", "Cancel")), de,
                u"Abbrechen Datei"_s),
        message("plain markup", copy.withFormat(Zuit::PlainText), de,
                u"‚a<b>.txt‘ jetzt kopieren?"_s),
        message("rich markup", copy.withFormat(Zuit::RichText), fr,
                u"<html>Copier « <tt>a&lt;b&gt;.txt</tt> » maintenant ?</html>"_s),
        {u"process languages"_s, [] { return zi18nd("zx6relapp", "Hello World").toString(); },
         u"Hallo Welt"_s},
    };
    verifyCases(cases);
}

void tst_Concurrency::catalogs()
{
    const ZCatalog appRu("zx6relapp", u"ru"_s);
    const ZCatalog otherDe("zx6relother", u"de"_s);
    // The "shared" cases capture the two catalogs above by reference, so all threads query the
    // same objects; the "own" cases construct a catalog on every call, so construction races too.
    // A catalog returns raw texts: "%1" stays in place, and a missing message gives an empty
    // string, not its source text.
    const QList<Case> cases = {
        {u"shared ru"_s, [&] { return appRu.translate("%1 file", "%1 files", 2); }, u"%1 файла"_s},
        {u"shared ru context"_s, [&] { return appRu.translate("menu", "Open"); }, u"Открыть"_s},
        {u"shared de other"_s, [&] { return otherDe.translate("Cancel"); }, u"Abbrechen"_s},
        {u"shared missing"_s, [&] { return otherDe.translate("Hello World"); }, QString()},
        {u"own fr"_s, [] { return ZCatalog("zx6relapp", u"fr"_s).translate("Hello World"); },
         u"Bonjour le monde"_s},
        {u"own de plural"_s,
         [] { return ZCatalog("zx6relapp", u"de"_s).translate("%1 file", "%1 files", 1); },
         u"%1 Datei"_s},
        {u"own fr other"_s, [] { return ZCatalog("zx6relother", u"fr"_s).translate("Cancel"); },
         u"Annuler"_s},
    };
    verifyCases(cases);
}

void tst_Concurrency::localeData()
{
    // Loading is the one step that must not race; lookups after it may.
    QVERIFY(ZCountry::allCountries().size() > 200);
    QVERIFY(ZCountrySubdivision::fromCode("GB-ENG").isValid());
    // name() answers in the process language, German here, while fromName() also finds a country
    // by its French name.
    const QList<Case> cases = {
        {u"alpha-3"_s, [] { return ZCountry::fromAlpha2("DE").alpha3(); }, u"DEU"_s},
        {u"alpha-2"_s, [] { return ZCountry::fromAlpha3("fra").alpha2(); }, u"FR"_s},
        {u"translated name"_s, [] { return ZCountry::fromAlpha2("DE").name(); }, u"Deutschland"_s},
        {u"name match"_s, [] { return ZCountry::fromName(u"Allemagne").alpha2(); }, u"DE"_s},
        {u"subdivision parent"_s,
         [] { return ZCountrySubdivision::fromCode("GB-KEN").parent().code(); }, u"GB-ENG"_s},
        {u"subdivision country"_s,
         [] { return ZCountrySubdivision::fromCode("FR-75").country().alpha2(); }, u"FR"_s},
        {u"subdivision count"_s,
         [] { return QString::number(ZCountry::fromAlpha2("AD").subdivisions().size()); }, u"7"_s},
    };
    verifyCases(cases);
}

// 16 threads convert while the main thread changes the languages, the
// application domain and a tag pattern, and registers the folder of a new
// domain, phase after phase. A result must be the single-threaded answer
// for the settings of a phase that was in force while the conversion ran.
void tst_Concurrency::changingSettings()
{
    constexpr int Phases = 60;
    QTemporaryDir folders;
    QVERIFY(folders.isValid());
    const QString locale = qEnvironmentVariable("ZX6_TEST_LOCALE");
    QVERIFY(QDir().mkpath(folders.filePath(u"ru/LC_MESSAGES"_s)));
    const auto domainOfPhase = [](int phase) { return "zx6relnew" + QByteArray::number(phase); };
    // Phase -1 gets a domain for the single-threaded check. All files are in place before the
    // threads start, so only the registration of a folder happens while they run.
    for (int phase = -1; phase < Phases; ++phase) {
        QVERIFY(QFile::copy(locale + u"/ru/LC_MESSAGES/zx6relapp.mo"_s,
                            folders.filePath(u"ru/LC_MESSAGES/%1.mo"_s.arg(
                                QString::fromLatin1(domainOfPhase(phase))))));
    }

    const QList<SettingCase> cases = {
        {u"process languages"_s,
         Languages,
         [](int) { return zi18nd("zx6relapp", "Hello World").toString(); },
         {u"Hallo Welt"_s, u"Bonjour le monde"_s, u"Привет, мир"_s}},
        {u"fallback through the process languages"_s,
         Languages,
         [](int) { return zi18nd("zx6relother", "Only in German").toString(); },
         {u"Nur auf Deutsch"_s, u"Nur auf Deutsch"_s, u"Only in German"_s}},
        {u"application domain"_s,
         ApplicationDomain,
         [](int) { return zi18n("Hello World").toString(QStringList {u"fr"_s}); },
         {u"Bonjour le monde"_s, u"Hello World"_s, u"Bonjour le monde"_s}},
        {u"tag pattern"_s,
         TagPattern,
         [](int) { return zxi18nd("zx6relsetup", "<box>a</box>").toString(Zuit::PlainText); },
         {u"a"_s, u"aa"_s, u"aaa"_s}},
        {u"newly registered domain"_s,
         -1,
         [&](int phase) {
             return zi18nd(domainOfPhase(phase).constData(), "Hello World")
                 .toString(QStringList {u"ru"_s});
         },
         {u"Привет, мир"_s}},
        {u"own languages"_s,
         -1,
         [](int) {
             return zxi18ndc("zx6relapp", "@info", "Copy <filename>%1</filename> now?")
                 .subs(u"x"_s)
                 .toString(QStringList {u"fr"_s});
         },
         {u"<html>Copier « <tt>x</tt> » maintenant ?</html>"_s}},
    };

    // The single-threaded answers, checked before any thread runs.
    ZLocalizedString::addDomainLocaleDir(domainOfPhase(-1), folders.path());
    for (const SettingCase &c : cases) {
        // Cases without a setting have one answer and run once. Each of the others pins down
        // whatever else could affect it, since settings left by earlier cases stay in force.
        for (int value = 0; value < (c.setting < 0 ? 1 : ValueCount); ++value) {
            if (c.setting >= 0)
                applySetting(Setting(c.setting), value);
            QCOMPARE(c.produce(-1), c.expected[value]);
        }
    }

    // values[p]: the settings once phase p is applied.
    std::vector<SettingValues> values(Phases);
    SettingValues current {};
    // The check above left the settings at their last values; this brings them back to the zeros
    // that values[0] records.
    for (int setting = 0; setting < SettingCount; ++setting)
        applySetting(Setting(setting), 0);
    for (int phase = 0; phase < Phases; ++phase) {
        if (phase > 0) {
            // The settings take turns, one step per phase. Phase 1 moves the application domain to
            // 1, phase 2 the tag pattern, phase 3 the languages, and phase 4 the domain to 2, so
            // values[4] is {1, 2, 1}. The table is complete before the threads start and is only
            // read afterwards, so it needs no lock.
            int &value = current[phase % SettingCount];
            value = (value + 1) % ValueCount;
        }
        values[phase] = current;
    }
    // phaseDone starts at 0, so workers may ask for this domain at once.
    ZLocalizedString::addDomainLocaleDir(domainOfPhase(0), folders.path());

    std::atomic<int> phaseDone = 0;
    std::atomic<int> conversions = 0;
    ThreadRun run(ThreadCount, [&](ThreadRun::Worker &worker) {
        for (qsizetype i = worker.index(); !worker.stopping(); ++i) {
            const SettingCase &c = cases.at(i % cases.size());
            // Read before converting: this is the oldest phase whose settings the conversion can
            // have seen.
            const int before = phaseDone.load();
            const QString actual = c.produce(before);
            // A setter of the next phase may have run before the phase was counted.
            const int after = std::min(phaseDone.load() + 1, Phases - 1);
            bool allowed = false;
            // With before at 4 and the counter still at 4 afterwards, phases 4 and 5 are both
            // accepted. The cap at Phases - 1 keeps the index inside values during the last phase.
            for (int phase = before; phase <= after && !allowed; ++phase)
                allowed = actual == c.expected[c.setting < 0 ? 0 : values[phase][c.setting]];
            // Counted even when the answer is wrong, so that mismatches do not hold up
            // convertRound().
            ++conversions;
            if (!allowed) {
                worker.fail(
                    u"%1 in phases %2-%3: \"%4\""_s.arg(c.name).arg(before).arg(after).arg(actual));
            }
        }
    });
    // Each phase lasts until the threads have converted a round, however
    // slow the machine (or the sanitizer) makes them.
    const auto convertRound = [&] {
        const int start = conversions.load();
        // The deadline keeps a stalled worker from hanging the test; the phase then moves on, and
        // the total checked at the end may fall short.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (conversions.load() < start + 2 * ThreadCount
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    for (int phase = 1; phase < Phases; ++phase) {
        convertRound();
        const Setting setting = Setting(phase % SettingCount);
        applySetting(setting, values[phase][setting]);
        ZLocalizedString::addDomainLocaleDir(domainOfPhase(phase), folders.path());
        // Counted last: a worker that reads this phase asks for its domain straight away, so the
        // folder must already be registered. Counting first would also rule out the previous
        // phase's answer while its setting was still in force.
        phaseDone = phase;
    }
    convertRound();
    run.stop();
    const QStringList failures = run.join();

    // Restored after join(), so that no worker meets settings outside the table, and before the
    // checks, which return on failure and would leave them changed.
    ZLocalizedString::setApplicationDomain(QByteArray());
    ZLocalizedString::setLanguages({u"de"_s});
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // convertRound() runs once for each of phases 1 to 59 and once after the loop, 60 times in
    // all, and waits for 32 conversions each time: at least 1920 unless deadlines cut rounds
    // short.
    QVERIFY(conversions.load() >= 2 * ThreadCount * Phases);
}

QTEST_GUILESS_MAIN(tst_Concurrency)
#include "tst_concurrency.moc"
