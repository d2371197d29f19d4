// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The pseudo-languages en_XA and ar_XB answer every message, from C++, from
// QML and through the translator bridge, with its arguments and markup
// working.
#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QApplication>
#include <QLabel>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

// Compares texts converted for a pseudo-language, character by character, with texts written out
// by hand. Most cases are rows of one table: a data function builds the messages with their
// arguments already in them, and the test function converts each for the language of its row.
// Three shorter tests cover an argument at either edge of a text, the language lists and domains
// that must give plain source text, and the way in through tr(); a fourth goes through QML. Those
// last two need the process-wide language list, so they set it before the text is made and clear
// it afterwards. The metatype lets a message be a table column.
Q_DECLARE_METATYPE(ZLocalizedString)

using namespace Qt::StringLiterals;

namespace {

// Written as escapes because these characters are invisible and would reorder the source line in
// an editor. The mark frames a whole ar_XB text; the next two open and close one mirrored run.
const QString rightToLeftMark = QStringLiteral("\u200f");
const QString rightToLeftOverride = QStringLiteral("\u202e");
const QString popDirectionalFormatting = QStringLiteral("\u202c");

// An ar_XB text written with ⟪ and ⟫ where a mirrored run starts and ends.
QString mirroredText(QString runs)
{
    // The parameter is a copy, so it can be edited in place. For example ⟪One⟫ becomes override,
    // One, pop, and the marks added below go once around the whole text, not around each run.
    runs.replace(u'⟪', rightToLeftOverride[0]).replace(u'⟫', popDirectionalFormatting[0]);
    return rightToLeftMark + runs + rightToLeftMark;
}

// Arguments of a right-to-left language are isolated from the text around them.
QString isolated(const QString &argument)
{
    // U+2068 opens an isolate whose direction comes from its own first strong character, and
    // U+2069 closes it. The argument 5 is therefore expected as three characters.
    return QStringLiteral("\u2068") + argument + QStringLiteral("\u2069");
}

// A widget whose texts go through Qt's tr().
class SettingsLabel : public QLabel
{
    Q_OBJECT

public:
    // tr() uses the class name as its context, which is the string widgetTr() has the translator
    // monitor. The lookup happens in this constructor, so translator and language must be in place
    // before a label is made. arg() runs on the translated text, so the pseudo text has to keep %1
    // intact.
    SettingsLabel() { setText(tr("Show %1 settings").arg(4)); }
};

} // namespace

// Qt Test runs initTestCase() first and calls a slot ending in _data to fill the table of the test
// it is named after.
class tst_PseudoLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rendered_data();
    void rendered();
    void mirroredRunsLeaveArgumentsOut();
    void otherLanguagesAreUntouched();
    void widgetTr();
    void qmlI18n();
};

void tst_PseudoLanguage::initTestCase()
{
    // Integer arguments are formatted in the default locale, so it is fixed here rather than taken
    // from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Messages made without a domain of their own use this one, and widgetTr() gives the same name
    // to its translator.
    ZLocalizedString::setApplicationDomain("zx6pseudo");
}

