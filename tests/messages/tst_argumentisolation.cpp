// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <ZX6I18n/zlocalizedstring.h>
#include <ZX6I18n/zuitsetup.h>

#include <QGlyphRun>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Checks how arguments put into right-to-left translations are enclosed in Unicode isolates, so
// that their direction can't disturb the text around them. Most tests render a message of the
// "tst_bidi" domain in a given language and compare the characters, including how unbalanced
// controls in an argument are repaired. The last one lays the result out with Qt and compares
// glyph positions. The isolation setting is shared by the whole domain, so cleanup() puts it back
// after each test.
const QChar fsi(0x2068);
const QChar pdi(0x2069);
// The Arabic translation of "Copy %1 now?", used to build expected texts.
const QString arabicCopy = QStringLiteral("انسخ %1 الآن؟");

// U+2068 opens an isolate whose direction comes from its first strong character, and U+2069 closes
// it.
QString isolated(const QString &text)
{
    return fsi + text + pdi;
}

// The x of the glyph of each character at `from` .. `from + length`, in the
// layout's visual order; controls have no glyph and are left out.
QList<qreal> glyphXs(const QTextLayout &layout, const QString &text, int from, int length)
{
    QList<qreal> xs;
    for (int i = from; i < from + length; ++i) {
        // Asking for one character at a time ties each position to its index in the text. The
        // values are added in text order, so callers compare extremes, not first and last entries.
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (!runs.isEmpty() && !runs.front().positions().isEmpty() && !text[i].isNonCharacter()
            && text[i].category() != QChar::Other_Format)
            xs.append(runs.front().positions().front().x());
    }
    return xs;
}

// In a right-to-left paragraph, the text after the argument (at `tail`)
// must stand wholly left of the argument (at `argument`, `length` long).
void verifyTailLeftOfArgument(const QTextLayout &layout, const QString &text, int argument,
                              int length, int tail)
{
    const QList<qreal> argumentXs = glyphXs(layout, text, argument, length);
    const QList<qreal> tailXs = glyphXs(layout, text, tail, int(text.size()) - tail);
    // Both lists need an entry, as the extremes below are dereferenced. A failed check returns
    // from this helper only, not from the test that called it.
    QVERIFY(!argumentXs.isEmpty() && !tailXs.isEmpty());
    // The rightmost glyph of the tail has to lie left of the argument's leftmost one, so any
    // overlap or interleaving fails.
    QVERIFY2(*std::max_element(tailXs.begin(), tailXs.end())
                 < *std::min_element(argumentXs.begin(), argumentXs.end()),
             qPrintable(text));
}

} // namespace

class tst_ArgumentIsolation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void plainText_data();
    void plainText();
    void markup_data();
    void markup();
    void linkTargetsStayAsGiven();
    void pseudoLanguage();
    void switchPerDomain();
    void visualOrder();
};

void tst_ArgumentIsolation::initTestCase()
{
    ZLocalizedString::addDomainLocaleDir("tst_bidi", QStringLiteral(ZX6_TEST_LOCALE_DIR));
}

// Qt Test runs this after each data row as well. Without it, the IsolateNever set by a German row
// of markup() would still hold in later tests.
void tst_ArgumentIsolation::cleanup()
{
    Zuit::setupForDomain("tst_bidi").setArgumentIsolation(Zuit::IsolateInRightToLeft);
}

