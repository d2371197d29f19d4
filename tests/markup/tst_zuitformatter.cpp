// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "logtext_p.h"
#include "shownargument.h"
#include "terminalcontrol.h"
#include "zlocalizedstring.h"
#include "zuitformatter_p.h"
#include "zuitsetup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks how marked-up messages become plain, rich or terminal text and which warnings that gives.
// Data functions fill tables of inputs and expectations, and the test of the same name runs once
// per row. Input goes through render(), which builds a formatter for a given domain, or through
// message functions such as zxi18nc() where arguments are filled in. A LogCapture must exist
// before the render whose warnings are wanted, since they are read back from it afterwards. The
// languages, the application domain and the patterns of two extra domains are process-wide state
// that initTestCase() sets once. The helpers wrapped(), shown() and outputBound() restate rules of
// the formatter and have to change with them.
const QByteArray testDomain = "tst-formatter";

// Each call makes its own ZuitFormatter, so anything one call leaves to the next must live outside
// that object, which is what messagesAreIndependent() looks for. With Zuit::UndefinedFormat the
// marker in the context chooses the format; a requested format wins over the marker. The two
// parameters that few tests need come last, so the order differs from that of format().
QString render(const QString &text, Zuit::VisualFormat format, const QString &context = {},
               const QByteArray &domain = testDomain)
{
    return ZuitFormatter(u"en_US"_s).format(domain, context, text, format);
}

// Restates the element that encloses a message while it is parsed. Warnings quote the message with
// it, and a markup error names it as the last tag if no other was read. The two tags add 23 + 24 =
// 47 characters, which matters for the cut in shown().
QString wrapped(const QString &text)
{
    return u"<__zuit_internal_top__>"_s + text + u"</__zuit_internal_top__>"_s;
}

// The wrapped message as element warnings show it: cut after 80 characters,
// on one line.
QString shown(const QString &text)
{
    const QString message = wrapped(text);
    // The cut comes before the escaping, so the 80 counts characters of the message and not of its
    // escaped form. With 47 characters of wrapping, a text of 33 makes exactly 80 and stays whole;
    // a text of 34 makes 81 and loses its last character to the three dots.
    QString cut = message.size() > 80 ? message.left(80) + u"..."_s : message;
    // Line ends are the only characters rewritten here. Rows that hold other control characters,
    // as in warningsQuoteOnOneLine_data(), spell out their expected warning instead.
    return cut.replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
}

// The longest text a message of this size may render to.
qsizetype outputBound(const QString &text)
{
    // Linear in the input, with a fixed allowance so that short texts have room: 941 characters
    // give 16 * 941 + 4096 = 19,152. Rows of hostileTranslations_data() sit exactly on this limit
    // and the expected warning prints the number, so factor and allowance must equal those of the
    // formatter.
    return 16 * text.size() + 4096;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A slot named like a test with "_data" added fills the table for that test, so renaming
// one of a pair without the other leaves the test without its rows. The class lives in a source
// file, hence the moc include at the very end.
class tst_ZuitFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void builtinTags_data();
    void builtinTags();
    void entitiesAndAmpersands_data();
    void entitiesAndAmpersands();
    void structure_data();
    void structure();
    void tagClasses_data();
    void tagClasses();
    void elementWarnings_data();
    void elementWarnings();
    void salvage_data();
    void salvage();
    void markupErrorWarning();
    void markers_data();
    void markers();
    void bareNumberFormat();
    void shortcutsAndInterfaces_data();
    void shortcutsAndInterfaces();
    void attributeValuesStayEscaped();
    void publicPath();
    void oddInputs_data();
    void oddInputs();
    void readerRendersAsTokenizer_data();
    void readerRendersAsTokenizer();
    void messagesAreIndependent_data();
    void messagesAreIndependent();
    void argumentsAreData_data();
    void argumentsAreData();
    void controlCharacters_data();
    void controlCharacters();
    void terminalControls_data();
    void terminalControls();
    void terminalTextHoldsNoControl_data();
    void terminalTextHoldsNoControl();
    void loneSurrogateReferences_data();
    void loneSurrogateReferences();
    void nestedMessageFill_data();
    void nestedMessageFill();
    void hostileTranslations_data();
    void hostileTranslations();
    void warningsQuoteOnOneLine_data();
    void warningsQuoteOnOneLine();
};

// Qt Test calls this slot once, before the first test. Whatever is registered here stays in force
// for every later test, so the special patterns go into domains of their own and testDomain keeps
// the built-in ones.
void tst_ZuitFormatter::initTestCase()
{
    // With the language fixed, the expected strings do not depend on the locale of the machine
    // that runs the test.
    ZLocalizedString::setLanguages({u"en_US"_s});
    // Messages made by zi18n() and zxi18nc() name no domain. They take the application domain, so
    // they meet the same patterns as render() does by default.
    ZLocalizedString::setApplicationDomain(testDomain);
    // A terminal pattern of its own, so that markers selecting terminal text show.
    Zuit::setupForDomain("tst-markers")
        .setTagPattern(u"emphasis"_s, {}, Zuit::TermText, zi18nd("tst", "_%1_"));
    // Patterns that repeat their content, as a hostile catalog could make them.
    ZuitSetup &hostile = Zuit::setupForDomain("tst-hostile");
    // Thirty tags, r0 to r29, each write their content four times. Nested in one another they
    // would make 4^30, more than 10^18, copies of the innermost text. No terminal pattern is set
    // for them, so rows that use this domain ask for plain or rich text.
    for (int i = 0; i < 30; ++i) {
        for (const auto format : {Zuit::PlainText, Zuit::RichText})
            hostile.setTagPattern(u"r%1"_s.arg(i), {}, format, zi18nd("tst", "%1%1%1%1"));
    }
}

// The rich column holds the bare result of the pattern; builtinTags() puts the html element around
// it. All expectations are literals, which makes this table the reference for the patterns. Other
// tests, such as tagClasses(), only compare renders with each other.
void tst_ZuitFormatter::builtinTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("rich");

    QTest::newRow("title") << u"<title>T</title>"_s << u"== T =="_s << u"<h2>T</h2>"_s;
    QTest::newRow("subtitle") << u"<subtitle>S</subtitle>"_s << u"~ S ~"_s << u"<h3>S</h3>"_s;
    QTest::newRow("para") << u"<para>P</para>"_s << u"P"_s << u"<p>P</p>"_s;
    // The line feed stands between items only, not before the first or after the last, and it is
    // written in rich text too.
    QTest::newRow("list") << u"<list><item>a</item><item>b</item></list>"_s << u"  * a\n  * b"_s
                          << u"<ul><li>a</li>\n<li>b</li></ul>"_s;
    QTest::newRow("note") << u"<note>n</note>"_s << u"Note: n"_s << u"<i>Note</i>: n"_s;
    QTest::newRow("note label") << u"<note label='Tip'>n</note>"_s << u"Tip: n"_s
                                << u"<i>Tip</i>: n"_s;
    QTest::newRow("warning") << u"<warning>w</warning>"_s << u"WARNING: w"_s
                             << u"<b>Warning</b>: w"_s;
    // A label replaces the whole default word and is used as written. That is why the plain text
    // has "Caution" here but "WARNING" in capitals without a label.
    QTest::newRow("warning label")
        << u"<warning label='Caution'>w</warning>"_s << u"Caution: w"_s << u"<b>Caution</b>: w"_s;
    // Without a url the content serves both as target and as text, so rich text holds it twice.
    // Nested links therefore double their content at each level, which hostileTranslations_data()
    // uses to make output grow.
    QTest::newRow("link") << u"<link>http://x</link>"_s << u"http://x"_s
                          << u"<a href=\"http://x\">http://x</a>"_s;
    QTest::newRow("link url") << u"<link url='u'>text</link>"_s << u"text (u)"_s
                              << u"<a href=\"u\">text</a>"_s;
    QTest::newRow("filename") << u"<filename>/tmp/x</filename>"_s << u"‘/tmp/x’"_s
                              << u"‘<tt>/tmp/x</tt>’"_s;
    QTest::newRow("application") << u"<application>App</application>"_s << u"App"_s << u"App"_s;
    QTest::newRow("command") << u"<command>ls</command>"_s << u"ls"_s << u"<tt>ls</tt>"_s;
    QTest::newRow("command section")
        << u"<command section='1'>ls</command>"_s << u"ls(1)"_s << u"<tt>ls(1)</tt>"_s;
    QTest::newRow("resource") << u"<resource>r</resource>"_s << u"“r”"_s << u"“r”"_s;
    QTest::newRow("icode") << u"<icode>x=1</icode>"_s << u"“x=1”"_s << u"<tt>x=1</tt>"_s;
    // The line feeds belong to the plain pattern and stay even at the start and end of a message.
    // In structure_data() the first of them counts towards the spacing before the block.
    QTest::newRow("bcode") << u"<bcode>code</bcode>"_s << u"\ncode\n"_s << u"<pre>code</pre>"_s;
    QTest::newRow("shortcut") << u"<shortcut>Ctrl+S</shortcut>"_s << u"Ctrl+S"_s
                              << u"<b>Ctrl+S</b>"_s;
    QTest::newRow("interface") << u"<interface>File|Save</interface>"_s << u"|File→Save|"_s
                               << u"<i>File→Save</i>"_s;
    QTest::newRow("emphasis") << u"<emphasis>x</emphasis>"_s << u"*x*"_s << u"<i>x</i>"_s;
    QTest::newRow("emphasis strong")
        << u"<emphasis strong='1'>x</emphasis>"_s << u"**x**"_s << u"<b>x</b>"_s;
    // The presence of the attribute selects the pattern. Its value is not looked at, so even 'no'
    // gives strong emphasis.
    QTest::newRow("emphasis strong, any value")
        << u"<emphasis strong='no'>x</emphasis>"_s << u"**x**"_s << u"<b>x</b>"_s;
    QTest::newRow("placeholder") << u"<placeholder>name</placeholder>"_s << u"<name>"_s
                                 << u"&lt;<i>name</i>&gt;"_s;
    QTest::newRow("email") << u"<email>a@b</email>"_s << u"<a@b>"_s
                           << u"&lt;<a href=\"mailto:a@b\">a@b</a>&gt;"_s;
    QTest::newRow("email address") << u"<email address='a@b'>Al</email>"_s << u"Al <a@b>"_s
                                   << u"<a href=\"mailto:a@b\">Al</a>"_s;
    QTest::newRow("envar") << u"<envar>HOME</envar>"_s << u"$HOME"_s << u"<tt>$HOME</tt>"_s;
    QTest::newRow("message") << u"<message>m</message>"_s << u"/m/"_s << u"<i>m</i>"_s;
    QTest::newRow("nl") << u"<nl/>"_s << u"\n"_s << u"<br/>"_s;
    // A message may name the wrapping element itself. It is then nested in the real one, and its
    // pattern adds nothing to the content.
    QTest::newRow("internal top tag")
        << u"<__zuit_internal_top__>x</__zuit_internal_top__>"_s << u"x"_s << u"x"_s;
}

