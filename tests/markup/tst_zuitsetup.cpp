// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "zlocalizedstring.h"
#include "zuitsetup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks how changes to a translation domain's markup setup alter the text rendered for that
// domain's messages. A typical test changes the object returned by Zuit::setupForDomain(), passes
// a short marked-up message to render() and compares the result, in several cases along with the
// warnings gathered by LogCapture. A setup keeps its changes after the call that made them, so
// tests work on domain names of their own, and some render the same message in an untouched domain
// for contrast. With render()'s default format, the UI marker in the context can decide the
// format. The other free functions are tag formatters, two of which change a setup in the middle
// of a rendering.
QString render(const char *domain, const char *context, const char *text,
               Zuit::VisualFormat format = Zuit::UndefinedFormat)
{
    return zxi18ndc(domain, context, text).toString(format);
}

// Shows what it was given, to check what the formatter hands to a tag formatter.
QString describeCall(const QStringList &languages, const QString &tagName,
                     const QHash<QString, QString> &attributes, const QString &text,
                     const QStringList &tagPath, Zuit::VisualFormat format)
{
    // The multi-argument arg() replaces all placeholders in one pass, so a percent sign inside the
    // text or an attribute can't be taken for a later placeholder.
    return u"%1 %2 [%3] {%4} %5 %6"_s.arg(tagName, attributes.value(u"level"_s), tagPath.join(u'/'),
                                          text, QString::number(format), languages.join(u','));
}

// Defines many tags in its own domain while an element of it is rendered.
QString growSetup(const QStringList &, const QString &, const QHash<QString, QString> &,
                  const QString &text, const QStringList &, Zuit::VisualFormat)
{
    // The domain must be the one formatterChangingTheSetup() renders, or the setup in use would
    // not be the one that changes.
    ZuitSetup &setup = Zuit::setupForDomain("tst-reentrant");
    // The number of new tags is large so that the setup's storage has to grow during the call,
    // which would expose a reference into it that the caller still holds.
    for (int i = 0; i < 200; ++i)
        setup.setTagPattern(u"grown%1"_s.arg(i), {}, Zuit::PlainText, zi18nd("tst", "%1"));
    // Redefines the very tag being formatted, with a different pattern, so that the output tells
    // which definition was applied.
    setup.setTagPattern(u"grow"_s, {}, Zuit::PlainText, zi18nd("tst", "<%1>"), growSetup);
    return text.toUpper();
}

// Changes its own domain's setup, then renders a message of that domain.
QString renderAfterChange(const QStringList &, const QString &, const QHash<QString, QString> &,
                          const QString &text, const QStringList &, Zuit::VisualFormat)
{
    Zuit::setupForDomain("tst-nested")
        .setTagPattern(u"other"_s, {}, Zuit::PlainText, zi18nd("tst", "(%1)"));
    // The nested message uses the tag defined just above, so it comes out as "(n)" only if the
    // change is already visible to a new rendering.
    return text + u'/' + render("tst-nested", nullptr, "<other>n</other>", Zuit::PlainText);
}

} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase() before the tests. A
// slot ending in _data supplies the rows for the test of the same name and isn't run as a test
// itself.
class tst_ZuitSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameObjectPerDomain();
    void markerFormatForCue();
    void markerFormatForRole();
    void markerFormatUndefined();
    void invalidMarkers_data();
    void invalidMarkers();
    void replacedPattern();
    void newTagWithAttributes();
    void patternPlaceholders_data();
    void patternPlaceholders();
    void namesAreStoredAsGiven();
    void tagClass();
    void classWithoutPatterns();
    void emptyPatternAndFormatter();
    void formatterChangingTheSetup();
    void formatterRenderingAfterChangingTheSetup();
};

void tst_ZuitSetup::initTestCase()
{
    // Fixes the language list whatever the machine's locale is; emptyPatternAndFormatter() expects
    // exactly "en_US" to reach its formatter.
    ZLocalizedString::setLanguages({u"en_US"_s});
    ZLocalizedString::setApplicationDomain("tst-setup");
}

void tst_ZuitSetup::sameObjectPerDomain()
{
    QCOMPARE(&Zuit::setupForDomain("tst-same"), &Zuit::setupForDomain("tst-same"));
    QVERIFY(&Zuit::setupForDomain("tst-same") != &Zuit::setupForDomain("tst-other"));
    // A null domain name also has to lead to one stable object.
    QCOMPARE(&Zuit::setupForDomain(QByteArray()), &Zuit::setupForDomain(QByteArray()));
}

