// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitsalvagescanner_p.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The expressions the scanner stands for, as the oracle.
const QRegularExpression elementPattern(u"(<\\s*(\\w+)\\b([^>]*)>)(.*)(<\\s*/\\s*\\2\\s*>)"_s,
                                        QRegularExpression::InvertedGreedinessOption);
// Inverted greediness makes each quantifier take as little as it can, so the tag ends at the first
// slash followed only by blanks and ">". The excluded ">" keeps a match inside one tag: "<x/y>"
// gives none.
const QRegularExpression emptyElementPattern(u"<\\s*(\\w+)\\b([^>]*)/\\s*>"_s,
                                             QRegularExpression::InvertedGreedinessOption);

// Start, content start, content end, end and name of every match, in one line.
QStringList scannerElements(const QString &text)
{
    // Searching again from the end of the last match keeps matches apart, as globalMatch() does.
    // In "<b><b>1</b></b>" the first closing tag ends the outer element, giving "0 3 7 11 b", and
    // the closing tag left over starts nothing.
    QStringList found;
    const ZuitSalvageScanner scanner(text);
    for (auto m = scanner.nextElement(0); m.start >= 0; m = scanner.nextElement(m.end))
        found << u"%1 %2 %3 %4 %5"_s.arg(m.start)
                     .arg(m.contentStart)
                     .arg(m.contentEnd)
                     .arg(m.end)
                     .arg(m.name);
    return found;
}

// Group 2 is the name and group 4 the content, so "<b>1</b>2</b>" gives "0 3 4 8 b". The text of
// the attributes is not compared.
QStringList expressionElements(const QString &text)
{
    QStringList found;
    for (auto it = elementPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found << u"%1 %2 %3 %4 %5"_s.arg(m.capturedStart())
                     .arg(m.capturedStart(4))
                     .arg(m.capturedEnd(4))
                     .arg(m.capturedEnd())
                     .arg(m.captured(2));
    }
    return found;
}

QStringList scannerEmptyElements(const QString &text)
{
    QStringList found;
    const ZuitSalvageScanner scanner(text);
    for (auto m = scanner.nextEmptyElement(0); m.start >= 0; m = scanner.nextEmptyElement(m.end))
        found << u"%1 %2 %3"_s.arg(m.start).arg(m.end).arg(m.name);
    return found;
}

QStringList expressionEmptyElements(const QString &text)
{
    QStringList found;
    for (auto it = emptyElementPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found << u"%1 %2 %3"_s.arg(m.capturedStart()).arg(m.capturedEnd()).arg(m.captured(1));
    }
    return found;
}

} // namespace

class tst_ZuitSalvageScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsExpressions_data();
    void sameAsExpressions();
    void sameAsExpressionsOnRandomTexts();
};

void tst_ZuitSalvageScanner::sameAsExpressions_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("element") << u"a <b x='1'>c</b> d"_s;
    QTest::newRow("blanks in tags") << u"< b >c</ b\n>"_s;
    QTest::newRow("first closing tag ends it") << u"<b>1</b>2</b>"_s;
    // Without DotMatchesEverythingOption the content cannot cross a newline, so no element is
    // expected here, while a newline among the attributes does no harm.
    QTest::newRow("newline in content") << u"<b>1\n2</b>"_s;
    QTest::newRow("carriage return in content") << u"<b>1\r2</b>"_s;
    QTest::newRow("newline in the opening tag") << u"<b\nx='1'>2</b>"_s;
    // The name must be followed by blanks or ">", so "</bb>" stays in the content, which runs from
    // 3 to 9.
    QTest::newRow("longer closing name") << u"<b>1</bb></b>"_s;
    QTest::newRow("nested same name") << u"<b><b>1</b></b>"_s;
    QTest::newRow("non-ASCII name is no word") << u"<é>1</é><b>2</b>"_s;
    QTest::newRow("empty elements") << u"<nl/> < nl a='1' / > <x/y> <nl/ "_s;
    QTest::newRow("empty element inside an element") << u"<b>1<nl/>2</b>"_s;
    QTest::newRow("unclosed") << u"<b><c><d>"_s;
}

void tst_ZuitSalvageScanner::sameAsExpressions()
{
    QFETCH(QString, text);
    QCOMPARE(scannerElements(text), expressionElements(text));
    QCOMPARE(scannerEmptyElements(text), expressionEmptyElements(text));
}

void tst_ZuitSalvageScanner::sameAsExpressionsOnRandomTexts()
{
    // Whole tags stand beside single characters so that random texts contain matching pairs and
    // not just broken markup.
    static const char16_t *const pieces[]
        = {u"<", u">", u"/",  u" ",    u"\n",  u"\t",     u"a",    u"b",  u"ab", u"_",
           u"1", u"é", u"\r", u"</a>", u"<a>", u"</ b >", u"<b/>", u"\v", u"x"};
    // The fixed seed produces the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // The bound is exclusive: a text has 0 to 39 pieces, and the empty text can occur too.
        for (int length = random.bounded(40); length > 0; --length)
            text += QString::fromUtf16(pieces[random.bounded(int(std::size(pieces)))]);
        QCOMPARE(scannerElements(text), expressionElements(text));
        QCOMPARE(scannerEmptyElements(text), expressionEmptyElements(text));
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QTEST_GUILESS_MAIN(tst_ZuitSalvageScanner)
#include "tst_zuitsalvagescanner.moc"