// Terminal text has the plain patterns of the built-in table.
void tst_ZuitFormatter::builtinTags()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(QString, rich);

    // Created ahead of the three renders, so the empty list compared at the end covers every
    // format: no built-in tag may warn with the attributes used in the table.
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, Zuit::PlainText), plain);
    QCOMPARE(render(text, Zuit::TermText), plain);
    QCOMPARE(render(text, Zuit::RichText), u"<html>"_s + rich + u"</html>"_s);
    QCOMPARE(capture.warnings(), QStringList());
}

// Several constructs come twice, once in bare text and once inside or beside an element, because
// both forms have to resolve entities alike. Plain text shows the characters that entities stand
// for, while rich text must still be valid markup afterwards.
void tst_ZuitFormatter::entitiesAndAmpersands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected");

    const auto plain = Zuit::PlainText;
    const auto rich = Zuit::RichText;
    QTest::newRow("lone ampersand, no tags") << u"Save & Quit"_s << plain << u"Save & Quit"_s;
    // In rich text just the ampersand that starts no reference is escaped. The references after it
    // stay as written; escaping them as well would show "&amp;" to the user.
    QTest::newRow("lone ampersand, no tags, rich")
        << u"&Open &amp; &#65;"_s << rich << u"<html>&amp;Open &amp; &#65;</html>"_s;
    QTest::newRow("lone ampersand with a tag")
        << u"<emphasis>Save</emphasis> & Quit"_s << plain << u"*Save* & Quit"_s;
    QTest::newRow("lone ampersand with a tag, rich")
        << u"<emphasis>Save</emphasis> & Quit"_s << rich
        << u"<html><i>Save</i> &amp; Quit</html>"_s;
    QTest::newRow("amp, no tags") << u"a &amp; b"_s << plain << u"a & b"_s;
    QTest::newRow("amp, no tags, rich") << u"a &amp; b"_s << rich << u"<html>a &amp; b</html>"_s;
    QTest::newRow("character references") << u"&#x41;&#65;"_s << plain << u"AA"_s;
    QTest::newRow("character references in a tag")
        << u"<emphasis>&#x41;&#65;</emphasis>"_s << plain << u"*AA*"_s;
    QTest::newRow("not a reference") << u"&#xZZ;"_s << plain << u"&#xZZ;"_s;
    // XML knows hexadecimal references with a lower-case x only, so this one is text and its
    // ampersand is literal.
    QTest::newRow("upper-case X is no hex reference") << u"&#X41;"_s << plain << u"&#X41;"_s;
    QTest::newRow("upper-case name is protected")
        << u"<emphasis>&Amp;</emphasis>"_s << plain << u"*&Amp;*"_s;
    QTest::newRow("unknown lower-case name stays") << u"&copy; x"_s << plain << u"&copy; x"_s;
    QTest::newRow("nbsp, plain") << u"<emphasis>a&nbsp;b</emphasis>"_s << plain << u"*a\u00a0b*"_s;
    // The name nbsp is not one of the five that XML predefines. It becomes the character U+00A0 in
    // both formats, whereas the entities for markup characters stay escaped in rich text.
    QTest::newRow("nbsp, rich") << u"<emphasis>a&nbsp;b</emphasis>"_s << rich
                                << u"<html><i>a\u00a0b</i></html>"_s;
    QTest::newRow("escaped markup, plain")
        << u"<emphasis>&lt;b&gt;</emphasis>"_s << plain << u"*<b>*"_s;
    QTest::newRow("escaped markup, rich")
        << u"<emphasis>&lt;b&gt;</emphasis>"_s << rich << u"<html><i>&lt;b&gt;</i></html>"_s;
    QTest::newRow("apostrophe and quote")
        << u"<emphasis>&apos;&quot;</emphasis>"_s << rich << u"<html><i>&apos;&quot;</i></html>"_s;
    QTest::newRow("reference above U+FFFF") << u"&#x1F600;"_s << plain << u"\U0001F600"_s;
    // A code that names no character leaves the reference standing as text. Surrogates, D800 to
    // DFFF, are such codes, as is everything above 10FFFF.
    QTest::newRow("surrogate code stays") << u"&#xD800;"_s << plain << u"&#xD800;"_s;
    QTest::newRow("beyond Unicode stays") << u"&#x110000;"_s << plain << u"&#x110000;"_s;
    // The number is larger than a 32-bit int can hold, 2,147,483,647. A conversion that wrapped
    // around could land on some valid character, so overflow has to count as "not a reference".
    QTest::newRow("beyond int stays") << u"&#99999999999;"_s << plain << u"&#99999999999;"_s;
    // Resolving is a single pass. The ampersand made from "&amp;" must not join the "lt;" after
    // it, or text that an author escaped on purpose would turn into "<".
    QTest::newRow("resolved once") << u"&amp;lt;"_s << plain << u"&lt;"_s;
    QTest::newRow("resolved once in a tag")
        << u"<emphasis>&amp;lt;</emphasis>"_s << plain << u"*&lt;*"_s;
    // Patterns use %1 for the content. A %1 or %2 that is already in the message is ordinary text
    // and must not be taken for such a place when the pattern is filled.
    QTest::newRow("placeholders in text are untouched")
        << u"<emphasis>%1</emphasis> %2"_s << plain << u"*%1* %2"_s;
}

void tst_ZuitFormatter::entitiesAndAmpersands()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);
    QCOMPARE(render(text, format), expected);
}

void tst_ZuitFormatter::structure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected");

    const auto plain = Zuit::PlainText;
    const auto rich = Zuit::RichText;
    // A paragraph is set off by a blank line, that is two line feeds, but only between blocks and
    // not at the ends of the message.
    QTest::newRow("paragraphs") << u"<para>One</para><para>Two</para>"_s << plain
                                << u"One\n\nTwo"_s;
    QTest::newRow("paragraphs, rich") << u"<para>One</para><para>Two</para>"_s << rich
                                      << u"<html><p>One</p>\n\n<p>Two</p></html>"_s;
    // Only the missing line feeds are added: one is there, so one more makes the blank line. In
    // the next row three are already there and none is added or taken away.
    QTest::newRow("newline already there")
        << u"Intro\n<para>P</para>"_s << plain << u"Intro\n\nP"_s;
    QTest::newRow("enough newlines already")
        << u"Intro\n\n\n<para>P</para>"_s << plain << u"Intro\n\n\nP"_s;
    QTest::newRow("title then paragraph")
        << u"<title>T</title><para>P</para>"_s << plain << u"== T ==\n\nP"_s;
    // A list wants one line feed before it, not the two of a paragraph.
    QTest::newRow("list after paragraph")
        << u"<para>P</para><list><item>a</item></list>"_s << plain << u"P\n  * a"_s;
    QTest::newRow("newlines inside a paragraph") << u"<para>a<nl/>b</para>"_s << plain << u"a\nb"_s;
    // Two line feeds are wanted before the block and its plain pattern "\n%1\n" supplies the first
    // itself, so one is added: "See", two line feeds, then the code and the closing line feed of
    // the pattern.
    QTest::newRow("code block counts its own newline")
        << u"See<bcode>x</bcode>"_s << plain << u"See\n\nx\n"_s;
    QTest::newRow("structuring tag inside phrase tag")
        << u"<emphasis><para>x</para></emphasis>"_s << plain << u"*x*"_s;
    // A note is a phrase tag, so the list and item in it are unwrapped to their content and
    // neither the bullet nor a line feed appears.
    QTest::newRow("list inside note")
        << u"<note><list><item>a</item></list></note>"_s << plain << u"Note: a"_s;
    QTest::newRow("phrase inside structure") << u"<para><emphasis>x</emphasis> y</para>"_s << rich
                                             << u"<html><p><i>x</i> y</p></html>"_s;
    QTest::newRow("comments and instructions are dropped")
        << u"a<!-- c --><?pi x?>b"_s << plain << u"ab"_s;
    // CDATA content is text that never was markup. In rich text its angle brackets have to be
    // escaped, or it would turn into an element.
    QTest::newRow("CDATA is text")
        << u"<emphasis><![CDATA[<b>]]></emphasis>"_s << rich << u"<html><i>&lt;b&gt;</i></html>"_s;
}

void tst_ZuitFormatter::structure()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);
    // Some rows do warn, for instance a structuring tag inside a phrase tag. Only the text is
    // compared here; elementWarnings() checks the wording.
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, format), expected);
}

