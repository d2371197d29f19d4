// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// What a conversion tells about itself: the lookup trail of the
// "zx.i18n.lookup" category and markup warnings that name the message.
#include "logcapture.h"
#include "testfiles.h"

#include <zlocalizedstring.h>

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Captures what the library logs during a conversion and compares it line by line. initTestCase()
// writes small .po files, compiles them and registers them as two extra domains beside
// tst_messages; the near-miss rows rely on how these differ from one another. init() switches the
// lookup category on before each row, and the last two tests switch it off again. trail() and
// nearMisses() both drop the catalog layer's lines first, as the folders in them vary.
Q_DECLARE_METATYPE(ZLocalizedString)

using namespace Qt::StringLiterals;

class tst_LookupDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void trail_data();
    void trail();
    void nearMisses_data();
    void nearMisses();
    void trailOffByDefault();
    void markupWarningsNameTheMessage();

private:
    // The folder lasts as long as the test object, because the domains registered in
    // initTestCase() point into it and nearMisses_data() builds expected paths from it.
    QTemporaryDir m_dir;
};

namespace {

// What a translator has: contexts, a plural, an entry msgfmt leaves out as
// fuzzy and one not translated yet.
constexpr char nearMissPo[] = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "@action"
msgid "Open"
msgstr "Öffnen"

msgctxt "@title"
msgid "Open"
msgstr "Offen"

msgid "Close"
msgstr "Schließen"

msgctxt "@info"
msgid "%1 file"
msgid_plural "%1 files"
msgstr[0] "%1 Datei"
msgstr[1] "%1 Dateien"

#, fuzzy
msgid "Save"
msgstr "Sichern"

msgctxt "@action"
msgid ""
"Quit "
"now"
msgstr ""

#, fuzzy
msgctxt ""
"@info:"
"status"
msgid "Ready"
msgstr "Bereit"

msgid "%1 folder"
msgid_plural ""
"%1 folders"
msgstr[0] ""
msgstr[1] ""
)";

// Translated since the catalog was made.
constexpr char laterEntry[] = R"(
#, c-format
msgid "Print"
msgstr "Drucken"
)";

// QProcess::execute() returns the exit code, or a negative value if the program crashed or could
// not be started, so comparing with 0 covers all of these failures.
bool compileCatalog(const QString &po, const QString &mo)
{
    return QProcess::execute(QStringLiteral(ZX6_MSGFMT), {u"-o"_s, mo, po}) == 0;
}

} // namespace