void tst_ZuitSetup::markerFormatForCue()
{
    Zuit::setupForDomain("tst-tooltip").setFormatForMarker(u"@info:tooltip"_s, Zuit::PlainText);
    QCOMPARE(render("tst-tooltip", "@info:tooltip", "<emphasis>x</emphasis>"), u"*x*"_s);
    // The entry for the cue must not spread to its role, which still renders as rich text.
    QCOMPARE(render("tst-tooltip", "@info", "<emphasis>x</emphasis>"), u"<html><i>x</i></html>"_s);
    QCOMPARE(render("tst-tooltip-untouched", "@info:tooltip", "<emphasis>x</emphasis>"),
             u"<html><i>x</i></html>"_s);
}

void tst_ZuitSetup::markerFormatForRole()
{
    ZuitSetup &setup = Zuit::setupForDomain("tst-info-term");
    // Gives terminal text its own look, "_x_", because the plain "*x*" could not otherwise be told
    // apart from it reliably.
    setup.setTagPattern(u"emphasis"_s, {}, Zuit::TermText, zi18nd("tst", "_%1_"));
    setup.setFormatForMarker(u"@info"_s, Zuit::TermText);
    QCOMPARE(render("tst-info-term", "@info", "<emphasis>x</emphasis>"), u"_x_"_s);
    QCOMPARE(render("tst-info-term", "@info:whatsthis", "<emphasis>x</emphasis>"), u"_x_"_s);
    // The role's format reaches @info:whatsthis but not @info:status, which stays plain.
    QCOMPARE(render("tst-info-term", "@info:status", "<emphasis>x</emphasis>"), u"*x*"_s);
}

// An existing cue entry is used even when undefined, and undefined means plain.
void tst_ZuitSetup::markerFormatUndefined()
{
    Zuit::setupForDomain("tst-undefined")
        .setFormatForMarker(u"@info:tooltip"_s, Zuit::UndefinedFormat);
    QCOMPARE(render("tst-undefined", "@info:tooltip", "<emphasis>x</emphasis>"), u"*x*"_s);
    QCOMPARE(render("tst-undefined", "@info:whatsthis", "<emphasis>x</emphasis>"),
             u"<html><i>x</i></html>"_s);
}

void tst_ZuitSetup::invalidMarkers_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("warning");

    // The cue is a known one, but it goes with @info, so the warning differs from that for an
    // unknown cue.
    QTest::newRow("cue of another role")
        << u"@action:tooltip"_s
        << u"Subcue ':tooltip' does not belong to role '@action' in UI marker "
           "{@action:tooltip}, visual format not set."_s;
    QTest::newRow("unknown cue")
        << u"@action:foo"_s
        << u"Unknown subcue ':foo' in UI marker {@action:foo}, visual format not set."_s;
    // The marker is trimmed and lowercased for the lookup, and "/rich" is split off, while the
    // warning quotes it as given. The role is checked before the cue, so "bar" isn't mentioned.
    QTest::newRow("unknown role")
        << u" @Foo:bar/rich "_s
        << u"Unknown role '@foo' in UI marker { @Foo:bar/rich }, visual format not set."_s;
    QTest::newRow("no role") << u"tooltip"_s
                             << u"Empty role in UI marker {tooltip}, visual format not set."_s;
    QTest::newRow("empty role") << u"@:button"_s
                                << u"Empty role in UI marker {@:button}, visual format not set."_s;
    // The cue ends at the line break, which leaves "b", the escape character and "[2j" after
    // lowercasing. Control characters are written as escapes in the warning, so they can't act on
    // a terminal or split the log line.
    QTest::newRow("controls and new lines")
        << u"@action:b\x1b[2J\nnew\x9b"_s
        << u"Unknown subcue ':b\\x1b[2j' in UI marker {@action:b\\x1b[2J\\nnew\\x9b}, visual "
           "format not set."_s;
}

void tst_ZuitSetup::invalidMarkers()
{
    QFETCH(QString, marker);
    QFETCH(QString, warning);

    LogCapture capture("zx.i18n.zuit");
    Zuit::setupForDomain("tst-invalid").setFormatForMarker(marker, Zuit::RichText);
    QCOMPARE(capture.warnings(), QStringList {warning});
    // Rich text was asked for, so plain output for both the cue and the bare role shows that the
    // rejected marker changed nothing. This also lets all rows share one domain.
    QCOMPARE(render("tst-invalid", "@action:button", "<emphasis>x</emphasis>"), u"*x*"_s);
    QCOMPARE(render("tst-invalid", "@action", "<emphasis>x</emphasis>"), u"*x*"_s);
}