// Structuring tags are unwrapped inside a phrase tag; phrase tags nest anywhere.
void tst_ZuitFormatter::tagClasses_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("structuring");

    // Each row is named after its tag. A tag that moves between the two classes must move between
    // these two lists.
    for (const char *tag : {"__zuit_internal_top__", "title", "subtitle", "para", "list", "item"})
        QTest::newRow(tag) << QString::fromLatin1(tag) << true;
    for (const char *tag : {"note", "warning", "link", "filename", "application", "command",
                            "resource", "icode", "bcode", "shortcut", "interface", "emphasis",
                            "placeholder", "email", "envar", "message", "nl"})
        QTest::newRow(tag) << QString::fromLatin1(tag) << false;
}

void tst_ZuitFormatter::tagClasses()
{
    QFETCH(QString, tag);
    QFETCH(bool, structuring);

    // QString::arg() replaces every occurrence of the lowest place number, so a single argument
    // fills both the opening and the closing tag.
    const QString inner = u"<%1>x</%1>"_s.arg(tag);
    // Rendered before the capture starts, so that a warning from this call cannot count below. The
    // result is the yardstick for the nested forms: for "note" it is "Note: x".
    const QString alone = render(inner, Zuit::PlainText);
    LogCapture capture("zx.i18n.zuit");
    // Emphasis is a phrase tag. A structuring tag in it loses its own pattern and leaves "*x*",
    // while a phrase tag keeps it, as in "*Note: x*".
    QCOMPARE(render(u"<emphasis>"_s + inner + u"</emphasis>"_s, Zuit::PlainText),
             structuring ? u"*x*"_s : u"*"_s + alone + u"*"_s);
    // Unwrapping is reported once. The count is taken before the next render, whose warnings are
    // not part of this check.
    QCOMPARE(capture.warnings().size(), structuring ? 1 : 0);
    // Inside a structuring tag every tag formats as it does at the top.
    QCOMPARE(render(u"<para>"_s + inner + u"</para>"_s, Zuit::PlainText), alone);
}

// The warnings column is compared as a whole list, so a row with an empty list asserts silence and
// the order counts where there are several. An unknown tag is kept in the output; an unknown
// attribute of a known tag is dropped.
void tst_ZuitFormatter::elementWarnings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("warnings");

    const QString foo = u"<foo a='1'>x</foo>"_s;
    QTest::newRow("unknown tag") << foo << foo
                                 << QStringList {u"Tag 'foo' is not defined in message {%1}."_s.arg(
                                        wrapped(foo))};
    // The output carries the tag name in lower case, and so does the name in the warning, but the
    // quoted message keeps the spelling of its author.
    QTest::newRow("unknown tag, lower-cased")
        << u"<Foo>x</Foo>"_s << u"<foo>x</foo>"_s
        << QStringList {
               u"Tag 'foo' is not defined in message {%1}."_s.arg(shown(u"<Foo>x</Foo>"_s))};
    QTest::newRow("unknown empty element")
        << u"<foo/>"_s << u"<foo></foo>"_s
        << QStringList {u"Tag 'foo' is not defined in message {%1}."_s.arg(shown(u"<foo/>"_s))};
    // The value holds an apostrophe, so it must keep its double quotes; single ones would end it
    // after "it". The other value keeps the single quotes it was written with.
    QTest::newRow("unknown tag keeps quotes of values")
        << u"<foo a=\"it's\" B='x'>y</foo>"_s << u"<foo a=\"it's\" b='x'>y</foo>"_s
        << QStringList {u"Tag 'foo' is not defined in message {%1}."_s.arg(
               shown(u"<foo a=\"it's\" B='x'>y</foo>"_s))};
    QTest::newRow("known tag inside unknown tag")
        << u"<foo><emphasis>x</emphasis></foo>"_s << u"<foo>*x*</foo>"_s
        << QStringList {u"Tag 'foo' is not defined in message {%1}."_s.arg(
               shown(u"<foo><emphasis>x</emphasis></foo>"_s))};
    QTest::newRow("tag names are case-insensitive")
        << u"<EMPHASIS>x</EMPHASIS>"_s << u"*x*"_s << QStringList();
    QTest::newRow("attribute names are case-insensitive")
        << u"<Link URL='u'>t</Link>"_s << u"t (u)"_s << QStringList();
    QTest::newRow("unknown attribute")
        << u"<emphasis foo='1'>x</emphasis>"_s << u"*x*"_s
        << QStringList {u"Attribute 'foo' not defined for tag 'emphasis' in message {%1}."_s.arg(
               shown(u"<emphasis foo='1'>x</emphasis>"_s))};
    QTest::newRow("structuring tag inside phrase tag")
        << u"<emphasis><para>x</para></emphasis>"_s << u"*x*"_s
        << QStringList {u"Structuring tag ('para') cannot be subtag of phrase tag ('emphasis') in "
                        "message {%1}."_s.arg(shown(u"<emphasis><para>x</para></emphasis>"_s))};

    // 111 characters of text and 47 of wrapping make 158, so the quote ends after 80: the opening
    // tag of 23, "<foo>" and 52 of the 100 letters.
    const QString longText = u"<foo>"_s + QString(100, u'x') + u"</foo>"_s;
    QTest::newRow("long message is shortened")
        << longText << longText
        << QStringList {
               u"Tag 'foo' is not defined in message {%1...}."_s.arg(wrapped(longText).left(80))};
}

void tst_ZuitFormatter::elementWarnings()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QStringList, warnings);

    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, Zuit::PlainText), expected);
    QCOMPARE(capture.warnings(), warnings);
}

// Text that is not well-formed still shows what can be formatted. Many rows break an otherwise
// good message with a trailing "<" to get there. Known tags without attributes are formatted,
// known tags with attributes stay as text, and unknown tags stay as written.
void tst_ZuitFormatter::salvage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected");

    const auto plain = Zuit::PlainText;
    QTest::newRow("unclosed tag") << u"<emphasis>x"_s << plain << u"<emphasis>x"_s;
    QTest::newRow("closed tags still format")
        << u"<emphasis>a</emphasis> <b"_s << plain << u"*a* <b"_s;
    QTest::newRow("rich text is wrapped once")
        << u"<emphasis>a</emphasis> <b"_s << Zuit::RichText << u"<html><i>a</i> <b</html>"_s;
    // Names the formatter does not know, like "&copy;", stay as they are, while its own are
    // resolved even though the message as a whole could not be parsed.
    QTest::newRow("own entities resolved in plain text")
        << u"<emphasis>x</emphasis>&copy;&amp;&lt;&nbsp;"_s << plain << u"*x*&copy;&<\u00a0"_s;
    QTest::newRow("entities stay in rich text, lone ampersands escaped")
        << u"<emphasis>x</emphasis>&copy;&amp; &Open<"_s << Zuit::RichText
        << u"<html><i>x</i>&copy;&amp; &amp;Open<</html>"_s;
    QTest::newRow("nested elements")
        << u"<para><emphasis>x</emphasis></para><"_s << plain << u"*x*<"_s;
    QTest::newRow("empty elements") << u"a<nl/>b<"_s << plain << u"a\nb<"_s;
    QTest::newRow("unknown elements stay")
        << u"<foo>x</foo><bar/><"_s << plain << u"<foo>x</foo><bar/><"_s;
    QTest::newRow("known tag with attributes stays text")
        << u"<link url='u'>t</link><"_s << plain << u"<link url='u'>t</link><"_s;
    // A known tag kept as text is escaped in rich text, so that the user sees it. The stray "<" at
    // the end is left raw, and so are unknown tags in the rows below.
    QTest::newRow("known tag with attributes stays text, rich")
        << u"<link url='u'>t</link><"_s << Zuit::RichText
        << u"<html>&lt;link url='u'&gt;t&lt;/link&gt;<</html>"_s;
    QTest::newRow("known empty element with attributes stays text")
        << u"a<nl x='1'/>b<"_s << plain << u"a<nl x='1'/>b<"_s;
    // Keeping the note tags as text does not stop the formatting of what stands between them.
    QTest::newRow("content of a tag kept as text still formats")
        << u"<note label='L'><emphasis>x</emphasis></note><"_s << plain
        << u"<note label='L'>*x*</note><"_s;
    QTest::newRow("unknown tag with attributes, rich")
        << u"<foo a='1'>x</foo><"_s << Zuit::RichText << u"<html><foo a='1'>x</foo><</html>"_s;
    // The closing emphasis tag finds its opening one across the link that is still open. The link
    // tags are then left without a partner inside or outside and both stay as text.
    QTest::newRow("crossed tags") << u"<emphasis><link>x</emphasis></link>"_s << plain
                                  << u"*<link>x*</link>"_s;
    QTest::newRow("closing the top tag early")
        << u"</__zuit_internal_top__>tail"_s << plain << u"</__zuit_internal_top__>tail"_s;
    // Elements nested in 64 others still format; deeper ones stay as written.
    // Every level copies what it holds: the tail keeps that within the budget.
    const auto nestedIn = [](int levels, const QString &inner) {
        // Builds from the inside out: t0 ends up outermost and the highest number innermost. Every
        // level has its own name, so each closing tag fits just one opening tag.
        QString text = inner;
        for (int i = levels - 1; i >= 0; --i)
            text = u"<t%1>"_s.arg(i) + text + u"</t%1>"_s.arg(i);
        // For 64 levels the tags and the innermost element take about 700 characters, and copying
        // them at each level adds up to about 23,000. Without the tail the bound would be near
        // 15,400; the 1000 letters raise it to about 31,400. The final "<" is what breaks the
        // markup.
        return text + QString(1000, u'y') + u"<"_s;
    };
    const QString innermost = u"<emphasis>x</emphasis>"_s;
    QTest::newRow("salvage at its nesting limit")
        << nestedIn(64, innermost) << plain << nestedIn(64, u"*x*"_s);
    // One level more leaves the emphasis inside 65 elements, so the expected output is the input
    // itself.
    QTest::newRow("salvage beyond its nesting limit")
        << nestedIn(65, innermost) << plain << nestedIn(65, innermost);
    QTest::newRow("text after the top tag is kept")
        << u"<emphasis>a</emphasis></__zuit_internal_top__><emphasis>b</emphasis>"_s << plain
        << u"*a*</__zuit_internal_top__>*b*"_s;
}