void tst_LookupDiagnostics::initTestCase()
{
    ZLocalizedString::addDomainLocaleDir("tst_messages", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_messages");

    // The .po beside its catalog, and in a po/ folder next to the locale folder.
    QVERIFY(m_dir.isValid());
    const QString messages = m_dir.filePath(u"locale/de/LC_MESSAGES"_s);
    // This .po holds one entry more than the text compiled below. "Print" is therefore translated
    // here but absent from the catalog, which the row "translated since the catalog was made"
    // needs.
    QVERIFY(writeFile(messages + u"/tst_nearmiss.po"_s, QByteArray(nearMissPo) + laterEntry));
    QVERIFY(writeFile(m_dir.filePath(u"first.po"_s), nearMissPo));
    QVERIFY(compileCatalog(m_dir.filePath(u"first.po"_s), messages + u"/tst_nearmiss.mo"_s));
    // The second domain keeps its .po in a different place and under the language's name, not the
    // domain's.
    QVERIFY(writeFile(m_dir.filePath(u"po/de.po"_s), nearMissPo));
    // Nothing else creates this folder, and msgfmt needs it for its output file.
    QVERIFY(QDir().mkpath(m_dir.filePath(u"build/de/LC_MESSAGES"_s)));
    QVERIFY(compileCatalog(m_dir.filePath(u"po/de.po"_s),
                           m_dir.filePath(u"build/de/LC_MESSAGES/tst_nearmiss_po.mo"_s)));
    // What is registered is the folder above the language folders, and only after the files are in
    // place.
    ZLocalizedString::addDomainLocaleDir("tst_nearmiss", m_dir.filePath(u"locale"_s));
    ZLocalizedString::addDomainLocaleDir("tst_nearmiss_po", m_dir.filePath(u"build"_s));
}

void tst_LookupDiagnostics::init()
{
    // setFilterRules() replaces the rules set before, so this also undoes the empty rules that
    // trailOffByDefault() leaves.
    QLoggingCategory::setFilterRules(u"zx.i18n.lookup.debug=true"_s);
}

void tst_LookupDiagnostics::trail_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("expected");

    // The search ends at German, so en_US shows up in the first line but gets no line of its own.
    QTest::newRow("found in the second language")
        << zi18nc("greeting", "Hello") << QStringList {u"xx"_s, u"de"_s, u"en_US"_s}
        << QStringList {u"message \"Hello\" context \"greeting\" in tst_messages: languages xx, "
                        "de, en_US"_s,
                        u"  xx: not translated"_s, u"  de: translated"_s};
    // French follows en_US and is never tried. The source text is shortened to its first 20
    // characters and three dots.
    QTest::newRow("the source language ends the search")
        << zi18n("Not in any catalog, with a long text")
        << QStringList {u"de"_s, u"en_US"_s, u"fr"_s}
        << QStringList {u"message \"Not in any catalog, ...\" in tst_messages: languages de, "
                        "en_US, fr"_s,
                        u"  de: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
    // The source language is not in the list here; its line appears because the search ran out of
    // languages.
    QTest::newRow("other domain, plural")
        << zi18ndp("tst_messages_none", "%1 file", "%1 files").subs(2) << QStringList {u"de"_s}
        << QStringList {u"message \"%1 file\" in tst_messages_none: languages de"_s,
                        u"  de: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
    // Each from outside the program, each shown escaped.
    QTest::newRow("controls and newlines")
        << zi18ndc("tst\x1b]0;t\x07", "ctx\x07\n", "Hi\x1b[2J\nforged")
        << QStringList {u"de\x1b[31m"_s, u"xx\u2028"_s}
        << QStringList {u"message \"Hi\\x1b[2J\\nforged\" context \"ctx\\x07\\n\" in "
                        "tst\\x1b]0;t\\x07: languages de\\x1b[31m, xx\\u{2028}"_s,
                        u"  de\\x1b[31m: not translated"_s, u"  xx\\u{2028}: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
}

void tst_LookupDiagnostics::trail()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, expected);
    // The capture has to exist before the conversion, since only lines logged during its life are
    // wanted.
    const LogCapture lookup("zx.i18n.lookup", LogCapture::EveryType);
    // The converted text is dropped on purpose; only the lines it causes matter.
    message.toString(languages);
    QStringList trail = lookup.texts(QtDebugMsg);
    // The catalog layer's lines come between; their folders vary.
    trail.removeIf([](const QString &line) { return line.startsWith(u"catalog "_s); });
    QCOMPARE(trail, expected);
}

// The trail's lines after the languages searched, before the source
// language's.
void tst_LookupDiagnostics::nearMisses_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QStringList>("expected");

    const QString besideCatalog = m_dir.filePath(u"locale/de/LC_MESSAGES/tst_nearmiss.po"_s);
    const QString miss = u"  de: near miss: "_s;
    // The entry exists under two contexts, neither being the one asked for, and each gets its own
    // line.
    QTest::newRow("under other contexts")
        << zi18ndc("tst_nearmiss", "@info", "Open")
        << QStringList {miss + u"the catalog has it under context \"@action\""_s,
                        miss + u"the catalog has it under context \"@title\""_s};
    QTest::newRow("only under contexts")
        << zi18nd("tst_nearmiss", "Open")
        << QStringList {miss + u"the catalog has it under context \"@action\""_s,
                        miss + u"the catalog has it under context \"@title\""_s};
    QTest::newRow("only without a context")
        << zi18ndc("tst_nearmiss", "@action", "Close")
        << QStringList {miss + u"the catalog has it without a context"_s};
    // The entry has no context at all, which is not the same as an empty one, so this is a miss
    // with a hint and not a match.
    QTest::newRow("an empty context is a context")
        << zi18ndc("tst_nearmiss", "", "Close")
        << QStringList {miss + u"the catalog has it without a context"_s};
    QTest::newRow("plural under another context")
        << zi18ndp("tst_nearmiss", "%1 file", "%1 files").subs(2)
        << QStringList {miss + u"the catalog has it under context \"@info\""_s};
    // msgfmt leaves fuzzy entries out of the catalog, so this hint can only come from reading the
    // .po file.
    QTest::newRow("fuzzy beside the catalog")
        << zi18nd("tst_nearmiss", "Save") << QStringList {miss + u"fuzzy in "_s + besideCatalog};
    // The .po splits this text into "Quit " and "now"; the pieces have to be joined before they
    // can match "Quit now".
    QTest::newRow("untranslated beside the catalog, in two lines")
        << zi18ndc("tst_nearmiss", "@action", "Quit now")
        << QStringList {miss + u"untranslated in "_s + besideCatalog};
    QTest::newRow("fuzzy, its context in lines")
        << zi18ndc("tst_nearmiss", "@info:status", "Ready")
        << QStringList {miss + u"fuzzy in "_s + besideCatalog};
    // Both plural forms are empty in the .po, so the entry counts as untranslated.
    QTest::newRow("untranslated plural, its plural in lines")
        << zi18ndp("tst_nearmiss", "%1 folder", "%1 folders").subs(2)
        << QStringList {miss + u"untranslated in "_s + besideCatalog};
    QTest::newRow("translated since the catalog was made")
        << zi18nd("tst_nearmiss", "Print")
        << QStringList {miss + u"translated in "_s + besideCatalog
                        + u", which is newer than the catalog"_s};
    QTest::newRow("in the po folder next to the locale folder")
        << zi18nd("tst_nearmiss_po", "Save")
        << QStringList {miss + u"fuzzy in "_s + m_dir.filePath(u"po/de.po"_s)};
    QTest::newRow("in another registered domain")
        << zi18ndc("tst_nearmiss", "greeting", "Hello")
        << QStringList {miss + u"domain tst_messages translates it"_s};
    // The message's own domain was never registered, yet the registered ones are still searched
    // for a hint.
    QTest::newRow("in another domain, none in this one")
        << zi18nd("tst_nearmiss_none", "Hello")
        << QStringList {miss + u"domain tst_messages translates it"_s};
    // Both near-miss domains were compiled from the same text, so both have this entry under
    // "@info" and both are named.
    QTest::newRow("plural in two other domains")
        << zi18ndcp("tst_nearmiss_none", "@info", "%1 file", "%1 files").subs(3)
        << QStringList {miss + u"domain tst_nearmiss translates it"_s,
                        miss + u"domain tst_nearmiss_po translates it"_s};
    QTest::newRow("another context, in no other domain")
        << zi18ndc("tst_nearmiss_po", "@title", "Close")
        << QStringList {miss + u"the catalog has it without a context"_s};
    // "Open" exists under this very context, but only whole texts count, so the shorter "Ope" must
    // give no hint.
    QTest::newRow("the start of a text is no near miss")
        << zi18ndc("tst_nearmiss", "@action", "Ope") << QStringList {};
    QTest::newRow("nothing like it") << zi18nd("tst_nearmiss", "Nothing") << QStringList {};
}

