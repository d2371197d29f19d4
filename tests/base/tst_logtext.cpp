// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The one escaping of outside text that every log line and tool output line uses.
#include "logtext_p.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs LogText::escaped() and LogText::quoted() over tables of input and expected output. Each
// _data() function fills the rows for the test of the same name, which fetches one row and
// compares the whole result. The rows sit on both sides of the limits between characters that are
// kept and characters that are escaped.
class tst_LogText : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data();
    void escaped();
    void quoted_data();
    void quoted();
};

void tst_LogText::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("printable, letters of any script")
        << u"Grüße, 日本語 \U0001F600 ~ \u00a0 \\x1b \"q\""_s
        << u"Grüße, 日本語 \U0001F600 ~ \u00a0 \\x1b \"q\""_s;
    QTest::newRow("line ends and tab") << u"a\nb\r\nc\td"_s << u"a\\nb\\r\\nc\\td"_s;
    QTest::newRow("terminal sequences")
        << u"\x1b]0;title\x07\x1b[2J"_s << u"\\x1b]0;title\\x07\\x1b[2J"_s;
    // The _s literal keeps its length, so the leading NUL is part of the text; the space is the
    // first character kept.
    QTest::newRow("C0 edges") << u"\x00\x01\x1f "_s << u"\\x00\\x01\\x1f "_s;
    QTest::newRow("DEL and C1 edges")
        << u"~\x7f\x80\x85\x9b\x9f\xa0"_s << u"~\\x7f\\x80\\x85\\x9b\\x9f\xa0"_s;
    QTest::newRow("line and paragraph separators")
        << u"a\u2027\u2028b\u2029\u202a"_s << u"a\u2027\\u{2028}b\\u{2029}\u202a"_s;
    QTest::newRow("noncharacters") << u"\ufffd\ufffe\uffff"_s << u"\ufffd\\u{fffe}\\u{ffff}"_s;
    // U+1F600 is the pair d83d de00, so the d83d before it meets another high surrogate and stays
    // alone.
    QTest::newRow("lone surrogates")
        << QString(QChar(0xdc00)) + u"a"_s + QChar(0xd83d) + u"\U0001F600"_s + QChar(0xd800)
        << u"\\u{dc00}a\\u{d83d}\U0001F600\\u{d800}"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_LogText::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(LogText::escaped(text), escaped);
}

void tst_LogText::quoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << u"/tmp/a b"_s << u"\"/tmp/a b\""_s;
    // Unlike escaped(), which leaves a backslash as it is, quoted() doubles it.
    QTest::newRow("quote and backslash, as QDebug shows them")
        << u"say \"\\x1b\""_s << u"\"say \\\"\\\\x1b\\\"\""_s;
    QTest::newRow("controls") << u"a\n\x1b\x9b"_s << u"\"a\\n\\x1b\\x9b\""_s;
    QTest::newRow("empty") << QString() << u"\"\""_s;
}

void tst_LogText::quoted()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(LogText::quoted(text), quoted);
}

QTEST_GUILESS_MAIN(tst_LogText)
#include "tst_logtext.moc"