void tst_ZuitFormatter::salvage()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);

    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, format), expected);
}

void tst_ZuitFormatter::markupErrorWarning()
{
    LogCapture capture("zx.i18n.zuit");
    render(u"<emphasis>x"_s, Zuit::PlainText);
    const QStringList warnings = capture.warnings();
    QCOMPARE(warnings.size(), 1);
    // The wrapped message has 58 characters and is below the cut, so the beginning of the warning
    // and its end quote the same text.
    const QString message = wrapped(u"<emphasis>x"_s);
    const QString head = u"Markup error in message {%1}: "_s.arg(message);
    const QString tail = u". Last tag parsed: emphasis. Complete message follows:\n"_s + message;
    QVERIFY2(warnings[0].startsWith(head) && warnings[0].endsWith(tail), qPrintable(warnings[0]));
    // The reader's own error string sits in between.
    QVERIFY(warnings[0].size() > head.size() + tail.size());
}

// The domain gives emphasis three different looks, so the output alone tells which format the
// marker chose: stars for plain, an i element for rich, underscores for terminal text.
void tst_ZuitFormatter::markers_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("warnings");

    const QString plain = u"*x*"_s;
    const QString rich = u"<html><i>x</i></html>"_s;
    const QString term = u"_x_"_s;
    // Without a marker the text is plain. The same fallback applies below when the role is unknown
    // and no format is given.
    QTest::newRow("no context") << QString() << plain << QStringList();
    QTest::newRow("no marker") << u"info"_s << plain << QStringList();
    QTest::newRow("@info") << u"@info"_s << rich << QStringList();
    QTest::newRow("@info:status") << u"@info:status"_s << plain << QStringList();
    QTest::newRow("@info:shell") << u"@info:shell"_s << term << QStringList();
    QTest::newRow("@info:tooltip") << u"@info:tooltip"_s << rich << QStringList();
    QTest::newRow("upper case") << u"@INFO:TOOLTIP"_s << rich << QStringList();
    QTest::newRow("@action:button") << u"@action:button"_s << plain << QStringList();
    QTest::newRow("@title") << u"@title"_s << plain << QStringList();
    QTest::newRow("item takes inmenu too") << u"@item:inmenu"_s << plain << QStringList();
    QTest::newRow("format wins") << u"@action:button/rich"_s << rich << QStringList();
    QTest::newRow("term format") << u"@label/term"_s << term << QStringList();
    QTest::newRow("blanks and trailing words")
        << u"  @info:status/rich Some words"_s << rich << QStringList();
    // Any blank ends the marker. The word after the tab is not read as a cue; otherwise this would
    // give terminal text.
    QTest::newRow("words after a tab") << u"@info\tshell"_s << rich << QStringList();
    QTest::newRow("unknown role") << u"@foo"_s << plain
                                  << QStringList {u"Unknown role '@foo' in UI marker in context "
                                                  "{@foo}."_s};
    // The role and the format are judged separately: a bad role gives a warning, yet the format
    // after the slash still takes effect.
    QTest::newRow("unknown role with format")
        << u"@foo/rich"_s << rich
        << QStringList {u"Unknown role '@foo' in UI marker in context {@foo/rich}."_s};
    // The cue exists but belongs to another role. It is ignored with a warning and the default of
    // the role, rich for @info, applies.
    QTest::newRow("cue of another role")
        << u"@info:button"_s << rich
        << QStringList {u"Subcue ':button' does not belong to role '@info' in UI marker in "
                        "context {@info:button}."_s};
    QTest::newRow("unknown cue")
        << u"@info:bar"_s << rich
        << QStringList {u"Unknown subcue ':bar' in UI marker in context {@info:bar}."_s};
    // The name of the undefined value is not accepted as a format. The marker falls back to what
    // role and cue say, which is terminal text for a shell.
    QTest::newRow("undefined format")
        << u"@info:shell/undefined"_s << term
        << QStringList {u"Unknown format '/undefined' in UI marker for message "
                        "{@info:shell/undefined}."_s};
    QTest::newRow("unknown format, unknown role")
        << u"@Foo/Fancy"_s << plain
        << QStringList {u"Unknown role '@foo' in UI marker in context {@Foo/Fancy}."_s,
                        u"Unknown format '/fancy' in UI marker for message {@Foo/Fancy}."_s};
    // 5 + 90 = 95 characters, so contexts in warnings are cut after 80 just like messages. No
    // wrapping element is added to a context.
    const QString longContext = u"@foo "_s + QString(90, u'y');
    QTest::newRow("long context is shortened")
        << longContext << plain
        << QStringList {
               u"Unknown role '@foo' in UI marker in context {%1...}."_s.arg(longContext.left(80))};
}

void tst_ZuitFormatter::markers()
{
    QFETCH(QString, context);
    QFETCH(QString, expected);
    QFETCH(QStringList, warnings);

    LogCapture capture("zx.i18n.zuit");
    // The undefined format is what makes the formatter consult the marker. The warnings are
    // compared right after this call, before the second render can add its own.
    QCOMPARE(render(u"<emphasis>x</emphasis>"_s, Zuit::UndefinedFormat, context, "tst-markers"),
             expected);
    QCOMPARE(capture.warnings(), warnings);
    // A requested format is taken as it is, whatever the marker says.
    QCOMPARE(render(u"<emphasis>x</emphasis>"_s, Zuit::RichText, context, "tst-markers"),
             u"<html><i>x</i></html>"_s);
}

// Passes a format number for which no tag has a pattern. The number is not replaced by the rich
// format that @info would choose: tags drop away, their content stays, entities resolve as in
// plain text, and each tag is reported with its attribute combination.
void tst_ZuitFormatter::bareNumberFormat()
{
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(u"<emphasis>x</emphasis> &amp; <link url='u'>y</link>"_s,
                    Zuit::VisualFormat(15), u"@info"_s),
             u"x & y"_s);
    QCOMPARE(capture.warnings(),
             QStringList({u"Undefined visual format for tag <emphasis> and attribute "
                          "combination []: ."_s,
                          u"Undefined visual format for tag <link> and attribute combination "
                          "[url]: ."_s}));
}

// Key names are looked up without regard to case, and unknown ones pass through. Both tags split
// their content at the first kind of delimiter found and join the parts in a fixed style.
void tst_ZuitFormatter::shortcutsAndInterfaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected");

    const auto plain = Zuit::PlainText;
    const auto rich = Zuit::RichText;
    QTest::newRow("key names") << u"<shortcut>ctrl+shift+f5</shortcut>"_s << plain
                               << u"Ctrl+Shift+F5"_s;
    QTest::newRow("minus splits, blanks trimmed")
        << u"<shortcut>alt - f4</shortcut>"_s << plain << u"Alt+F4"_s;
    // The plus is found first and becomes the only delimiter, so the minus after it is the key
    // itself. Splitting at both would lose it.
    QTest::newRow("only the first delimiter splits")
        << u"<shortcut>Ctrl+-</shortcut>"_s << plain << u"Ctrl+-"_s;
    // Splitting "Ctrl++" gives "Ctrl" and two empty parts; those are dropped, and no plus remains
    // at the end.
    QTest::newRow("empty parts dropped") << u"<shortcut>Ctrl++</shortcut>"_s << plain << u"Ctrl"_s;
    QTest::newRow("unknown keys kept")
        << u"<shortcut> pgup + x </shortcut>"_s << plain << u"PgUp+x"_s;
    QTest::newRow("single key") << u"<shortcut>escape</shortcut>"_s << plain << u"Escape"_s;
    QTest::newRow("shortcut, rich")
        << u"<shortcut>ctrl+s</shortcut>"_s << rich << u"<html><b>Ctrl+s</b></html>"_s;
    QTest::newRow("bar path") << u"<interface>File|Save As</interface>"_s << plain
                              << u"|File→Save As|"_s;
    QTest::newRow("arrow path") << u"<interface>Settings->Configure</interface>"_s << plain
                                << u"|Settings→Configure|"_s;
    QTest::newRow("arrow path, rich") << u"<interface>Settings->Configure</interface>"_s << rich
                                      << u"<html><i>Settings→Configure</i></html>"_s;
    // A ">" is legal in XML text both raw and escaped, so the arrow has to be recognised in either
    // spelling.
    QTest::newRow("escaped arrow path")
        << u"<interface>A-&gt;B</interface>"_s << plain << u"|A→B|"_s;
    QTest::newRow("empty path parts dropped")
        << u"<interface>a||b|</interface>"_s << plain << u"|a→b|"_s;
    // The bar comes first, so "->" stays as literal text within the second part.
    QTest::newRow("first delimiter decides")
        << u"<interface>A|B->C</interface>"_s << plain << u"|A→B->C|"_s;
    QTest::newRow("no path") << u"<interface>Quit</interface>"_s << plain << u"|Quit|"_s;
    QTest::newRow("arrow path in salvage")
        << u"<interface>A->B</interface><"_s << plain << u"|A→B|<"_s;
}

void tst_ZuitFormatter::shortcutsAndInterfaces()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, format), expected);
}

// Argument text reaches attribute values too; it must not break out of the
// rich-text attribute that a pattern puts it in.
void tst_ZuitFormatter::attributeValuesStayEscaped()
{
    // The quote in the argument would end the href value and start a new attribute if it reached
    // the rich text unescaped. The plain text below has no attributes, so there the same argument
    // appears as it was given.
    const ZLocalizedString message
        = zxi18nc("@info", "<link url='%1'>x</link>").subs(u"\" onclick=\"evil()"_s);
    QCOMPARE(message.toString(), u"<html><a href=\"&quot; onclick=&quot;evil()\">x</a></html>"_s);
    QCOMPARE(message.toString(Zuit::PlainText), u"x (\" onclick=\"evil())"_s);

    LogCapture capture("zx.i18n.zuit");
    // The parser resolves the entities in the value, so writing the unknown tag back has to escape
    // them again.
    QCOMPARE(render(u"<foo a='&lt;b&gt;'>x</foo>"_s, Zuit::RichText),
             u"<html><foo a='&lt;b&gt;'>x</foo></html>"_s);
}