void tst_LookupDiagnostics::nearMisses()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QStringList, expected);
    const LogCapture lookup("zx.i18n.lookup", LogCapture::EveryType);
    // German is listed twice: it gets a line for each search, but its near misses are expected
    // only once.
    message.toString(QStringList {u"de"_s, u"de"_s, u"en_US"_s});
    QStringList trail = lookup.texts(QtDebugMsg);
    trail.removeIf([](const QString &line) { return line.startsWith(u"catalog "_s); });
    // The message's line, each language's, then the near misses.
    QCOMPARE(trail.size(), 3 + expected.size() + 1);
    // The first three lines are the message's and the two for German. With two hints the trail has
    // six lines, and the size check before this makes the positions reliable.
    QCOMPARE(trail.mid(3, expected.size()), expected);
    QCOMPARE(trail.last(), u"  source language en_US: untranslated text used"_s);
}

void tst_LookupDiagnostics::trailOffByDefault()
{
    // Clears the rule that init() has just set, so the category is back at its default.
    QLoggingCategory::setFilterRules(QString());
    const LogCapture lookup("zx.i18n.lookup", LogCapture::EveryType);
    // The translation is checked as well, so the empty trail below belongs to a lookup that did
    // take place.
    QCOMPARE(zi18n("Hello").toString(QStringList {u"de"_s}), u"Hallo"_s);
    QCOMPARE(lookup.texts(QtDebugMsg), QStringList());
}

// The warning names the message by its source text and context and the
// domain: neither the internal wrapper nor the arguments appear.
void tst_LookupDiagnostics::markupWarningsNameTheMessage()
{
    QLoggingCategory::setFilterRules(QString());
    const LogCapture zuit("zx.i18n.zuit");
    // The tag name is misspelled on purpose. The argument contains markup characters, which would
    // show up in the warning if it quoted the text after substitution.
    zxi18ndc("zx6diagnostics", "@info", "Save <filenme>%1</filenme> now")
        .subs(u"a<b>"_s)
        .toString();
    // The text ends before the closing tag's '>', so the '<' that the parser reports does not come
    // from the message itself.
    zxi18nd("zx6diagnostics", "<emphasis>x</emphasis").toString();
    // The source text is cut after 20 characters, which is why the first one ends inside its
    // closing tag. Without a context, as in the second message, only the domain is named.
    QCOMPARE(zuit.warnings(),
             QStringList({u"Tag 'filenme' is not defined in message {\"Save <filenme>%1</fi...\" "
                          "(context \"@info\", domain zx6diagnostics)}."_s,
                          u"Markup error in message {\"<emphasis>x</emphasi...\" (domain "
                          "zx6diagnostics)}: Expected '>', but got '<'. Last tag parsed: "
                          "emphasis."_s}));
}

// The generated main() creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_LookupDiagnostics)
#include "tst_lookupdiagnostics.moc"