void tst_ArgumentIsolation::plainText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QString ar = QStringLiteral("ar");
    const QString copy = QStringLiteral("Copy %1 now?");
    // Adds a row for the Arabic "Copy %1 now?"; shown is the argument as it should appear,
    // isolates included.
    auto arabic = [&](const char *name, const QString &argument, const QString &shown) {
        QTest::newRow(name) << ar << copy << QStringList {argument} << arabicCopy.arg(shown);
    };
    arabic("file name", QStringLiteral("report-2026.txt"),
           isolated(QStringLiteral("report-2026.txt")));
    QTest::newRow("two arguments")
        << ar << QStringLiteral("%1 sent %2")
        << QStringList {QStringLiteral("a@b.org"), QStringLiteral("5 MB")}
        << QStringLiteral("أرسل %1 %2")
               .arg(isolated(QStringLiteral("a@b.org")), isolated(QStringLiteral("5 MB")));
    QTest::newRow("Hebrew")
        << QStringLiteral("he") << copy << QStringList {QStringLiteral("x.txt")}
        << QStringLiteral("להעתיק את %1 עכשיו?").arg(isolated(QStringLiteral("x.txt")));
    // U+202E opens an override that the argument never ends, so U+202C is added before the closing
    // isolate.
    arabic("override closed", QStringLiteral("a\u202Ebc"),
           isolated(QStringLiteral("a\u202Ebc\u202C")));
    arabic("embedding closed", QStringLiteral("x\u202By"),
           isolated(QStringLiteral("x\u202By\u202C")));
    // The isolate U+2066 opens first and the embedding U+202B second, so the closers come in
    // reverse: U+202C, then U+2069.
    arabic("nested openings closed innermost first", QStringLiteral("\u2066a\u202Bb"),
           isolated(QStringLiteral("\u2066a\u202Bb\u202C\u2069")));
    arabic("balanced controls kept", QStringLiteral("\u202Aa\u202C"),
           isolated(QStringLiteral("\u202Aa\u202C")));
    // A stray U+2069 that was kept would end the surrounding isolate after "x" and leave "yz"
    // outside it.
    arabic("pops without openings left out", QStringLiteral("x\u2069y\u202Cz"),
           isolated(QStringLiteral("xyz")));
    // U+2069 ends the isolate together with the embedding opened inside it, so nothing is left to
    // close and no U+202C is added.
    arabic("a pop of an isolate closes its embeddings", QStringLiteral("\u2067\u202Ax\u2069y"),
           isolated(QStringLiteral("\u2067\u202Ax\u2069y")));
    // The U+202C can't reach past the open isolate to the embedding, so it is dropped. Both
    // openings are then still pending and get U+2069 and U+202C at the end.
    arabic("a pop of embeddings stops at an isolate", QStringLiteral("\u202A\u2066x\u202C"),
           isolated(QStringLiteral("\u202A\u2066x\u2069\u202C")));
    // Under the default setting a left-to-right translation is left alone, even with an unclosed
    // override in the argument.
    QTest::newRow("German unchanged")
        << QStringLiteral("de") << copy << QStringList {QStringLiteral("a\u202Eb")}
        << QStringLiteral("a\u202Eb jetzt kopieren?");
    // The isolation follows the language of the text found, not the one asked for: the source text
    // is shown here, so nothing is added.
    QTest::newRow("untranslated in Arabic")
        << ar << QStringLiteral("Delete %1?") << QStringList {QStringLiteral("x")}
        << QStringLiteral("Delete x?");
}

void tst_ArgumentIsolation::plainText()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    ZLocalizedString text = zi18nd("tst_bidi", message.toUtf8().constData());
    // subs() returns the message with the next placeholder filled, so the result has to be
    // assigned back, in the order of %1, %2.
    for (const QString &argument : arguments)
        text = text.subs(argument);
    QCOMPARE(text.toString(QStringList {language}), expected);
}

void tst_ArgumentIsolation::markup_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("isolates");

    for (const auto &[name, format] : {std::pair {"plain", Zuit::PlainText},
                                       {"rich", Zuit::RichText},
                                       {"term", Zuit::TermText}}) {
        QTest::addRow("ar %s", name) << QStringLiteral("ar") << int(format) << true;
        QTest::addRow("de %s", name) << QStringLiteral("de") << int(format) << false;
    }
}

void tst_ArgumentIsolation::markup()
{
    QFETCH(QString, language);
    QFETCH(int, format);
    QFETCH(bool, isolates);

    const QString name = QStringLiteral("a\u202Eb.txt");
    const QString text = zxi18nd("tst_bidi", "Open <filename>%1</filename>?")
                             .subs(name)
                             .withLanguages({language})
                             .toString(Zuit::VisualFormat(format));
    // Only containment is checked, since each format puts its own markup or quotes around the file
    // name. The counts below make sure that nothing else is isolated.
    QCOMPARE(text.contains(isolated(name + QChar(0x202C))), isolates);
    QCOMPARE(text.count(fsi), isolates ? 1 : 0);
    QCOMPARE(text.count(pdi), text.count(fsi));
    // For German, the default must give the same text as switching isolation off. cleanup()
    // restores the setting.
    if (!isolates) {
        Zuit::setupForDomain("tst_bidi").setArgumentIsolation(Zuit::IsolateNever);
        QCOMPARE(zxi18nd("tst_bidi", "Open <filename>%1</filename>?")
                     .subs(name)
                     .withLanguages({language})
                     .toString(Zuit::VisualFormat(format)),
                 text);
    }
}