// In en_XA the expected texts have accented letters, brackets around them and counting words
// before the closing bracket; longer texts get more words, from one for "Open" to four. In ar_XB
// the letters stay as they are and sit in override runs between two right-to-left marks.
void tst_PseudoLanguage::rendered_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");

    // Only %1 and %2 are placeholders here. %%, %L1 and %n must come out as written, although an
    // argument number 1 exists.
    const ZLocalizedString placeholders
        = zi18n("Copy %1 of %2 (100%%, %L1, %n)").subs(u"a.txt"_s).subs(7);
    const ZLocalizedString accelerator = zi18n("&Open && Save");
    // Left without its number on purpose: subs() returns a copy, so the two plural rows below fill
    // the same base with 1 and 3.
    const ZLocalizedString plural = zi18np("%1 file", "%1 files");
    // The arguments hold & and < so that the rows show them escaped in rich text and bare in plain
    // text. The entities belong to the message itself and must survive the accenting.
    const ZLocalizedString markup
        = zxi18n("See <link url='%1'>the &quot;guide&quot;</link> &amp; <filename>%2</filename>")
              .subs(u"http://x/?a=1&b=2"_s)
              .subs(u"/tmp/<a>"_s);
    const ZLocalizedString paragraphs = zxi18n("<para>One</para><para>Two</para>");
    // The part after |/| is scripted. Both languages are expected to end their text before it,
    // with nothing of it accented, mirrored or shown.
    const ZLocalizedString scripted = zi18n("Open %1|/|$[plural %1 'x']").subs(3);

    QTest::newRow("en_XA placeholders")
        << u"en_XA"_s << placeholders << u"[Çöþý a.txt öƒ 7 (100%%, %L1, %n) one two]"_s;
    // A run closes before every argument and directive and opens again after it, so the text
    // between %% and %L1 is a run holding just a comma and a space. The arguments are isolated,
    // the directives are not.
    QTest::newRow("ar_XB placeholders")
        << u"ar_XB"_s << placeholders
        << QString(rightToLeftMark + rightToLeftOverride + u"Copy "_s + popDirectionalFormatting
                   + isolated(u"a.txt"_s) + rightToLeftOverride + u" of "_s
                   + popDirectionalFormatting + isolated(u"7"_s) + rightToLeftOverride + u" (100"_s
                   + popDirectionalFormatting + u"%%"_s + rightToLeftOverride + u", "_s
                   + popDirectionalFormatting + u"%L1"_s + rightToLeftOverride + u", "_s
                   + popDirectionalFormatting + u"%n"_s + rightToLeftOverride + u")"_s
                   + popDirectionalFormatting + rightToLeftMark);
    // The letter after & stays a plain O, so the label still answers to the same key, while the
    // rest of the word is accented. The doubled & is a literal ampersand and is left alone.
    QTest::newRow("en_XA accelerator keeps its key")
        << u"en_XA"_s << accelerator << u"[&Oþéñ && Šáṽé one]"_s;
    QTest::newRow("en_XA plural, one") << u"en_XA"_s << plural.subs(1) << u"[1 ƒîļé one]"_s;
    QTest::newRow("en_XA plural, many") << u"en_XA"_s << plural.subs(3) << u"[3 ƒîļéš one]"_s;
    // The brackets go inside the html element, and tag names and attribute values are not
    // accented. The & of the link argument becomes &amp; in the attribute.
    QTest::newRow("en_XA markup with attributes and entities")
        << u"en_XA"_s << markup.withFormat(Zuit::RichText)
        << u"<html>[Šéé <a href=\"http://x/?a=1&amp;b=2\">ţĥé &quot;ĝûîðé&quot;</a> &amp; "
           "‘<tt>/tmp/&lt;a&gt;</tt>’ one two]</html>"_s;
    // The entities end a run although plain text shows them as bare characters: "the " and "guide"
    // are separate runs with the quotation mark between them. The link target in parentheses and
    // the quotes around the file name come from rendering the markup and also stay outside.
    QTest::newRow("ar_XB markup in plain text")
        << u"ar_XB"_s << markup.withFormat(Zuit::PlainText)
        << QString(rightToLeftMark + rightToLeftOverride + u"See "_s + popDirectionalFormatting
                   + rightToLeftOverride + u"the "_s + popDirectionalFormatting + u"\""_s
                   + rightToLeftOverride + u"guide"_s + popDirectionalFormatting + u"\""_s
                   + u" (http://x/?a=1&b=2)"_s + rightToLeftOverride + u" "_s
                   + popDirectionalFormatting + u"&"_s + rightToLeftOverride + u" "_s
                   + popDirectionalFormatting + u"‘"_s + isolated(u"/tmp/<a>"_s) + u"’"_s
                   + rightToLeftMark);
    // The opening bracket goes into the first paragraph and the closing one into the last. Text in
    // front of the first para tag would count as a paragraph of its own and shift the output.
    QTest::newRow("en_XA structuring tags get no text before them")
        << u"en_XA"_s << paragraphs.withFormat(Zuit::PlainText) << u"[Öñé\n\nŢŵö one]"_s;
    QTest::newRow("en_XA scripted part split off") << u"en_XA"_s << scripted << u"[Öþéñ 3 one]"_s;

    // Nothing goes inside a character or a grapheme, nor inside a tag's
    // quoted attribute value or a comment, whatever they hold.
    const ZLocalizedString emoji = zi18n("&👍🏽 Like");
    const ZLocalizedString decomposed = zi18n("&Éditer café");
    // Here & is followed by an argument instead of a letter. It stays outside the runs, directly
    // before the isolated 5.
    const ZLocalizedString acceleratedArgument = zi18n("&%1 recent").subs(5);
    // The > belongs to the attribute value. A reader that ended the tag there would accent the
    // rest of the address as if it were text.
    const ZLocalizedString doubleQuoted
        = zxi18n("Read <link url=\"http://x/?a>b\">the guide</link>").withFormat(Zuit::RichText);
    const ZLocalizedString singleQuoted
        = zxi18n("Read <link url='http://x/?a>b'>the guide</link>").withFormat(Zuit::PlainText);
    const ZLocalizedString comment = zxi18n("<!-- a > b -->Open").withFormat(Zuit::RichText);
    // Character data is kept as written, so the letters a and b stay unaccented and > comes out
    // escaped.
    const ZLocalizedString characterData
        = zxi18n("Type <![CDATA[a > b]]> here").withFormat(Zuit::RichText);
    // An underscore may start an XML name, so this is a tag, although not one the markup knows. It
    // passes through with just its content accented.
    const ZLocalizedString underscoreTag = zxi18n("Open <_x>now</_x>").withFormat(Zuit::RichText);

    // The emoji is a base character and a skin tone modifier. The override has to wait until after
    // both, since between them it would split one visible character in two.
    QTest::newRow("ar_XB accelerator before an emoji with a modifier")
        << u"ar_XB"_s << emoji
        << QString(rightToLeftMark + u"&👍🏽"_s + rightToLeftOverride + u" Like"_s
                   + popDirectionalFormatting + rightToLeftMark);
    QTest::newRow("en_XA letters with marks of their own")
        << u"en_XA"_s << decomposed << u"[&Éðîţéŕ çáƒé one]"_s;
    // The key after & is taken with its accent, so the run starts at "diter".
    QTest::newRow("ar_XB accelerator key with its mark")
        << u"ar_XB"_s << decomposed
        << QString(rightToLeftMark + u"&É"_s + rightToLeftOverride + u"diter café"_s
                   + popDirectionalFormatting + rightToLeftMark);
    QTest::newRow("ar_XB accelerator before a placeholder")
        << u"ar_XB"_s << acceleratedArgument
        << QString(rightToLeftMark + u"&"_s + isolated(u"5"_s) + rightToLeftOverride + u" recent"_s
                   + popDirectionalFormatting + rightToLeftMark);
    QTest::newRow("en_XA > in a double-quoted link target")
        << u"en_XA"_s << doubleQuoted
        << u"<html>[Ŕéáð <a href=\"http://x/?a&gt;b\">ţĥé ĝûîðé</a> one two]</html>"_s;
    QTest::newRow("ar_XB > in a single-quoted link target")
        << u"ar_XB"_s << singleQuoted
        << QString(rightToLeftMark + rightToLeftOverride + u"Read "_s + popDirectionalFormatting
                   + rightToLeftOverride + u"the guide"_s + popDirectionalFormatting
                   + u" (http://x/?a>b)"_s + rightToLeftMark);
    QTest::newRow("en_XA > in a comment") << u"en_XA"_s << comment << u"<html>[Öþéñ one]</html>"_s;
    QTest::newRow("en_XA > in character data")
        << u"en_XA"_s << characterData << u"<html>[Ţýþé a &gt; b ĥéŕé one]</html>"_s;
    QTest::newRow("en_XA tag name with an underscore")
        << u"en_XA"_s << underscoreTag << u"<html>[Öþéñ <_x>ñöŵ</_x> one]</html>"_s;
    // A quote left open: the tag ends at its first '>', as the rendering of
    // a malformed text reads it.
    QTest::newRow("ar_XB tag with a quote left open")
        << u"ar_XB"_s << zi18n("Sort <b x='1>2 now")
        << QString(rightToLeftMark + rightToLeftOverride + u"Sort "_s + popDirectionalFormatting
                   + u"<b x='1>"_s + rightToLeftOverride + u"2 now"_s + popDirectionalFormatting
                   + rightToLeftMark);

    // What a program or a user reads back as written: format directives,
    // shortcut keys, paths, URLs, environment variables and the content of
    // code-like elements. ar_XB leaves them outside the mirrored runs.
    QTest::newRow("en_XA printf and Qt directives")
        << u"en_XA"_s
        << zi18n("Saved %s in %5.2f s, %1$s, %-10d%%, %lld, % d, %L1, %Ln, %*d, %2$*1$d")
        << u"[Šáṽéð %s îñ %5.2f š, %1$s, %-10d%%, %lld, % d, %L1, %Ln, %*d, %2$*1$d one two three]"_s;
    // In "% done" the characters "% d" look like the directive with a space flag that the row
    // above keeps. Here they are a percent sign and a word, so the d is accented. The % at the
    // very end must not be read past the text.
    QTest::newRow("en_XA directives next to a percent sign")
        << u"en_XA"_s << zi18n("%s%d of %ld% done, 9 jobs%")
        << u"[%s%d öƒ %ld% döñé, 9 ĵöƀš% one two]"_s;
    // A modifier needs a key to count as a shortcut, so a lone Shift is accented. Ctrl++ is the
    // plus key. F11 is a function key but F123 is not, so its F changes.
    QTest::newRow("en_XA shortcut keys")
        << u"en_XA"_s << zi18n("Press Ctrl+S or ctrl+shift+F5, Ctrl++ and F11, not Shift or F123")
        << u"[Þŕéšš Ctrl+S öŕ ctrl+shift+F5, Ctrl++ áñð F11, ñöţ Šĥîƒţ öŕ Ƒ123 one two three "
           "four]"_s;
    // A slash alone does not make a path: "and/or" is accented on both sides. "B:" followed by a
    // space is not a drive, while D:/data is.
    QTest::newRow("en_XA paths")
        << u"en_XA"_s
        << zi18n("Look in /usr/share/icons, C:\\Users\\me, ~/.config and ../lib, D:/data, not "
                 "and/or in plan B: now.")
        << u"[Ļööķ îñ /usr/share/icons, C:\\Users\\me, ~/.config áñð ../lib, D:/data, ñöţ áñð/öŕ "
           "îñ þļáñ Ɓ: ñöŵ. one two three four]"_s;
    // A $ needs a name after it, so "$/month" is ordinary text. A path that continues a variable,
    // such as ${XDG_DATA_HOME}/apps, is kept together with it.
    QTest::newRow("en_XA environment variables and URLs")
        << u"en_XA"_s
        << zi18n("Set $HOME, ${XDG_DATA_HOME}/apps or %APPDATA%\\Apps; see https://example.org/a?b "
                 "for $/month.")
        << u"[Šéţ $HOME, ${XDG_DATA_HOME}/apps öŕ %APPDATA%\\Apps; šéé https://example.org/a?b ƒöŕ "
           "$/ɱöñţĥ. one two three]"_s;
    QTest::newRow("en_XA text starting with a path")
        << u"en_XA"_s << zi18n("/etc/hosts is read-only") << u"[/etc/hosts îš ŕéáð-öñļý one two]"_s;
    // The separator |/| contains a slash itself. The path has to end before it, with its
    // placeholder still filled by 3.
    QTest::newRow("en_XA path before the scripted part")
        << u"en_XA"_s << zi18n("Open /tmp/%1|/|$[plural %1 'x']").subs(3) << u"[Öþéñ /tmp/3 one]"_s;
    const ZLocalizedString codeLike
        = zxi18n("Run <command>make install</command> in <filename>build dir</filename>, set "
                 "<envar>PATH</envar>, press <shortcut>ctrl+s</shortcut>, type "
                 "<placeholder>name</placeholder>");
    // The elements' contents stay as written, and rendering then adds its own forms: quotes around
    // the file name, $ before PATH, angle brackets around name and a capital in Ctrl+s.
    QTest::newRow("en_XA code-like elements, the shortcut normalised")
        << u"en_XA"_s << codeLike.withFormat(Zuit::PlainText)
        << u"[Ŕûñ make install îñ ‘build dir’, šéţ $PATH, þŕéšš Ctrl+s, ţýþé <name> one two three]"_s;
    // The brackets go outside the phrase elements around the text, inside
    // the structuring ones.
    QTest::newRow("en_XA text in one phrase element")
        << u"en_XA"_s << zxi18n("<emphasis>Everything</emphasis>").withFormat(Zuit::RichText)
        << u"<html>[<i>Éṽéŕýţĥîñĝ</i> one]</html>"_s;
    // The counting word and the bracket follow the emphasis but stay within the paragraph; after
    // </p> they would be a text of their own.
    QTest::newRow("en_XA phrase element at the end of a paragraph")
        << u"en_XA"_s
        << zxi18n("<para>Save <emphasis>all</emphasis></para>").withFormat(Zuit::RichText)
        << u"<html><p>[Šáṽé <i>áļļ</i> one]</p></html>"_s;
    QTest::newRow("en_XA text starting with a shortcut")
        << u"en_XA"_s << zxi18n("<shortcut>Ctrl+S</shortcut> saves").withFormat(Zuit::RichText)
        << u"<html>[<b>Ctrl+S</b> šáṽéš one]</html>"_s;
    QTest::newRow("ar_XB paragraphs get no text before them")
        << u"ar_XB"_s << zxi18n("<para>One</para><para>Two</para>").withFormat(Zuit::PlainText)
        << mirroredText(u"⟪One⟫\n\n⟪Two⟫"_s);
    QTest::newRow("ar_XB scripted part split off")
        << u"ar_XB"_s << zi18n("Open %1|/|$[plural %1 'x']").subs(3)
        << mirroredText(u"⟪Open ⟫"_s + isolated(u"3"_s));
    // The last % is followed by a full stop and starts no directive, so "at 50%." is one run.
    QTest::newRow("ar_XB printf directives")
        << u"ar_XB"_s << zi18n("Saved %s in %5.2f s, %1$s, %2$*1$d at 50%.")
        << mirroredText(u"⟪Saved ⟫%s⟪ in ⟫%5.2f⟪ s, ⟫%1$s⟪, ⟫%2$*1$d⟪ at 50%.⟫"_s);
    QTest::newRow("ar_XB shortcut keys") << u"ar_XB"_s << zi18n("Press Ctrl+S or alt+tab.")
                                         << mirroredText(u"⟪Press ⟫Ctrl+S⟪ or ⟫alt+tab⟪.⟫"_s);
    // The comma and the full stop after a path or variable belong to the sentence and open the
    // next run.
    QTest::newRow("ar_XB paths and variables")
        << u"ar_XB"_s << zi18n("Open ~/.config, %APPDATA% or $HOME.")
        << mirroredText(u"⟪Open ⟫~/.config⟪, ⟫%APPDATA%⟪ or ⟫$HOME⟪.⟫"_s);
    QTest::newRow("ar_XB code-like elements, the shortcut normalised")
        << u"ar_XB"_s
        << zxi18n("Press <shortcut>ctrl+s</shortcut> in <filename>my dir</filename>")
               .withFormat(Zuit::PlainText)
        << mirroredText(u"⟪Press ⟫Ctrl+s⟪ in ⟫‘my dir’"_s);
}