void tst_ZuitFormatter::publicPath()
{
    // Goes the way of real callers: the argument is filled in first and the marker then picks the
    // format. The same argument is escaped in the rich tooltip and stays raw in the plain button
    // text.
    QCOMPARE(zxi18nc("@info:tooltip", "Open <filename>%1</filename>").subs(u"<a&b>"_s).toString(),
             u"<html>Open ‘<tt>&lt;a&amp;b&gt;</tt>’</html>"_s);
    QCOMPARE(zxi18nc("@action:button", "Open <filename>%1</filename>").subs(u"<a&b>"_s).toString(),
             u"Open ‘<a&b>’"_s);
    QCOMPARE(zxi18n("<nl/>").toString(), u"\n"_s);
    QCOMPARE(zxi18n("<nl/>").toString(Zuit::RichText), u"<html><br/></html>"_s);
    // Not markup-aware: the text is left alone.
    QCOMPARE(zi18n("<emphasis>x</emphasis> &amp;").toString(), u"<emphasis>x</emphasis> &amp;"_s);
}

void tst_ZuitFormatter::oddInputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // A null string stands for "the input unchanged". oddInputs() tells it by isEmpty(), so no row
    // of this table could expect an empty result.
    const QString same;
    QTest::newRow("lone <") << u"<"_s << same;
    QTest::newRow("lone >") << u">"_s << same;
    QTest::newRow("angle soup") << u"<<>></><//>"_s << same;
    QTest::newRow("internal entity declaration")
        << u"<!DOCTYPE x [<!ENTITY a \"&a;&a;\">]><x>&a;</x>"_s << same;
    // An undeclared entity does not break the message: the emphasis around it still formats and
    // the reference stays as text.
    QTest::newRow("undeclared entity") << u"<emphasis>&a;</emphasis>"_s << u"*&a;*"_s;
    QTest::newRow("unterminated CDATA") << u"<![CDATA[x"_s << same;
    QTest::newRow("empty attribute name") << u"<emphasis =''>x</emphasis>"_s << same;
    QTest::newRow("deep nesting") << u"<emphasis>"_s.repeated(2000)
            + u"</emphasis>"_s.repeated(2000)
                                  << same;
    QTest::newRow("deep unclosed nesting") << u"<a><b>"_s.repeated(2000) + u"x"_s << same;
    QString deep;
    for (int i = 0; i < 300; ++i)
        deep = u"<t%1>"_s.arg(i) + deep + u"</t%1>"_s.arg(i);
    // The 300 levels are far beyond the 64 that the salvage follows; the trailing "<" sends the
    // text there.
    QTest::newRow("deep salvage") << deep + u"<"_s << same;
}

// Whatever the input, the formatter returns (an empty expectation: the input).
void tst_ZuitFormatter::oddInputs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, Zuit::PlainText), expected.isEmpty() ? text : expected);
}

// Each row must be well-formed without the comment that the test adds. Otherwise both renders
// would end in the salvage and the comparison would say nothing about the two token sources.
void tst_ZuitFormatter::readerRendersAsTokenizer_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("attributes of several elements")
        << u"<foo a='1'/><foo b='2'>x</foo><link url='u'>t</link><note label='L'>n</note>"_s;
    QTest::newRow("unknown attribute")
        << u"<emphasis foo='1' strong='1'>x</emphasis><emphasis>y</emphasis>"_s;
    QTest::newRow("nesting") << u"<para>a <emphasis>b <foo c='1'>c</foo></emphasis></para>"
                                "<list><item>i</item><item>j</item></list>"_s;
    QTest::newRow("structuring tag inside phrase tag") << u"<emphasis><para>x</para></emphasis>"_s;
    QTest::newRow("references") << u"<emphasis>&lt;&amp;&#65;&nbsp;</emphasis> &amp;"_s;
}

// The renderer reads the same from both token streams: a comment, which the
// tokenizer leaves to the reader, changes nothing.
void tst_ZuitFormatter::readerRendersAsTokenizer()
{
    QFETCH(QString, text);
    const QString readerText = text + u"<!-- -->"_s;
    for (const auto format : {Zuit::PlainText, Zuit::RichText}) {
        LogCapture capture("zx.i18n.zuit");
        const QString rendered = render(text, format);
        const QStringList warnings = capture.warnings();
        QCOMPARE(render(readerText, format), rendered);
        // The capture goes on collecting through both renders. Skipping as many entries as the
        // first one logged leaves those of the second.
        QStringList readerWarnings = capture.warnings().mid(warnings.size());
        // The quoted message is the one part that may differ, since the reader's text carries the
        // comment. Swapping it for the quote of the original text lets the rest be compared word
        // for word. replaceInStrings() changes the list in place.
        QCOMPARE(readerWarnings.replaceInStrings(shown(readerText), shown(text)), warnings);
    }
}

// The first text of each row declares something, leaves something open or stops a render halfway;
// the second would come out differently if any of that survived.
void tst_ZuitFormatter::messagesAreIndependent_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("declared entity")
        << u"<!DOCTYPE x [<!ENTITY e \"v\">]>&e;"_s << u"<emphasis>&e;</emphasis>"_s;
    QTest::newRow("default attribute")
        << u"<!DOCTYPE x [<!ATTLIST emphasis strong CDATA '1'>]><emphasis>x</emphasis>"_s
        << u"<emphasis>y</emphasis>"_s;
    QTest::newRow("namespace of a failed message")
        << u"<emphasis xmlns:a='u'><a:b>x</a:b>"_s << u"<a:b>x</a:b>"_s;
    QTest::newRow("open tags of a failed message") << u"<para><emphasis>x"_s << u"</para>"_s;
    QTest::newRow("text after the top closed")
        << u"<emphasis>x</emphasis></__zuit_internal_top__><para>"_s << u"y</para>"_s;
    // Each link writes its content twice, so 30 levels would make 2^30 copies. The render gives up
    // midway, with elements still open.
    QTest::newRow("render stopped for its size")
        << u"<link>"_s.repeated(30) + u"x"_s + u"</link>"_s.repeated(30) << u"<para>y</para>"_s;
    QTest::newRow("nesting kept as text")
        << u"<a>"_s.repeated(300) + u"</a>"_s.repeated(300) << u"<para>y</para>"_s;
}

// Nothing one message declares or leaves open changes how the next one renders.
void tst_ZuitFormatter::messagesAreIndependent()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    LogCapture capture("zx.i18n.zuit");
    // The second text is rendered once before the first and once after it. Comparing the two needs
    // no literal expectation, but a change that alters both alike is left to other tests.
    const QString alone = render(second, Zuit::PlainText);
    render(first, Zuit::PlainText);
    QCOMPARE(render(second, Zuit::PlainText), alone);
}

