// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "testfiles.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <malloc.h>

using namespace Qt::StringLiterals;

// Checks how the list of languages is derived, set and cleared, how a file is looked up by
// language, and how accelerator marks are removed from labels. The binary plays two roles: main()
// runs the tests, or, when started with one of two options, does a small job and prints the
// result. Tests that need a fresh process start this same binary with such an option and read its
// standard output. Tests that set the languages change state shared by the whole process, so they
// clear it again.
static const char printLanguagesOption[] = "--print-languages";
static const char manyLanguagesOption[] = "--many-languages";

class tst_TranslationState : public QObject
{
    Q_OBJECT

private slots:
    void languagesFromEnvironment_data();
    void languagesFromEnvironment();
    void setAndClearLanguages();
    void localizedFilePath();
    void localizedFilePathWithoutDirectory();
    void localizedFilePathRefusesPaths_data();
    void localizedFilePathRefusesPaths();
    void manyLanguagesKeepBoundedState();
    void removeAcceleratorMarker_data();
    void removeAcceleratorMarker();
};

// The language list is derived once, when the state is created, so each
// environment is tried in a fresh process of this same binary.
void tst_TranslationState::languagesFromEnvironment_data()
{
    // Entries have the form NAME=value. They make up the child's whole environment, so a variable
    // not listed is unset there.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected");

    // The system locale's languages follow: Qt takes them from LANGUAGE too.
    QTest::newRow("LANGUAGE and LANG")
        << QStringList {"LANGUAGE=fr:de", "LANG=de_DE.UTF-8"}
        << QStringList {"fr", "de", "de_DE", "fr_Latn_FR", "fr_FR", "de_Latn_DE"};
    // Empty pieces between colons are dropped, and C adds no language of its own.
    QTest::newRow("empty pieces, C") << QStringList {"LANGUAGE=::fr::", "LANG=C.UTF-8"}
                                     << QStringList {"fr", "fr_Latn_FR", "fr_FR"};
    QTest::newRow("C alone") << QStringList {"LANG=C"} << QStringList {};
    QTest::newRow("POSIX in the list") << QStringList {"LANGUAGE=POSIX:it", "LC_ALL=POSIX"}
                                       << QStringList {"it", "it_Latn_IT", "it_IT"};
    // LC_ALL does not hide the other two: their languages follow its own. sr_RS.UTF-8@latin loses
    // its encoding and gives four names, from most to least specific, with both names that carry
    // the modifier before those without it.
    QTest::newRow("all three variables, modifier")
        << QStringList {"LC_ALL=sr_RS.UTF-8@latin", "LC_MESSAGES=pt_BR", "LANG=de"}
        << QStringList {"sr_RS@latin", "sr@latin", "sr_RS", "sr",
                        "pt_BR",       "pt",       "de",    "sr_Cyrl_RS"};
    // zh_CN gives itself and zh; the name with the script comes last, from the system locale.
    QTest::newRow("script in the system locale")
        << QStringList {"LANG=zh_CN.UTF-8"} << QStringList {"zh_CN", "zh", "zh_Hans_CN"};
    // These pieces have nothing before the territory, encoding or modifier, so there is no
    // language to take from them and the list starts at "it".
    QTest::newRow("pieces without a language")
        << QStringList {"LANGUAGE=_DE:.UTF-8:@x:it", "LANG=C"}
        << QStringList {"it", "it_Latn_IT", "it_IT"};
}

void tst_TranslationState::languagesFromEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);

    QProcess child;
    // Replaces the environment instead of adding to it, so the language settings of the machine
    // running the test cannot reach the child.
    child.setEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(printLanguagesOption)});
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitCode(), 0);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // The child ends each name with a newline, which would leave an empty last piece. Skipping
    // empty pieces also turns no output at all, as for "C alone", into an empty list.
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

void tst_TranslationState::setAndClearLanguages()
{
    const QStringList derived = ZLocalizedString::languages();
    // An explicit list is kept as given: no expansion into shorter names and no removal of the
    // duplicate.
    ZLocalizedString::setLanguages({QStringLiteral("x_Y.z@w"), QStringLiteral("x_Y.z@w")});
    QCOMPARE(ZLocalizedString::languages(), QStringList({"x_Y.z@w", "x_Y.z@w"}));
    // An empty list is a setting of its own, meaning no languages. It does not bring the derived
    // list back; clearLanguages() does.
    ZLocalizedString::setLanguages({});
    QCOMPARE(ZLocalizedString::languages(), QStringList());
    ZLocalizedString::clearLanguages();
    QCOMPARE(ZLocalizedString::languages(), derived);
}