// Leading newlines belong to the tag; terminal text keeps the built-in pattern.
void tst_ZuitSetup::replacedPattern()
{
    // The last two arguments are no formatter and zero leading newlines. The count applies beyond
    // rich text: plain output goes from "a\n\nb" to "ab", although no plain pattern is set here.
    Zuit::setupForDomain("tst-div").setTagPattern(u"para"_s, {}, Zuit::RichText,
                                                  zi18nd("tst", "<div>%1</div>"), nullptr, 0);
    const char *text = "<para>a</para><para>b</para>";
    QCOMPARE(render("tst-div", nullptr, text, Zuit::RichText),
             u"<html><div>a</div><div>b</div></html>"_s);
    QCOMPARE(render("tst-div", nullptr, text, Zuit::PlainText), u"ab"_s);
    QCOMPARE(render("tst-div", nullptr, text, Zuit::TermText), u"ab"_s);
    QCOMPARE(render("tst-div-untouched", nullptr, text, Zuit::RichText),
             u"<html><p>a</p>\n\n<p>b</p></html>"_s);
    QCOMPARE(render("tst-div-untouched", nullptr, text, Zuit::PlainText), u"a\n\nb"_s);
}

void tst_ZuitSetup::newTagWithAttributes()
{
    // Placeholder %1 is the content, and the attributes follow in the order listed here, so %2 is
    // major and %3 is minor. The order in the message doesn't matter: minor='1' major='2' still
    // gives "2.1".
    Zuit::setupForDomain("tst-version")
        .setTagPattern(u"version"_s, {u"major"_s, u"minor"_s}, Zuit::PlainText,
                       zi18nd("tst", "%1 (%2.%3)"));

    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render("tst-version", nullptr, "<version minor='1' major='2'>x</version>"),
             u"x (2.1)"_s);
    QCOMPARE(capture.warnings(), QStringList());
    // Attributes must match a defined combination exactly. With minor missing, the content is kept
    // without a pattern and a warning is logged.
    QCOMPARE(render("tst-version", nullptr, "<version major='2'>x</version>"), u"x"_s);
    QCOMPARE(
        render("tst-version", nullptr, "<version minor='1' major='2'>x</version>", Zuit::TermText),
        u"x"_s);
    QCOMPARE(capture.warnings(),
             QStringList({u"Undefined attribute combination for tag <version>: [major]."_s,
                          u"Undefined visual format for tag <version> and attribute "
                          "combination [major minor]: term."_s}));
    // Where the tag was never defined, it stays in the output as literal text.
    QCOMPARE(render("tst-version-untouched", nullptr, "<version major='2'>x</version>"),
             u"<version major='2'>x</version>"_s);
}

void tst_ZuitSetup::patternPlaceholders_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("content twice") << u"%1|%1"_s << u"x|x"_s;
    QTest::newRow("attribute before content") << u"%2:%1"_s << u"v:x"_s;
    QTest::newRow("placeholder without argument") << u"%1 %3"_s << u"x %3"_s;
    QTest::newRow("no placeholder") << u"fixed"_s << u"fixed"_s;
    // A doubled percent sign isn't an escape here: the first one is literal and "%1" after it is
    // still replaced.
    QTest::newRow("percent before a placeholder") << u"%%1 100%"_s << u"%x 100%"_s;
    // Noncharacters are set aside by Unicode for internal use, so this row makes sure that those
    // in a pattern come through unchanged, next to the replaced placeholders.
    QTest::newRow("noncharacters of the pattern's own")
        << u"\uFDD1%1\uFDD2%2\uFDEF"_s << u"\uFDD1x\uFDD2v\uFDEF"_s;
}

// The pattern applied to content and an attribute, in every shape of placeholders.
void tst_ZuitSetup::patternPlaceholders()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // A domain for each row keeps one row's pattern from being used by another.
    const QByteArray domain = "tst-shape-" + QByteArray(QTest::currentDataTag());
    const QByteArray patternText = pattern.toUtf8();
    Zuit::setupForDomain(domain).setTagPattern(u"shape"_s, {u"a"_s}, Zuit::PlainText,
                                               zi18nd("tst", patternText.constData()));
    // The second rendering must match the first, so nothing kept from the first use may alter the
    // result.
    for (int use = 0; use < 2; ++use)
        QCOMPARE(render(domain.constData(), nullptr, "<shape a='v'>x</shape>"), expected);
}