// Crosses 7 patterns with 51 arguments into 357 rows, each rendered in three formats. The last
// pattern is malformed, so arguments are tried in the salvage too.
void tst_ZuitFormatter::argumentsAreData_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("argument");

    const std::pair<const char *, const char *> templates[] = {
        {"link target", "Visit <link url='%1'>site</link>"},
        {"link text", "Visit <link url='https://trusted.example'>%1</link>"},
        {"link without target", "Visit <link>%1</link>"},
        {"email address", "Mail <email address='%1'>Ann</email>"},
        {"note label", "<note label='%1'>Save first</note>"},
        {"filename", "Open <filename>%1</filename>?"},
        {"malformed translation", "Visit <link url='https://trusted.example'>%1</link> <b"},
    };
    QList<std::pair<QString, QString>> arguments;
    for (char16_t c = 0; c < 0x20; ++c)
        arguments.append({u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0')), QString(QChar(c))});
    arguments.append({u"U+FFFE"_s, QString(QChar(0xfffe))});
    arguments.append({u"U+FFFF"_s, QString(QChar(0xffff))});
    // The letter after the high surrogate keeps it unpaired whatever the pattern puts behind the
    // argument.
    arguments.append({u"lone high surrogate"_s, QString(QChar(0xd800)) + u"x"_s});
    arguments.append({u"lone low surrogate"_s, QString(QChar(0xdc00))});
    arguments.append({u"surrogate pair"_s, u"\U0001F600"_s});
    arguments.append({u"DEL and C1"_s, u"\x7f\x9b"_s});
    arguments.append({u"terminal escape"_s, u"\x1b[2J\x1b]0;title\x07red"_s});
    arguments.append({u"javascript target"_s, u"javascript:alert(1)\x01"_s});
    arguments.append({u"file target"_s, u"file:///etc/passwd"_s});
    arguments.append({u"markup characters"_s, u"\"'<>&"_s});
    arguments.append({u"markup"_s, u"<a href='x'>y</a><nl/>"_s});
    arguments.append({u"entity references"_s, u"&amp;lt;&nbsp;&#65;&e;"_s});
    arguments.append({u"CDATA and comment"_s, u"<![CDATA[x]]><!-- c -->]]>"_s});
    arguments.append({u"document type"_s, u"<!DOCTYPE x [<!ENTITY e 'v'>]>"_s});
    arguments.append({u"closing the top tag"_s, u"</__zuit_internal_top__>"_s});
    arguments.append({u"placeholders and fence"_s, u"%1 %2 |/| %"_s});
    arguments.append({u"carriage return"_s, u"a\r\nb"_s});
    arguments.append({u"noncharacter and private use"_s, u"\uFDD0\uE001\uE01B\uFDD0"_s});
    arguments.append({u"long"_s, QString(1 << 16, u'<')});

    for (const auto &[templateName, pattern] : templates) {
        for (const auto &[argumentName, argument] : std::as_const(arguments)) {
            // The prefix gives a one-character argument a recognisable neighbour. Without it,
            // searching for a bare line feed or angle bracket could hit characters that belong to
            // the pattern.
            QTest::addRow("%s, %s", templateName, qPrintable(argumentName))
                << QString::fromUtf8(pattern) << u"evil"_s + argument;
        }
    }
}

// Whatever an argument holds, the render has the structure and attributes
// of the same render with a harmless argument, and shows the argument's
// characters as text.
void tst_ZuitFormatter::argumentsAreData()
{
    QFETCH(QString, pattern);
    QFETCH(QString, argument);

    const QString harmless = u"harmless"_s;
    const QString token = u"\uE123ARGUMENT\uE123"_s;
    // Held in a local variable because the lambda passes a pointer to its bytes on every call.
    const QByteArray text = pattern.toUtf8();
    LogCapture capture("zx.i18n.zuit");
    for (const auto format : {Zuit::PlainText, Zuit::RichText, Zuit::TermText}) {
        const auto rendered = [&](const QString &value) {
            return zxi18nc("@info", text.constData()).subs(value).toString(format);
        };
        QString hostile = rendered(argument);
        const QString shown = shownArgument(argument, format);
        QVERIFY2(hostile.contains(shown), qPrintable(hostile.left(200)));
        // Both renders have the argument replaced by the same token, wherever it appears. A link
        // without a target shows it twice in rich text, for example. What remains is the structure
        // around it, which must be identical.
        QCOMPARE(hostile.replace(shown, token), rendered(harmless).replace(harmless, token));
    }
}

// Plain and rich text carry control characters raw; terminal text shows them as "\x" and two
// digits. U+FFFE and U+FFFF are refused by XML as well but are no terminal controls, so they stay
// raw in all three columns.
void tst_ZuitFormatter::controlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("rich");
    QTest::addColumn<QString>("term");

    QTest::newRow("refused by the reader")
        << u"<emphasis>a\x01\x1b\uFFFFb</emphasis>"_s << u"*a\x01\x1b\uFFFFb*"_s
        << u"<html><i>a\x01\x1b\uFFFFb</i></html>"_s << u"*a\\x01\\x1b\uFFFFb*"_s;
    // A comment leaves the text to the reader.
    QTest::newRow("U+FFFE alone, for the reader")
        << u"<emphasis>a\uFFFEb</emphasis><!-- -->"_s << u"*a\uFFFEb*"_s
        << u"<html><i>a\uFFFEb</i></html>"_s << u"*a\uFFFEb*"_s;
    QTest::newRow("allowed by the reader")
        << u"<emphasis>a\x7f\x9b\tb</emphasis>"_s << u"*a\x7f\x9b\tb*"_s
        << u"<html><i>a\x7f\x9b\tb</i></html>"_s << u"*a\\x7f\\x9b\tb*"_s;
    QTest::newRow("in an attribute")
        << u"<link url='u\x02'>t</link>"_s << u"t (u\x02)"_s
        << u"<html><a href=\"u\x02\">t</a></html>"_s << u"t (u\\x02)"_s;
    QTest::newRow("without tags") << u"a\x1b b"_s << u"a\x1b b"_s << u"<html>a\x1b b</html>"_s
                                  << u"a\\x1b b"_s;
    // Text without tags does not go through the joining of line ends that XML prescribes: the pair
    // of carriage return and line feed survives, and only the lone carriage return is escaped for
    // the terminal.
    QTest::newRow("without tags, C1 and carriage returns")
        << u"a\x9b\rb\r\nc&#x85;"_s << u"a\x9b\rb\r\nc\x85"_s
        << u"<html>a\x9b\rb\r\nc&#x85;</html>"_s << u"a\\x9b\\x0db\r\nc\\x85"_s;
    const QString high(QChar(0xd800));
    const QString low(QChar(0xdc00));
    QTest::newRow("lone surrogate")
        << u"<emphasis>"_s + high + u"</emphasis>"_s + low << u"*\uFFFD*\uFFFD"_s
        << u"<html><i>\uFFFD</i>\uFFFD</html>"_s << u"*\uFFFD*\uFFFD"_s;
    // Rich text keeps references as written, leaving them to whatever displays it. Plain text
    // resolves them, and terminal text escapes the control that results, except for the tab.
    QTest::newRow("from references")
        << u"&#27;&#x9b;&#9;<emphasis>&#x1b;</emphasis>"_s << u"\x1b\x9b\t*\x1b*"_s
        << u"<html>&#27;&#x9b;&#9;<i>&#x1b;</i></html>"_s << u"\\x1b\\x9b\t*\\x1b*"_s;
    QTest::newRow("in salvage") << u"<emphasis>\x1b</emphasis><"_s << u"*\x1b*<"_s
                                << u"<html><i>\x1b</i><</html>"_s << u"*\\x1b*<"_s;
    QTest::newRow("in salvage, C1 and a carriage return reference")
        << u"<emphasis>\x9b&#13;</emphasis>\r<"_s << u"*\x9b\r*\r<"_s
        << u"<html><i>\x9b&#13;</i>\r<</html>"_s << u"*\\x9b\\x0d*\\x0d<"_s;
}

// Characters of the message text that the reader refuses still render as
// text; terminal text never carries them raw.
void tst_ZuitFormatter::controlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(QString, rich);
    QFETCH(QString, term);

    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, Zuit::PlainText), plain);
    QCOMPARE(render(text, Zuit::RichText), rich);
    QCOMPARE(render(text, Zuit::TermText), term);
}

void tst_ZuitFormatter::terminalControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");

    // The literals are split because a \x escape takes in all hexadecimal digits that follow:
    // "\x9b31" in one piece would be the single character U+9B31 instead of U+009B and "31".
    QTest::newRow("one-byte CSI, raw") << u"<emphasis>m</emphasis> \x9b"
                                          "31mRED"_s
                                       << u"*m* \\x9b"
                                          "31mRED"_s;
    QTest::newRow("NEL and DEL, raw") << u"<emphasis>a\x85"
                                         "b\x7f</emphasis>"_s
                                      << u"*a\\x85"
                                         "b\\x7f*"_s;
    QTest::newRow("C1 references") << u"<emphasis>&#x9b;31m&#155;</emphasis>&#x85;"_s
                                   << u"*\\x9b"
                                      "31m\\x9b*\\x85"_s;
    QTest::newRow("DEL reference") << u"&#127;<emphasis>x</emphasis>"_s << u"\\x7f*x*"_s;
    QTest::newRow("carriage return reference")
        << u"<emphasis>m</emphasis> &#13;X"_s << u"*m* \\x0dX"_s;
    // A carriage return counts as ending a line only with a line feed right after it. XML would
    // turn a lone one into a line feed; here it has to stay visible, also at the very end of the
    // text.
    QTest::newRow("lone carriage return")
        << u"<emphasis>a</emphasis>\rb\r"_s << u"*a*\\x0db\\x0d"_s;
    // In marked-up text the pair becomes one line feed, as XML prescribes.
    QTest::newRow("carriage return ending a line")
        << u"<emphasis>a</emphasis>\r\nb"_s << u"*a*\nb"_s;
    QTest::newRow("tab and line feed stay")
        << u"<emphasis>a\tb\nc</emphasis>&#9;&#10;"_s << u"*a\tb\nc*\t\n"_s;
    QTest::newRow("in an attribute, raw") << u"<link url='a\x9b"
                                             "b\x7f'>t</link>"_s
                                          << u"t (a\\x9b"
                                             "b\\x7f)"_s;
    QTest::newRow("in an attribute, references")
        << u"<link url='&#x9b;&#13;&#x85;'>t</link>"_s << u"t (\\x9b\\x0d\\x85)"_s;
    // Unknown tags are written back with their attributes, so these values need the same escaping
    // as the content.
    QTest::newRow("in an unknown tag and its attribute")
        << u"<foo a='&#x9b;\x9b'>&#x85;\x85</foo>"_s << u"<foo a='\\x9b\\x9b'>\\x85\\x85</foo>"_s;
    QTest::newRow("C1, references and a carriage return together") << u"<emphasis>m</emphasis> \x9b"
                                                                      "31mRED &#13;X"_s
                                                                   << u"*m* \\x9b"
                                                                      "31mRED \\x0dX"_s;
}

// What XML allows but a terminal must not see raw (DEL, C1 controls, a
// carriage return that ends no line) is shown escaped in terminal text like
// the controls XML refuses, whether the tokenizer reads the text or the
// reader does (a comment sends it there).
void tst_ZuitFormatter::terminalControls()
{
    QFETCH(QString, text);
    QFETCH(QString, term);

    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render(text, Zuit::TermText), term);
    QCOMPARE(render(text + u"<!-- -->"_s, Zuit::TermText), term);
}

void tst_ZuitFormatter::terminalTextHoldsNoControl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const char *const places[][2] = {
        {"content", "<emphasis>a%1b</emphasis>"},
        {"attribute", "<link url='a%1b'>t</link>"},
        {"attribute of an unknown tag", "<foo x='a%1b'>t</foo>"},
        {"without tags", "a%1b"},
        {"salvage", "<emphasis>a%1b</emphasis><"},
    };
    QList<char16_t> controls;
    // Collects 30 controls below the blank, leaving out tab and line feed, and the 33 from DEL to
    // U+009F. With 5 places and 3 spellings that makes 945 rows.
    for (char16_t c = 0; c < 0xa0; ++c) {
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c >= 0x7f)
            controls.append(c);
    }
    for (const auto &[place, pattern] : places) {
        for (const char16_t c : std::as_const(controls)) {
            // Two lower-case digits whatever the spelling in the input: U+0085 written raw, as
            // "&#133;" or as "&#x85;" has to show as "\x85".
            const QString shown = u"\\x%1"_s.arg(uint(c), 2, 16, QChar(u'0'));
            const std::pair<const char *, QString> forms[] = {
                {"raw", QString(QChar(c))},
                {"decimal reference", u"&#%1;"_s.arg(uint(c))},
                {"hexadecimal reference", u"&#x%1;"_s.arg(uint(c), 0, 16)},
            };
            for (const auto &[form, written] : forms) {
                QTest::addRow("%s, %s U+%04X", place, form, uint(c))
                    << QString::fromLatin1(pattern).arg(written) << shown;
            }
        }
    }
}