void tst_TranslationState::localizedFilePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file itself is not created. What comes back when no localized file fits is the path
    // passed in.
    const QString file = dir.filePath(QStringLiteral("data/help.txt"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
    ZLocalizedString::setLanguages(
        {QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("it")});

    // No l10n directory.
    QCOMPARE(ZLocalizedString::localizedFilePath(file), file);

    const QString l10n = dir.filePath(QStringLiteral("data/l10n"));
    QVERIFY(QDir().mkpath(l10n + QLatin1String("/de")));
    QVERIFY(QDir().mkpath(l10n + QLatin1String("/it")));
    QVERIFY(QDir().mkpath(l10n + QLatin1String("/fr/help.txt"))); // a directory, not a file
    QCOMPARE(ZLocalizedString::localizedFilePath(file), file);

    // fr has just a directory of that name and de has nothing yet, so the search goes on to the
    // third language.
    QVERIFY(writeFile(l10n + QLatin1String("/it/help.txt"), {}));
    QCOMPARE(ZLocalizedString::localizedFilePath(file), l10n + QLatin1String("/it/help.txt"));

    // de stands before it in the list, so its file wins as soon as it exists.
    const QString de = l10n + QLatin1String("/de/help.txt");
    QVERIFY(writeFile(de, {}));
    QCOMPARE(ZLocalizedString::localizedFilePath(file), de);

    // Unreadable files are passed over (root reads everything, so only check
    // when the permission actually takes effect).
    QVERIFY(QFile::setPermissions(de, QFileDevice::WriteOwner));
    // For a user whom the permission does not stop, the file is still readable and de would
    // rightly be found.
    if (!QFileInfo(de).isReadable())
        QCOMPARE(ZLocalizedString::localizedFilePath(file), l10n + QLatin1String("/it/help.txt"));

    // With no languages the l10n folder is not used, although a fitting file is in it.
    ZLocalizedString::setLanguages({});
    QCOMPARE(ZLocalizedString::localizedFilePath(file), file);
    ZLocalizedString::clearLanguages();
}

void tst_TranslationState::localizedFilePathWithoutDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("l10n/de/notes.txt")), {}));

    // The current folder belongs to the whole process. It is put back before the comparison, which
    // leaves the function when it fails.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    // A bare name is looked up from the current folder, and the result starts with "./".
    const QString found = ZLocalizedString::localizedFilePath(QStringLiteral("notes.txt"));
    ZLocalizedString::clearLanguages();
    QDir::setCurrent(previous);
    QCOMPARE(found, QStringLiteral("./l10n/de/notes.txt"));
}

void tst_TranslationState::localizedFilePathRefusesPaths_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder

    // Each path leads to a file that exists: data/help.txt or secret/help.txt.
    QTest::newRow("parent folder") << QStringList {".."} << "data/help.txt";
    // From data/l10n the first name leads to secret/help.txt, which exists. It must be skipped
    // because of what it looks like, and the search must go on to de.
    QTest::newRow("out of the data folder, then a name")
        << QStringList {"../../secret", "de"} << "data/l10n/de/help.txt";
    // The name starts with a real language folder but climbs back to data, so testing just the
    // beginning of a name would not catch it.
    QTest::newRow("down and up again") << QStringList {"de/../.."} << "data/help.txt";
}

// A language is a name, never a path: the first language of the list that
// is a name and has the file gives it.
void tst_TranslationState::localizedFilePathRefusesPaths()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *path : {"data/help.txt", "data/l10n/de/help.txt", "secret/help.txt"}) {
        QVERIFY(writeFile(dir.filePath(QLatin1String(path)), {}));
    }
    ZLocalizedString::setLanguages(languages);
    const QString file = dir.filePath(QStringLiteral("data/help.txt"));
    // Starts after setLanguages(), so the warning compared below comes from the lookups.
    LogCapture capture;
    QCOMPARE(ZLocalizedString::localizedFilePath(file), dir.filePath(expected));
    // The lookup is repeated to show that a bad name is reported once: two calls, one warning. The
    // rows use different bad names, so an earlier row cannot use up the warning of a later one.
    QCOMPARE(ZLocalizedString::localizedFilePath(file), dir.filePath(expected));
    ZLocalizedString::clearLanguages();
    QCOMPARE(
        capture.warnings(),
        QStringList {u"Language name is not a name, ignored: \"%1\""_s.arg(languages.first())});
}

// Names that find no catalog leave nothing that grows with their number:
// the heap after 30000 further names grows by less than a catalog record
// kept for each would take (about 13 MB). Measured in a child, whose heap holds nothing else.
void tst_TranslationState::manyLanguagesKeepBoundedState()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(manyLanguagesOption)});
    // The child converts 40000 messages, so it gets two minutes instead of the default 30 seconds.
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    bool ok = false;
    const qlonglong growth
        = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toLongLong(&ok);
    QVERIFY(ok);
    // One megabyte over 30000 names is about 35 bytes a name, far below a record kept for each but
    // with room for ordinary variation of the heap.
    QVERIFY2(growth < 1024 * 1024, qPrintable(QString::number(growth)));
}

