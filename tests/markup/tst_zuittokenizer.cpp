// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "tokenlines.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks ZuitTokenizer against the reader behind readerLines, comparing both token by token as
// lists of lines. Each text is put inside one root element and goes through tokenizerLines, which
// also reports whether the tokenizer took the document on. Accepted documents must give the
// reader's lines with no reader error, while refused ones need only be refused. Fixed tables cover
// both outcomes, a seeded random run looks for disagreements between them, and the last test
// reuses one tokenizer.
constexpr qsizetype depthLimit = 4;

// The root element takes one level of depthLimit, so a text may nest three elements of its own. It
// also puts an end tag right behind the text: "&lt" becomes "&lt</top>", and "<b>x" becomes a
// mismatched end tag.
QString wrapped(const QString &text)
{
    return u"<top>"_s + text + u"</top>"_s;
}

} // namespace

class TestZuitTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheReader_data();
    void readsAsTheReader();
    void leavesTheRestToTheReader_data();
    void leavesTheRestToTheReader();
    void randomDocumentsReadAsTheReader();
    void readsAnotherDocument();
};

// Texts the tokenizer must accept. A row belongs here only if the reader also reads it without
// error, since both results are compared.
void TestZuitTokenizer::readsAsTheReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Save the file"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("elements") << u"Press <shortcut>Ctrl+S</shortcut> or <b>x<i>y</i></b>."_s;
    QTest::newRow("attributes") << u"<link url='a\"b' name = \"c'd\">x</link>"_s;
    QTest::newRow("empty elements") << u"<br/><br /><x a='1'/>"_s;
    QTest::newRow("space in tags") << u"<b\n\ta='1'\n>x</b\t>"_s;
    QTest::newRow("predefined entities") << u"&lt;&gt;&amp;&apos;&quot; <x a='&lt;&amp;'/>"_s;
    QTest::newRow("resolved entity") << u"a&nbsp;b <x a='&nbsp;'/>"_s;
    // U+10437 lies past U+FFFF, so its reference has to become a surrogate pair in the QString.
    // References to tab and line feed are accepted here in text; a line feed reference in an
    // attribute is among the refused rows.
    QTest::newRow("character references") << u"&#65;&#x42;&#x10437;&#9;&#10; <x a='&#65;'/>"_s;
    QTest::newRow("DEL and C1 as they stand and as references")
        << u"\x7f\x85\x9b&#127;&#x85;&#155; <x a='\x9b&#x9b;'/>"_s;
    // The brackets and the greater-than are kept apart by spaces, because "]]>" in a row is
    // refused as text.
    QTest::newRow("markup characters as text") << u"a > b ]] ] > \"'"_s;
    QTest::newRow("greater-than in an attribute") << u"<x a='>'/>"_s;
    QTest::newRow("line feeds and tabs") << u"one\ntwo\tthree\n"_s;
    // XML 1.0 allows U+FDD0 although Unicode calls it a noncharacter; U+FFFE, which XML excludes,
    // is in the other table.
    QTest::newRow("beyond ASCII") << u"Grüße → 𐐷 \uE001\uFDD0\uFFFD"_s;
    QTest::newRow("names") << u"<a-b.c_d9 _e='1'>x</a-b.c_d9>"_s;
    // With the root this makes top, a, b and c: exactly the four levels allowed. The "too deep"
    // row adds a fifth.
    QTest::newRow("deepest") << u"<a><b><c>x</c></b></a>"_s;
}

void TestZuitTokenizer::readsAsTheReader()
{
    QFETCH(QString, text);
    const QString document = wrapped(text);
    // Starts as false, so the check fails if the call never sets it.
    bool accepted = false;
    const QStringList lines = tokenizerLines(document, depthLimit, &accepted);
    QVERIFY(accepted);
    QString error;
    // The reader runs inside this comparison and fills in error, so error can be checked only
    // afterwards.
    QCOMPARE(lines, readerLines(document, &error));
    QCOMPARE(error, QString());
}