// Every control character, raw or as a reference, in content or an
// attribute, read by the tokenizer, the reader or the salvage.
void tst_ZuitFormatter::terminalTextHoldsNoControl()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    LogCapture capture("zx.i18n.zuit");
    QStringList texts {text};
    // Adding a comment sends marked-up text through the reader as well. Text that ends in "<" is
    // meant for the salvage and text without tags for its own path, so these two are rendered only
    // as written.
    if (text.contains(u'<') && !text.endsWith(u'<'))
        texts.append(text + u"<!-- -->"_s);
    for (const QString &written : std::as_const(texts)) {
        const QString term = render(written, Zuit::TermText);
        // A negative position means that no control was found. The failure message is escaped so
        // that a failing test does not send the control to the terminal itself.
        QVERIFY2(terminalControlAt(term) < 0, qPrintable(LogText::escaped(term)));
        QVERIFY2(term.contains(shown), qPrintable(LogText::escaped(term)));
    }
}

void tst_ZuitFormatter::loneSurrogateReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");

    QTest::newRow("content") << u"<emphasis>&#xDFFF;</emphasis>"_s << u"&#xDFFF;"_s;
    QTest::newRow("decimal") << u"<emphasis>&#57343;</emphasis>"_s << u"&#57343;"_s;
    // The leading zeros change the length but not the value, so a check has to go by the number
    // and not by the digits.
    QTest::newRow("leading zeros") << u"<emphasis>&#x000D800;</emphasis>"_s << u"&#x000D800;"_s;
    QTest::newRow("attribute") << u"<link url='a&#xDFFF;'>t</link>"_s << u"&#xDFFF;"_s;
    // Together the halves would make U+1F600 in UTF-16, but each reference stands for a code point
    // of its own. They must not be joined.
    QTest::newRow("a pair split in two references")
        << u"<emphasis>x</emphasis>&#xD83D;&#xDE00;"_s << u"&#xD83D;&#xDE00;"_s;
    QTest::newRow("without tags") << u"a &#xDFFF; b"_s << u"&#xDFFF;"_s;
}

// A reference to a surrogate stands for no character: the tokenizer leaves
// it to the reader, which refuses it, and the salvage and the finishing keep
// it as text. No output holds a lone surrogate.
void tst_ZuitFormatter::loneSurrogateReferences()
{
    QFETCH(QString, text);
    QFETCH(QString, reference);

    LogCapture capture("zx.i18n.zuit");
    for (const auto format : {Zuit::PlainText, Zuit::RichText, Zuit::TermText}) {
        const QString rendered = render(text, format);
        // The reference has to be there exactly as written, in rich text too. An escaped ampersand
        // would already fail this.
        QVERIFY2(rendered.contains(reference), qPrintable(rendered));
        // Rejects any surrogate, paired ones too. That is correct here because no row holds a
        // character beyond U+FFFF.
        QVERIFY2(std::none_of(rendered.cbegin(), rendered.cend(),
                              [](QChar c) { return c.isSurrogate(); }),
                 qPrintable(rendered));
    }
}

void tst_ZuitFormatter::nestedMessageFill_data()
{
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("rich");

    // The width counts characters of the nested text before escaping: "y" is filled up to 5 with
    // four "<". Each becomes "&lt;" in rich text. A negative width puts the filling after the
    // text.
    QTest::newRow("right-aligned") << 5 << u"x <<<<y"_s << u"<html>x &lt;&lt;&lt;&lt;y</html>"_s;
    QTest::newRow("left-aligned") << -5 << u"x y<<<<"_s << u"<html>x y&lt;&lt;&lt;&lt;</html>"_s;
}

// The fill character of a nested message is argument text too.
void tst_ZuitFormatter::nestedMessageFill()
{
    QFETCH(int, fieldWidth);
    QFETCH(QString, plain);
    QFETCH(QString, rich);

    const ZLocalizedString message
        = zxi18nc("@info", "x %1").subs(zi18n("y"), fieldWidth, QLatin1Char('<'));
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(message.toString(Zuit::PlainText), plain);
    QCOMPARE(message.toString(Zuit::RichText), rich);
    QCOMPARE(capture.warnings(), QStringList());
    // Not markup-aware, the padding is left alone.
    QCOMPARE(zi18n("x %1").subs(zi18n("y"), fieldWidth, QLatin1Char('<')).toString(), plain);
}