// Converts a message in 40000 languages without catalogs; prints how much
// the heap grew over the last 30000.
static int convertInManyLanguages()
{
    // Converts for the names x<from> up to, but not including, x<to>. The two calls below
    // therefore share no name, and each conversion meets a new one.
    const auto convert = [](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString language = QStringLiteral("x%1").arg(i);
            if (zi18nd("tst_nothing", "Hello").withLanguages({language}).toString()
                != QLatin1String("Hello"))
                return false;
        }
        return true;
    };
    // The first 10000 names let one-time allocations and bounded caches reach their size before
    // the measurement starts.
    if (!convert(0, 10000))
        return 1;
    // uordblks is the number of bytes allocated and still in use, so memory already freed does not
    // count as growth.
    const size_t before = mallinfo2().uordblks;
    if (!convert(10000, 40000))
        return 1;
    const size_t after = mallinfo2().uordblks;
    // Both values are unsigned. They are made signed before the subtraction so that a shrunken
    // heap prints a small negative number and not a huge positive one.
    std::printf("%lld\n", (long long)after - (long long)before);
    return 0;
}

void tst_TranslationState::removeAcceleratorMarker_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letter") << "&File"
                            << "File";
    QTest::newRow("digit") << "Item &1"
                           << "Item 1";
    QTest::newRow("doubled") << "Save && Quit"
                             << "Save & Quit";
    // The pair is read first and gives one literal &, so F has no marker of its own.
    QTest::newRow("doubled before letter") << "&&File"
                                           << "&File";
    QTest::newRow("trailing") << "Me &"
                              << "Me &";
    QTest::newRow("several") << "&Open &Recent"
                             << "Open Recent";
    // A marker needs a letter or digit after it; before punctuation the & is text.
    QTest::newRow("punctuation") << "Tom &: Jerry"
                                 << "Tom &: Jerry";
    QTest::newRow("non-ascii letter") << QString::fromUtf8("&Ärger") << QString::fromUtf8("Ärger");
    QTest::newRow("no marker") << "Plain"
                               << "Plain";
    QTest::newRow("empty") << ""
                           << "";
    // CJK labels carry the key in parentheses after the text. The whole group goes, because the
    // letter is not part of the word, and the ellipsis moves up.
    QTest::newRow("cjk mark with ellipsis")
        << QString::fromUtf8("保存(&S)...") << QString::fromUtf8("保存...");
    QTest::newRow("cjk mark with colon")
        << QString::fromUtf8("名前(&N):") << QString::fromUtf8("名前:");
    QTest::newRow("cjk mark at the start")
        << QString::fromUtf8("(&N) 名前") << QString::fromUtf8("名前");
    // In the middle of the text the group may be part of it, so just the & is removed and (N)
    // stays.
    QTest::newRow("cjk mark between words")
        << QString::fromUtf8("名前(&N)前") << QString::fromUtf8("名前(N)前");
    // In a CJK label a single letter in parentheses at the end is taken for a leftover mark even
    // without &. The ASCII row below keeps "(S)", where it may be meant as text.
    QTest::newRow("cjk, marker removed earlier")
        << QString::fromUtf8("ファイル(F)") << QString::fromUtf8("ファイル");
    QTest::newRow("cjk, marker removed earlier, space")
        << QString::fromUtf8("開く (O)...") << QString::fromUtf8("開く...");
    QTest::newRow("ascii keeps parenthesised letter") << "Save (S)"
                                                      << "Save (S)";
    // With the & present the group is certainly a mark, so it goes together with the space before
    // it.
    QTest::newRow("ascii with marker in parentheses") << "Save (&S)"
                                                      << "Save";
}

void tst_TranslationState::removeAcceleratorMarker()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(ZLocalizedString::removeAcceleratorMarker(label), expected);
}

// Written out instead of using a Qt Test macro because the options have to be handled before the
// test runner sees the arguments.
int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], printLanguagesOption) == 0) {
        QCoreApplication app(argc, argv);
        // Nothing has set the languages in this process, so this prints the list derived from the
        // environment, in order and one to a line.
        for (const QString &language : ZLocalizedString::languages())
            std::printf("%s\n", language.toUtf8().constData());
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], manyLanguagesOption) == 0) {
        QCoreApplication app(argc, argv);
        return convertInManyLanguages();
    }
    QCoreApplication app(argc, argv);
    tst_TranslationState test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translationstate.moc"