void tst_PseudoLanguage::rendered()
{
    // The names fetched here must match the columns of rendered_data(). The language goes in as an
    // argument of toString(), so a row leaves the process-wide list alone.
    QFETCH(QString, language);
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    QCOMPARE(message.toString(QStringList {language}), expected);
}

// Arguments and markup keep their own direction: they are never inside an
// override.
void tst_PseudoLanguage::mirroredRunsLeaveArgumentsOut()
{
    // The text begins and ends with an argument, so there is no run at either edge, not even an
    // empty one; just the arrow with its spaces is mirrored.
    const QString text
        = zi18n("%1 → %2").subs(u"left"_s).subs(u"right"_s).toString(QStringList {u"ar_XB"_s});
    QCOMPARE(text,
             QString(rightToLeftMark + isolated(u"left"_s) + rightToLeftOverride + u" → "_s
                     + popDirectionalFormatting + isolated(u"right"_s) + rightToLeftMark));
}

// A pseudo-language after the source language is never reached, and the
// library's own patterns stay as they are.
void tst_PseudoLanguage::otherLanguagesAreUntouched()
{
    // The list is walked in order and en_US, the language of the source texts, ends it before
    // en_XA is tried.
    QCOMPARE(zi18n("Open").toString(QStringList {u"en_US"_s, u"en_XA"_s}), u"Open"_s);
    QCOMPARE(zi18nd("zi18n6", "Open").toString(QStringList {u"en_XA"_s}), u"Open"_s);
    // A language whose name merely starts like a pseudo-language is not one.
    QCOMPARE(zi18n("Open").toString(QStringList {u"en_XAB"_s}), u"Open"_s);
}