void tst_ZuitSetup::namesAreStoredAsGiven()
{
    Zuit::setupForDomain("tst-names")
        .setTagPattern(u"Widget"_s, {}, Zuit::PlainText, zi18nd("tst", "[%1]"));
    LogCapture capture("zx.i18n.zuit");
    // Tag names in a message are lowercased before the lookup, so the entry stored as "Widget" is
    // never found and the tag is left as text in lower case.
    QCOMPARE(render("tst-names", nullptr, "<Widget>x</Widget>"), u"<widget>x</widget>"_s);
    QCOMPARE(capture.warnings().size(), 1);
}

void tst_ZuitSetup::tagClass()
{
    // Only the class changes; the built-in patterns of the tag stay, as the "*x*" inside a
    // paragraph shows.
    Zuit::setupForDomain("tst-class").setTagClass(u"emphasis"_s, Zuit::StructTag);
    LogCapture capture("zx.i18n.zuit");
    QCOMPARE(render("tst-class", nullptr, "<para><emphasis>x</emphasis></para>"), u"*x*"_s);
    QCOMPARE(capture.warnings(), QStringList());
    QCOMPARE(render("tst-class", nullptr, "<note><emphasis>x</emphasis></note>"), u"Note: x"_s);
    // The rejected element loses its pattern but keeps its content. The warning quotes the first
    // 20 characters of the message, which end at "</e".
    QCOMPARE(capture.warnings(),
             QStringList {u"Structuring tag ('emphasis') cannot be subtag of phrase tag ('note') "
                          "in message {\"<note><emphasis>x</e...\" (domain tst-class)}."_s});
    QCOMPARE(render("tst-class-untouched", nullptr, "<note><emphasis>x</emphasis></note>"),
             u"Note: *x*"_s);
}

void tst_ZuitSetup::classWithoutPatterns()
{
    Zuit::setupForDomain("tst-box").setTagClass(u"box"_s, Zuit::PhraseTag);
    LogCapture capture("zx.i18n.zuit");
    // Setting a class is enough to make the tag known, so it is removed from the output instead of
    // being left as text.
    QCOMPARE(render("tst-box", nullptr, "<box>x</box>"), u"x"_s);
    QCOMPARE(capture.warnings(),
             QStringList {u"Undefined attribute combination for tag <box>: []."_s});
}

// An empty pattern leaves the formatter's result as it is.
void tst_ZuitSetup::emptyPatternAndFormatter()
{
    ZuitSetup &setup = Zuit::setupForDomain("tst-formatter-function");
    setup.setTagPattern(u"probe"_s, {u"level"_s}, Zuit::RichText, ZLocalizedString(), describeCall);
    // The formatter receives the content still escaped and the path of enclosing tags from the
    // inside out, without the tag itself. The 20 is the numeric value of Zuit::RichText, chosen
    // through the @info marker.
    QCOMPARE(render("tst-formatter-function", "@info",
                    "<para><emphasis><probe level='3'>a&lt;b</probe></emphasis></para>"),
             u"<html><p><i>probe 3 [emphasis/para/__zuit_internal_top__] {a&lt;b} 20 en_US</i></p>"
             "</html>"_s);
}

// The element being formatted keeps the pattern it started with.
void tst_ZuitSetup::formatterChangingTheSetup()
{
    Zuit::setupForDomain("tst-reentrant")
        .setTagPattern(u"grow"_s, {}, Zuit::PlainText, zi18nd("tst", "[%1]"), growSetup);
    // The content is "A" from the formatter, but the brackets come from the pattern set before
    // rendering. The emphasis that follows must still find its own pattern after the setup has
    // grown.
    QCOMPARE(render("tst-reentrant", nullptr, "<grow>a</grow> <emphasis>b</emphasis>"),
             u"[A] *b*"_s);
    // Depends on the rendering above, which put "<%1>" in place of "[%1]" and defined grown7.
    QCOMPARE(render("tst-reentrant", nullptr, "<grow>a</grow> <grown7>b</grown7>"), u"<A> b"_s);
}

// The outer rendering goes on with the setup it started with, which the
// nested one no longer uses.
void tst_ZuitSetup::formatterRenderingAfterChangingTheSetup()
{
    Zuit::setupForDomain("tst-nested")
        .setTagPattern(u"wrap"_s, {}, Zuit::PlainText, ZLocalizedString(), renderAfterChange);
    // Here "a/(n)" comes from the formatter and its nested rendering, while "*b*" shows that the
    // outer one can still look up tags afterwards.
    QCOMPARE(
        render("tst-nested", nullptr, "<wrap>a</wrap> <emphasis>b</emphasis>", Zuit::PlainText),
        u"a/(n) *b*"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ZuitSetup)
#include "tst_zuitsetup.moc"