// Warnings are listed in the order they are logged. The lambdas below build them from the same
// texts as the rows, so a row needs only the kind of warning and the tag.
void tst_ZuitFormatter::hostileTranslations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected"); // null: only bounded
    QTest::addColumn<QStringList>("warnings");

    const auto markupError = [](const QString &text, const QString &error, const QString &lastTag) {
        return u"Markup error in message {%1}: %2. Last tag parsed: %3. Complete message "
               "follows:\n%4"_s.arg(shown(text), error, lastTag, wrapped(text));
    };
    const auto tooLong = [](const QString &text) {
        // Both values go into one arg() call, which fills all places in a single pass. With
        // chained calls a "%2" inside the quoted message would be taken for the place of the
        // number.
        return u"Rendered text of message {%1} exceeds %2 characters; markup kept as text."_s.arg(
            shown(text), QString::number(outputBound(text)));
    };
    const auto unknownTag = [](const QString &tag, const QString &text) {
        return u"Tag '%1' is not defined in message {%2}."_s.arg(tag, shown(text));
    };
    const auto tooDeep = [](const QString &text) {
        return u"Markup nested deeper than 256 elements is kept as text in message {%1}."_s.arg(
            shown(text));
    };

    // Expanded, the 30,000 references to 4000 characters would make 120 million. The declaration
    // is refused instead, references and declaration stay as text, and the salvage still resolves
    // the entities and the emphasis at the end.
    const QString bomb = u"<!DOCTYPE x [<!ENTITY e \""_s + QString(4000, u'v') + u"\">]>"_s
        + u"&e;"_s.repeated(30000) + u" &lt;&nbsp;&#65;<emphasis>x</emphasis>"_s;
    QTest::newRow("entity bomb") << bomb << Zuit::PlainText
                                 << bomb.left(bomb.indexOf(u" &lt;"_s)) + u" <\u00a0A*x*"_s
                                 << QStringList {markupError(
                                        bomb, u"Document type declaration not allowed"_s,
                                        u"__zuit_internal_top__"_s)};

    // "%2" in the message stays as it is in the warning.
    const QString links = u"%2 "_s + u"<link>"_s.repeated(40) + u"x"_s + u"</link>"_s.repeated(40);
    QTest::newRow("repeating patterns") << links << Zuit::RichText
                                        << u"<html>%2 "_s + u"&lt;link&gt;"_s.repeated(40) + u"x"_s
            + u"&lt;/link&gt;"_s.repeated(40) + u"</html>"_s
                                        << QStringList {tooLong(links)};
    // All 30 repeating tags nested, r0 outermost. The render must stop long before the 4^30 copies
    // are made.
    QString repeating = u"x"_s;
    for (int i = 29; i >= 0; --i)
        repeating = u"<r%1>"_s.arg(i) + repeating + u"</r%1>"_s.arg(i);
    QTest::newRow("repeating patterns of a domain")
        << repeating << Zuit::PlainText << repeating << QStringList {tooLong(repeating)};
    // Broken before the render gets far: the salvage rendering meets them.
    const QString brokenRepeating = u"< "_s + repeating;
    QTest::newRow("repeating patterns in salvage")
        << brokenRepeating << Zuit::PlainText << brokenRepeating
        << QStringList {markupError(brokenRepeating, QString(), u"__zuit_internal_top__"_s),
                        tooLong(brokenRepeating)};
    // Text after the point where the render gave up must not be lost.
    const QString linksThenText = links + u" tail"_s;
    QTest::newRow("repeating patterns, text after them") << linksThenText << Zuit::RichText
                                                         << u"<html>%2 "_s
            + u"&lt;link&gt;"_s.repeated(40) + u"x"_s + u"&lt;/link&gt;"_s.repeated(40)
            + u" tail</html>"_s << QStringList {tooLong(linksThenText)};
    // Three unknown empty elements write 21 characters, 911 characters in
    // two patterns of four copies 21 times as many: 19,152, the bound of
    // these 941 characters. One character more inside exceeds it.
    const auto fillingTheBound = [](int inner) {
        return u"<a/>"_s.repeated(3) + u"<r1><r0>"_s + QString(inner, u'x') + u"</r0></r1>"_s;
    };
    QTest::newRow("output of the bound") << fillingTheBound(911) << Zuit::PlainText
                                         << u"<a></a>"_s.repeated(3) + QString(16 * 911, u'x')
                                         << QStringList {unknownTag(u"a"_s, fillingTheBound(911))};
    // One letter more raises the bound by 16 to 19,168 but the written characters by 21 to 19,173.
    // The whole message then stays as text, so even "<a/>" keeps its short form.
    QTest::newRow("output beyond the bound")
        << fillingTheBound(912) << Zuit::PlainText << fillingTheBound(912)
        << QStringList {unknownTag(u"a"_s, fillingTheBound(912)), tooLong(fillingTheBound(912))};
    const QString deep = u"<u>"_s.repeated(300) + u"&amp;x"_s + u"</u>"_s.repeated(300);
    // The first 256 levels are written as elements and the 44 inside them as escaped text. The
    // entity in the middle is escaped once, not twice.
    QTest::newRow("deep nesting kept as text")
        << deep << Zuit::RichText
        << u"<html>"_s + u"<u>"_s.repeated(256) + u"&lt;u&gt;"_s.repeated(44) + u"&amp;x"_s
            + u"&lt;/u&gt;"_s.repeated(44) + u"</u>"_s.repeated(256) + u"</html>"_s
        << QStringList {unknownTag(u"u"_s, deep), tooDeep(deep)};
    // The two characters are 3 units in UTF-16, 2 code points and 6 bytes in UTF-8. Counting in
    // the wrong unit would shift the piece of source text that is kept for the deep elements.
    const QString deepAfterWideText = u"\u00e4\U0001F600<para>"_s + deep + u"</para>"_s;
    QTest::newRow("deep nesting after wide characters")
        << deepAfterWideText << Zuit::PlainText
        << u"\u00e4\U0001F600\n\n"_s + u"<u>"_s.repeated(300) + u"&x"_s + u"</u>"_s.repeated(300)
        << QStringList {unknownTag(u"u"_s, deepAfterWideText), tooDeep(deepAfterWideText)};

    // Joining line ends turns the 6 characters before the paragraph into 4, so positions in the
    // parsed text no longer match the source. The paragraph takes one level itself, which leaves
    // 255 for the unknown tags and 45 as text.
    const QString deepAfterLineEnds = u"a\r\n\r\nb<para>"_s + deep + u"</para>\r\n"_s;
    QTest::newRow("deep nesting after line ends the reader joins")
        << deepAfterLineEnds << Zuit::RichText
        << u"<html>a\n\nb\n\n<p>"_s + u"<u>"_s.repeated(255) + u"&lt;u&gt;"_s.repeated(45)
            + u"&amp;x"_s + u"&lt;/u&gt;"_s.repeated(45) + u"</u>"_s.repeated(255)
            + u"</p>\n</html>"_s
        << QStringList {unknownTag(u"u"_s, deepAfterLineEnds), tooDeep(deepAfterLineEnds)};
    // The innermost of 256 levels formats what is kept as text in it.
    const QString keptInFormatted = u"<u>"_s.repeated(255) + u"<emphasis><u a='&lt;'><v/>x</u>y"_s
        + u"</emphasis>"_s + u"</u>"_s.repeated(255);
    QTest::newRow("deep element kept as text inside a formatted element")
        << keptInFormatted << Zuit::RichText
        << u"<html>"_s + u"<u>"_s.repeated(255)
            + u"<i>&lt;u a='&lt;'&gt;&lt;v/&gt;x&lt;/u&gt;y</i>"_s + u"</u>"_s.repeated(255)
            + u"</html>"_s
        << QStringList {unknownTag(u"u"_s, keptInFormatted), tooDeep(keptInFormatted)};
    // The reader's tags inside a kept element count as parsed.
    const QString errorAfterKept
        = u"<u>"_s.repeated(257) + u"<w/>"_s + u"</u>"_s.repeated(257) + u"</x>"_s;
    // The 257th element is kept as text, yet the reader still runs through it, so the "w" within
    // it is the last tag before the unmatched closing tag.
    QTest::newRow("markup error after a kept element")
        << errorAfterKept << Zuit::PlainText << errorAfterKept
        << QStringList {unknownTag(u"u"_s, errorAfterKept), tooDeep(errorAfterKept),
                        markupError(errorAfterKept, QString(), u"w"_s)};
    const QString errorInKept = u"<u>"_s.repeated(257) + u"<w/><x>"_s;
    QTest::newRow("markup error inside a kept element")
        << errorInKept << Zuit::PlainText << errorInKept
        << QStringList {unknownTag(u"u"_s, errorInKept), tooDeep(errorInKept),
                        markupError(errorInKept, QString(), u"x"_s)};
    // Keeping an element as text must not hide a declaration inside it: that is refused at this
    // depth as well.
    const QString declarationInKept
        = u"<u>"_s.repeated(257) + u"<!DOCTYPE x [<!ENTITY e 'v'>]>&e;"_s + u"</u>"_s.repeated(257);
    QTest::newRow("document type inside a kept element")
        << declarationInKept << Zuit::PlainText << declarationInKept
        << QStringList {
               unknownTag(u"u"_s, declarationInKept), tooDeep(declarationInKept),
               markupError(declarationInKept, u"Document type declaration not allowed"_s, u"u"_s)};
    // A renderer that called itself for each level would need 50,000 calls on the stack. Unknown
    // tags do not copy their content per level, so no size warning is expected.
    const QString nested = u"<t>"_s.repeated(50000) + u"</t>"_s.repeated(50000);
    QTest::newRow("50,000 nested unknown tags")
        << nested << Zuit::PlainText << nested
        << QStringList {unknownTag(u"t"_s, nested), tooDeep(nested)};
    // Here each formatted level copies about a million characters. The bound of 16.8 million is
    // passed after some 16 of the 256 levels, so the size warning follows the one about depth.
    const QString emphasis
        = u"<emphasis>"_s.repeated(50000) + u"x"_s + u"</emphasis>"_s.repeated(50000);
    QTest::newRow("50,000 nested known tags") << emphasis << Zuit::PlainText << emphasis
                                              << QStringList {tooDeep(emphasis), tooLong(emphasis)};
    const QString siblings = u"<a/><b>x</b>"_s.repeated(10000);
    // A single warning is expected for 20,000 unknown elements. It names the first of them,
    // although "b" is unknown too.
    QTest::newRow("a run of unknown tags")
        << siblings << Zuit::PlainText << u"<a></a><b>x</b>"_s.repeated(10000)
        << QStringList {unknownTag(u"a"_s, siblings)};
}

// Translations are semi-trusted: whatever they hold, rendering stays within
// a fixed multiple of the input, says so once, and takes no declaration.
void tst_ZuitFormatter::hostileTranslations()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);
    QFETCH(QStringList, warnings);

    LogCapture capture("zx.i18n.zuit");
    const QString result = render(text, format, QString(), "tst-hostile");
    // Checked apart from the exact comparison, so that a new row with a wrong expectation still
    // shows a render that breaks the bound.
    QVERIFY(result.size() <= outputBound(text));
    QCOMPARE(result, expected);
    const QStringList logged = capture.warnings();
    // Has to come before the loop, which uses the same index for both lists.
    QCOMPARE(logged.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        // The reader's own error strings are Qt's; the rest is ours word for word.
        if (logged[i].startsWith(u"Markup error"_s) && !warnings[i].contains(u"declaration"_s)) {
            QVERIFY(logged[i].startsWith(u"Markup error in message {"_s));
            // The expected warning has an empty error in this case, so only the part from the last
            // tag onwards is compared, including the complete message. The refusal of declarations
            // has the formatter's own wording and takes the exact branch.
            QVERIFY(logged[i].endsWith(warnings[i].mid(warnings[i].indexOf(u". Last tag"_s))));
        } else {
            QCOMPARE(logged[i], warnings[i]);
        }
    }
}

void tst_ZuitFormatter::warningsQuoteOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("warning");

    QTest::newRow("unknown tag")
        << u"<foo>a\x1b[2J\nb\r\x9b</foo>"_s << QString()
        << u"Tag 'foo' is not defined in message {<__zuit_internal_top__><foo>a\\x1b[2J\\nb\\r"
           "\\x9b</foo></__zuit_internal_top__>}."_s;
    // Control characters do not end the marker; only the blank does. They become part of the role
    // name and have to be escaped there as well as in the quoted context.
    QTest::newRow("unknown role") << u"x"_s << u"@foo\x1b[31m\x01 words"_s
                                  << u"Unknown role '@foo\\x1b[31m\\x01' in UI marker in context "
                                     "{@foo\\x1b[31m\\x01 words}."_s;
    QTest::newRow("markup error")
        << u"<emphasis>\x07\n"_s << QString()
        << u"Markup error in message {<__zuit_internal_top__><emphasis>\\x07\\n</"
           "__zuit_internal_top__>}: "_s;
    // U+2028 and U+2029 are no control characters, but some viewers break lines at them. They do
    // not fit in two digits and take the form with braces.
    QTest::newRow("markup error, separators and C1")
        << u"<emphasis>\u2028\x85\u2029"_s << QString()
        << u"Markup error in message {<__zuit_internal_top__><emphasis>\\u{2028}\\x85\\u{2029}</"
           "__zuit_internal_top__>}: "_s;
}

// Messages and contexts come from users and translators: a warning quoting
// them stays one line and carries no control character.
void tst_ZuitFormatter::warningsQuoteOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, context);
    QFETCH(QString, warning);

    LogCapture capture("zx.i18n.zuit");
    // The format stays undefined so that the marker is read; that is what brings up the warning
    // about the role.
    render(text, Zuit::UndefinedFormat, context);
    const QStringList warnings = capture.warnings();
    QCOMPARE(warnings.size(), 1);
    // Only the beginning is compared because a markup error goes on with the reader's own error
    // text and the complete message.
    QVERIFY2(warnings[0].startsWith(warning), qPrintable(warnings[0]));
    for (const QChar c : warnings[0]) {
        const char16_t u = c.unicode();
        // The markup error puts the whole message on a line of its own.
        if (u != u'\n')
            QVERIFY(u >= 0x20 && (u < 0x7f || u >= 0xa0) && u != 0x2028 && u != 0x2029);
    }
    // The one line feed allowed is the one before the complete message. A line feed out of the
    // quoted text would raise the count.
    QCOMPARE(warnings[0].count(u'\n'), warning.startsWith(u"Markup error"_s) ? 1 : 0);
}

// Runs with a QCoreApplication, so no display is needed. That is enough because formatting only
// handles strings.
QTEST_GUILESS_MAIN(tst_ZuitFormatter)
#include "tst_zuitformatter.moc"