// Texts the tokenizer must refuse. Some are well-formed XML, such as the comment and the CDATA
// section, and others are malformed, such as the crossed elements; a refusal therefore doesn't
// mean that the document is wrong.
void TestZuitTokenizer::leavesTheRestToTheReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("comment") << u"a<!-- b -->c"_s;
    QTest::newRow("processing instruction") << u"a<?x y?>c"_s;
    QTest::newRow("CDATA") << u"<![CDATA[<b>]]>"_s;
    QTest::newRow("end of CDATA in text") << u"a]]>b"_s;
    QTest::newRow("entity standing for markup") << u"a&mk;b"_s;
    QTest::newRow("entity of two characters") << u"a&two;b"_s;
    QTest::newRow("entity standing for a space") << u"a&sp;b"_s;
    QTest::newRow("unknown entity") << u"a&foo;b"_s;
    QTest::newRow("entity name starting with a digit") << u"a&1a;b"_s;
    QTest::newRow("lone ampersand") << u"a & b"_s;
    QTest::newRow("reference without semicolon") << u"&lt"_s;
    QTest::newRow("carriage return") << u"a\r\nb"_s;
    QTest::newRow("carriage return reference") << u"a&#13;b"_s;
    QTest::newRow("tab in attribute") << u"<x a='1\t2'/>"_s;
    QTest::newRow("line feed in attribute") << u"<x a='1\n2'/>"_s;
    QTest::newRow("line feed reference in attribute") << u"<x a='1&#10;2'/>"_s;
    QTest::newRow("null reference") << u"&#0;"_s;
    QTest::newRow("surrogate reference") << u"&#xD800;"_s;
    QTest::newRow("low surrogate reference") << u"&#xDFFF;"_s;
    // 57343 is 0xDFFF, the last surrogate, here in decimal and in an attribute value.
    QTest::newRow("surrogate reference in an attribute") << u"<x a='&#57343;'/>"_s;
    // One past U+10FFFF, the last code point.
    QTest::newRow("reference past Unicode") << u"&#x110000;"_s;
    // Twenty nines exceed even 64 bits, so a value summed up without a bound could wrap round into
    // a valid code point.
    QTest::newRow("long reference") << u"&#99999999999999999999;"_s;
    QTest::newRow("upper-case X reference") << u"&#X41;"_s;
    QTest::newRow("prefixed name") << u"<a:b>x</a:b>"_s;
    QTest::newRow("name beyond ASCII") << u"<bé>x</bé>"_s;
    QTest::newRow("name starting with a digit") << u"<1b>x</1b>"_s;
    QTest::newRow("namespace declaration") << u"<x xmlns='u'/>"_s;
    QTest::newRow("reserved element name") << u"<XmlThing/>"_s;
    QTest::newRow("repeated attribute") << u"<x a='1' a='2'/>"_s;
    QTest::newRow("attributes not apart") << u"<x a='1'b='2'/>"_s;
    QTest::newRow("attribute without quotes") << u"<x a=1/>"_s;
    QTest::newRow("attribute without value") << u"<x a/>"_s;
    QTest::newRow("less-than in attribute") << u"<x a='<'/>"_s;
    QTest::newRow("unclosed attribute") << u"<x a='1/>"_s;
    QTest::newRow("space after less-than") << u"< b>x</b>"_s;
    QTest::newRow("crossed elements") << u"<b><i>x</b></i>"_s;
    QTest::newRow("unclosed element") << u"<b>x"_s;
    QTest::newRow("stray end tag") << u"x</b>"_s;
    QTest::newRow("slash without greater-than") << u"<b/ >"_s;
    QTest::newRow("lone high surrogate") << u"a\xd801"_s;
    QTest::newRow("lone low surrogate") << u"a\xdc01"_s;
    QTest::newRow("noncharacter") << u"a\uFFFE"_s;
    QTest::newRow("control character") << u"a\x01"_s;
    QTest::newRow("too deep") << u"<a><b><c><d>x</d></c></b></a>"_s;
}

void TestZuitTokenizer::leavesTheRestToTheReader()
{
    QFETCH(QString, text);
    // Starts as true, so a call that leaves it untouched fails the test.
    bool accepted = true;
    tokenizerLines(wrapped(text), depthLimit, &accepted);
    QVERIFY(!accepted);
}

// Documents put together from pieces of markup, read by both: whatever the
// tokenizer reads, the reader reads without error into the same tokens.
void TestZuitTokenizer::randomDocumentsReadAsTheReader()
{
    // Besides whole tags there are fragments that gain meaning only side by side: "&" then "amp;"
    // makes a reference, "<" then "/" begins an end tag.
    static const char16_t *const pieces[] = {u"<b>",
                                             u"</b>",
                                             u"<i x='1'>",
                                             u"</i>",
                                             u"<b/>",
                                             u"<e a=\"&lt;\" b='&#x41;'/>",
                                             u"text",
                                             u" ",
                                             u"\n",
                                             u"\t",
                                             u"&",
                                             u"amp;",
                                             u"&lt;",
                                             u"&#65;",
                                             u"&#x1F600;",
                                             u"]]>",
                                             u">",
                                             u"'",
                                             u"\"",
                                             u"<",
                                             u"/",
                                             u"=",
                                             u"\r",
                                             u"<!--c-->",
                                             u"&nbsp;",
                                             u"&mk;",
                                             u"é",
                                             u"\U0001F600",
                                             u"<b a='1' a='2'>",
                                             u"<x:y>",
                                             u"</x:y>"};
    // The fixed seed gives the same documents in each run, so a failure can be repeated.
    QRandomGenerator random(20261221);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Gives 0 to 11 pieces. None leaves the bare root element, and four nested start tags
        // already pass the depth limit.
        const int count = int(random.bounded(12));
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf16(pieces[random.bounded(int(std::size(pieces)))]);
        const QString document = wrapped(text);
        bool read = false;
        const QStringList lines = tokenizerLines(document, depthLimit, &read);
        // The property holds in one direction only: a refused document is neither counted nor
        // compared, even if the reader could read it.
        if (!read)
            continue;
        ++accepted;
        QString error;
        const QStringList expected = readerLines(document, &error);
        QVERIFY2(error.isEmpty(), qPrintable(document + u" : "_s + error));
        QVERIFY2(lines == expected, qPrintable(document));
    }
    // The pieces make enough well-formed documents to compare.
    QVERIFY(accepted > 1000);
}

// A tokenizer read again gives the new document's tokens from the first.
void TestZuitTokenizer::readsAnotherDocument()
{
    ZuitTokenizer tokenizer;
    QVERIFY(tokenizer.read(wrapped(u"<b>x</b>"_s), depthLimit, resolvedEntities()));
    ZuitToken token;
    // Taking a single token leaves the first document partly read, so the second read has to
    // discard a position in mid-document.
    QVERIFY(tokenizer.next(&token));
    const QString document = wrapped(u"<i a='1'>y</i>"_s);
    QVERIFY(tokenizer.read(document, depthLimit, resolvedEntities()));
    QString error;
    QCOMPARE(tokenLines(tokenizer), readerLines(document, &error));
}

QTEST_APPLESS_MAIN(TestZuitTokenizer)
#include "tst_zuittokenizer.moc"