// An argument in an attribute must stay bare, or the control characters would become part of the
// address. The single U+2068 belongs to the link's text.
void tst_ArgumentIsolation::linkTargetsStayAsGiven()
{
    const QString text = zxi18nd("tst_bidi", "See <link url=\"%1\">%2</link>.")
                             .subs(QStringLiteral("https://example.org/a"))
                             .subs(QStringLiteral("Example"))
                             .withLanguages({QStringLiteral("ar")})
                             .toString(Zuit::RichText);
    QVERIFY2(text.contains(QLatin1String("href=\"https://example.org/a\"")), qPrintable(text));
    QVERIFY2(text.contains(isolated(QStringLiteral("Example"))), qPrintable(text));
    QCOMPARE(text.count(fsi), 1);
}

void tst_ArgumentIsolation::pseudoLanguage()
{
    const QString text = zi18nd("tst_bidi", "Copy %1 now?")
                             .subs(QStringLiteral("x.txt"))
                             .toString(QStringList {QStringLiteral("ar_XB")});
    QVERIFY2(text.contains(isolated(QStringLiteral("x.txt"))), qPrintable(text));
}

void tst_ArgumentIsolation::switchPerDomain()
{
    // Both messages are made before the setting changes, which shows that it is read at rendering.
    const ZLocalizedString copy = zi18nd("tst_bidi", "Copy %1 now?").subs(QStringLiteral("x"));
    const ZLocalizedString other = zi18nd("tst_other", "Copy %1 now?").subs(QStringLiteral("x"));
    ZuitSetup &setup = Zuit::setupForDomain("tst_bidi");

    setup.setArgumentIsolation(Zuit::IsolateAlways);
    QCOMPARE(copy.toString(QStringList {QStringLiteral("de")}),
             isolated(QStringLiteral("x")) + QStringLiteral(" jetzt kopieren?"));
    // The other domain keeps its own setting, so IsolateAlways has no effect here.
    QCOMPARE(other.toString(QStringList {QStringLiteral("de")}), QStringLiteral("Copy x now?"));

    setup.setArgumentIsolation(Zuit::IsolateNever);
    QCOMPARE(copy.toString(QStringList {QStringLiteral("ar")}),
             arabicCopy.arg(QStringLiteral("x")));
}

// What the isolation is for: Qt's own text layout keeps an override of the
// argument inside it, in plain and in rich text.
void tst_ArgumentIsolation::visualOrder()
{
    const QString argument = QStringLiteral("a\u202Ebc");
    QTextOption rightToLeft;
    rightToLeft.setTextDirection(Qt::RightToLeft);

    const QString plain = zi18nd("tst_bidi", "Copy %1 now?")
                              .subs(argument)
                              .toString(QStringList {QStringLiteral("ar")});
    QTextLayout layout(plain);
    layout.setTextOption(rightToLeft);
    layout.beginLayout();
    // Wide enough for a single line; x positions from different lines couldn't be compared.
    layout.createLine().setLineWidth(100000);
    layout.endLayout();
    const int at = int(plain.indexOf(QLatin1Char('a')));
    // The argument is four characters long, counting the invisible U+202E. Its "a" and "c" are the
    // first Latin ones in the Arabic text, and the tail starts right after the "c".
    verifyTailLeftOfArgument(layout, plain, at, 4, int(plain.indexOf(QLatin1Char('c'))) + 1);

    QTextDocument document;
    document.setDefaultTextOption(rightToLeft);
    document.setHtml(zxi18nd("tst_bidi", "Open <filename>%1</filename>?")
                         .subs(argument)
                         .withLanguages({QStringLiteral("ar")})
                         .toString(Zuit::RichText));
    // The width again keeps the text on one line, and asking for the size makes the document lay
    // itself out before the block's layout is read.
    document.setTextWidth(100000);
    (void)document.size();
    const QTextBlock block = document.firstBlock();
    // Positions have to come from the block's text, which the layout indexes, not from the HTML
    // with its tags.
    const QString shown = block.text();
    verifyTailLeftOfArgument(*block.layout(), shown, int(shown.indexOf(QLatin1Char('a'))), 4,
                             int(shown.indexOf(QLatin1Char('c'))) + 1);
}

// Fonts and text layout need a GUI application, which this macro sets up.
QTEST_MAIN(tst_ArgumentIsolation)

#include "tst_argumentisolation.moc"