void tst_PseudoLanguage::widgetTr()
{
    ZLocalizedTranslator translator;
    translator.setTranslationDomain(u"zx6pseudo"_s);
    translator.addContextToMonitor(u"SettingsLabel"_s);
    QCoreApplication::installTranslator(&translator);
    ZLocalizedString::setLanguages({u"en_XA"_s});
    // Constructing the label makes the translation, so this must stand between setting and
    // clearing the languages. The label keeps that text after the translator is gone.
    const SettingsLabel label;
    ZLocalizedString::clearLanguages();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(label.text(), u"[Šĥöŵ 4 šéţţîñĝš one two]"_s);
}

void tst_PseudoLanguage::qmlI18n()
{
    QQmlEngine engine;
    ZLocalizedContext context;
    // The context object gives the QML code below its i18n functions, so it must be set before the
    // component is created.
    engine.rootContext()->setContextObject(&context);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property string text: "
                      "xi18nc('@info', 'Delete <filename>%1</filename>?', 'a.txt'); "
                      "property string plain: i18n('Open %1', 2) }",
                      QUrl());
    // The property expressions are evaluated during create(), so the language has to be set before
    // it.
    ZLocalizedString::setLanguages({u"en_XA"_s});
    const std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Both texts are read before the languages are cleared and compared afterwards, so a failed
    // comparison cannot leave en_XA set for a later test.
    const QString text = object->property("text").toString();
    const QString plain = object->property("plain").toString();
    ZLocalizedString::clearLanguages();
    QCOMPARE(text, u"<html>[Ðéļéţé ‘<tt>a.txt</tt>’? one]</html>"_s);
    QCOMPARE(plain, u"[Öþéñ 2 one]"_s);
}

// This variant of the main macro creates an application with widget support, which SettingsLabel
// needs.
QTEST_MAIN(tst_PseudoLanguage)
#include "tst_pseudolanguage.moc"
