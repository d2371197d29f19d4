// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QLocale>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <climits>
#include <memory>

// Conversions here run without any language, so every message comes out
// untranslated and only the message value and composition are at work.
class tst_ZLocalizedString : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placeholders_data();
    void placeholders();
    void numericArguments_data();
    void numericArguments();
    void integersFollowTheDefaultLocale_data();
    void integersFollowTheDefaultLocale();
    void defaultLocaleInOtherThreads();
    void pluralNumber_data();
    void pluralNumber();
    void pluralWithoutNumberWarns();
    void absentAndEmptyFields_data();
    void absentAndEmptyFields();
    void emptyMessage();
    void missingDomainWarning();
    void modifiersReturnCopies();
    void copiesAreIndependent();
    void temporariesAndMovedFromValues();
    void nestedArguments_data();
    void nestedArguments();
    void nestedArgumentPadding();
};

void tst_ZLocalizedString::initTestCase()
{
    // The name is put back by missingDomainWarning(), which takes it away for a while; the two
    // must agree.
    ZLocalizedString::setApplicationDomain("tst_zlocalizedstring");
    // An empty list, unlike no call at all, keeps the languages of the machine's environment out
    // of these tests.
    ZLocalizedString::setLanguages({});
}

void tst_ZLocalizedString::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QStringList ab {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList a {QStringLiteral("a")};
    QTest::newRow("adjacent") << "%1%2" << ab << "ab";
    QTest::newRow("reordered") << "%2 %1" << ab << "b a";
    QTest::newRow("repeated") << "%1 %1" << ab << "a a";
    // A placeholder without an argument stays as written and does not stop the others from being
    // filled.
    QTest::newRow("missing argument") << "%3 of %1" << ab << "%3 of a";
    // All digits are read as one number, so this is placeholder ten and not %1 followed by a 0.
    QTest::newRow("ten with one argument") << "%10" << a << "%10";
    QTest::newRow("trailing marker") << "100%" << a << "100%";
    // There is no escape for the marker: the first % is text and the second starts %1.
    QTest::newRow("doubled marker") << "%%1" << a << "%a";
    // A number starting with 0 is not a placeholder, so %01 is not another way to write %1.
    QTest::newRow("zero") << "%0 %01" << a << "%0 %01";
    QTest::newRow("locale pattern") << "%L1" << a << "%L1";
    QTest::newRow("unused arguments") << "none" << ab << "none";
    // Decimal digits of any script count. U+0661 is the Arabic-Indic one, so this is %1 followed
    // by y.
    QTest::newRow("arabic-indic one") << QString::fromUtf8("%\u0661y") << a << "ay";
    // A number without an argument is written back with ASCII digits, so the text changes from
    // U+0662 to 2.
    QTest::newRow("arabic-indic two, missing") << QString::fromUtf8("%\u0662") << a << "%2";
    QTest::newRow("devanagari digits") << QString::fromUtf8("%\u0967\u0966") << a << "%10";
    QTest::newRow("int max") << "%2147483647" << a << "%2147483647";
    // 4294967297 is 2^32 + 1. Read into 32 bits it would become 1 and take the first argument; the
    // next row does the same for 64 bits with 2^64 + 1.
    QTest::newRow("wraps to one in 32 bits") << "%4294967297" << a << "%4294967297";
    QTest::newRow("wraps to one in 64 bits")
        << "%18446744073709551617" << a << "%18446744073709551617";
    QTest::newRow("huge") << "%123456789012345678901234567890!" << a
                          << "%123456789012345678901234567890!";
    // The text is searched eight characters a step: a placeholder at any
    // place of a step, the last one included, is found.
    for (const int length : {8, 9, 15, 16, 17, 23}) {
        // The placeholder takes two characters, so its last place is length - 2. For length 8 that
        // gives the places 0 to 6.
        for (int at = 0; at + 2 <= length; ++at) {
            // For place 3 of length 9 the text is xxx%1yyyy and the expected result xxxayyyy.
            // Different letters on the two sides would show text copied from the wrong side.
            const QString before(at, QLatin1Char('x'));
            const QString after(length - 2 - at, QLatin1Char('y'));
            // addRow() takes a printf format, so the doubled % in the name prints as one.
            QTest::addRow("%%1 at %d of %d", at, length)
                << before + QLatin1String("%1") + after << a << before + QLatin1Char('a') + after;
        }
    }
}

void tst_ZLocalizedString::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // Kept in a variable because zi18n() takes a bare pointer; the buffer must live at least until
    // the message is made.
    const QByteArray utf8 = text.toUtf8();
    ZLocalizedString message = zi18n(utf8.constData());
    // subs() returns a copy with the argument added, so its result must be assigned back. The
    // order of the calls decides which argument is %1 and which %2.
    for (const QString &argument : arguments)
        message = message.subs(argument);
    QCOMPARE(message.toString(), expected);
}

void tst_ZLocalizedString::numericArguments_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");

    // Shared by all rows: each subs() call adds its argument to a copy, and this one stays without
    // any.
    const ZLocalizedString m = zi18n("[%1]");
    QTest::newRow("int") << m.subs(-42) << "[-42]";
    QTest::newRow("grouped") << m.subs(1234567) << "[1,234,567]";
    // The arguments are value, width, base and fill character. Width 4 puts three zeros before the
    // 7.
    QTest::newRow("width and fill") << m.subs(7, 4, 10, QLatin1Char('0')) << "[0007]";
    // A negative width aligns to the left: three characters in all, so two spaces follow the 7.
    QTest::newRow("left aligned") << m.subs(7, -3) << "[7  ]";
    QTest::newRow("hex") << m.subs(255u, 0, 16) << "[ff]";
    QTest::newRow("long") << m.subs(-5L) << "[-5]";
    QTest::newRow("ulong") << m.subs(5UL) << "[5]";
    // The smallest value has no positive counterpart in its own type, so formatting cannot simply
    // negate it and add a minus sign.
    QTest::newRow("qlonglong min") << m.subs(LLONG_MIN) << "[-9,223,372,036,854,775,808]";
    QTest::newRow("qulonglong max") << m.subs(ULLONG_MAX) << "[18,446,744,073,709,551,615]";
    QTest::newRow("double") << m.subs(2.5) << "[2.5]";
    // Two decimals give 2.00, which is four characters, so width 6 adds two asterisks in front.
    QTest::newRow("double fixed") << m.subs(2.0, 6, 'f', 2, QLatin1Char('*')) << "[**2.00]";
    QTest::newRow("char") << m.subs(QLatin1Char('x'), 3) << "[  x]";
    QTest::newRow("string") << m.subs(QStringLiteral("ab"), -4, QLatin1Char('.')) << "[ab..]";
    // Relaxing the check of the arguments must not change a message that has them all.
    QTest::newRow("relaxed") << m.subs(1).relaxSubs() << "[1]";
}

void tst_ZLocalizedString::numericArguments()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    QCOMPARE(message.toString(), expected);
}

void tst_ZLocalizedString::integersFollowTheDefaultLocale_data()
{
    QTest::addColumn<QLocale>("locale");

    QLocale omitted(QLocale::English, QLocale::UnitedStates);
    // Number options are part of a locale. A formatter that looked only at language and territory
    // would still put the group separators in.
    omitted.setNumberOptions(QLocale::OmitGroupSeparator);
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("en_US without groups") << omitted;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("es_ES, minimum grouping") << QLocale(QLocale::Spanish, QLocale::Spain);
    QTest::newRow("hi_IN, Indian grouping") << QLocale(QLocale::Hindi, QLocale::India);
    QTest::newRow("ar_EG, Arabic-Indic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("fa_IR, Persian digits") << QLocale(QLocale::Persian, QLocale::Iran);
    QTest::newRow("mr_IN, Devanagari digits") << QLocale(QLocale::Marathi, QLocale::India);
    QTest::newRow("sv_SE, minus sign") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("fr_FR, narrow space") << QLocale(QLocale::French, QLocale::France);
}

// Integers are formatted as "%L1" formats them in the default locale, for
// every width of argument and after every change of the default.
void tst_ZLocalizedString::integersFollowTheDefaultLocale()
{
    QFETCH(QLocale, locale);
    // A default-constructed QLocale is a copy of the current default, which is what has to be put
    // back at the end.
    const QLocale previous;
    QLocale::setDefault(locale);
    const ZLocalizedString m = zi18n("%1");
    // Qt's own formatting gives the expected text, so no separators, digits or minus signs are
    // written here by hand. The values cover both signs, the limits of the types and the lengths
    // around the first group separators.
    const QString pattern = QStringLiteral("%L1");
    for (const qlonglong value : {0LL, 7LL, -7LL, 999LL, 1000LL, -1000LL, 12345LL, 123456LL,
                                  -1234567LL, 1000000000LL, LLONG_MAX, LLONG_MIN}) {
        QCOMPARE(m.subs(value).toString(), pattern.arg(value));
        QCOMPARE(m.subs(long(value)).toString(), pattern.arg(value));
    }
    // int gets its own loop because subs() is called with the type of the argument; INT_MIN is the
    // value that cannot be negated in 32 bits.
    for (const int value : {1, -1, 4321, INT_MAX, INT_MIN})
        QCOMPARE(m.subs(value).toString(), pattern.arg(value));
    for (const qulonglong value : {0ULL, 1ULL, 99999ULL, ULLONG_MAX}) {
        QCOMPARE(m.subs(value).toString(), pattern.arg(value));
        QCOMPARE(m.subs(ulong(value)).toString(), pattern.arg(value));
    }
    QCOMPARE(m.subs(UINT_MAX).toString(), pattern.arg(UINT_MAX));
    QLocale::setDefault(previous);
}

// Another thread takes up a new default shortly after it is set, as Qt
// asks that it be set before other threads start.
void tst_ZLocalizedString::defaultLocaleInOtherThreads()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString before;
    QString after;
    // The two semaphores fix the order: the worker converts once, then the main thread changes the
    // default, then the worker converts again.
    QSemaphore converted;
    QSemaphore changed;
    // The lambda uses the local strings and semaphores by reference, so the thread must have ended
    // before this function does.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        before = zi18n("%1").subs(12345).toString();
        converted.release();
        changed.acquire();
        // Gives the worker's view of the default time to catch up; without the pause the second
        // conversion might come too early.
        QThread::msleep(100);
        after = zi18n("%1").subs(12345).toString();
    }));
    worker->start();
    converted.acquire();
    // Runs after the first conversion is known to be done, so that one cannot see the German
    // locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    changed.release();
    // Both strings are read after this wait, when the worker can no longer be writing them.
    QVERIFY(worker->wait(10000));
    // The default is put back before the comparisons, which leave the function when they fail.
    QLocale::setDefault(previous);
    QCOMPARE(before, QStringLiteral("12,345"));
    QCOMPARE(after, QStringLiteral("12.345"));
}

void tst_ZLocalizedString::pluralNumber_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");

    const ZLocalizedString m = zi18np("one %1", "many %1");
    QTest::newRow("one") << m.subs(1) << "one 1";
    QTest::newRow("zero") << m.subs(0) << "many 0";
    QTest::newRow("two") << m.subs(2) << "many 2";
    // The form is chosen by the absolute value while the text keeps the sign, so -1 gives "one
    // -1".
    QTest::newRow("minus one is one") << m.subs(-1) << "one -1";
    QTest::newRow("long minus one") << m.subs(-1L) << "one -1";
    QTest::newRow("qlonglong minus one") << m.subs(Q_INT64_C(-1)) << "one -1";
    // The absolute value, 2147483648, does not fit an int. It must be formed in a wider or
    // unsigned type.
    QTest::newRow("int min") << m.subs(INT_MIN) << "many -2,147,483,648";
    QTest::newRow("qlonglong min") << m.subs(LLONG_MIN) << "many -9,223,372,036,854,775,808";
    QTest::newRow("unsigned") << m.subs(1u) << "one 1";
    // Cut to 32 bits this number would be 1 and choose the singular.
    QTest::newRow("2^32 + 1 unsigned") << m.subs(Q_UINT64_C(4294967297)) << "many 4,294,967,297";
    // The string takes place %1 but is no number, so the plural is chosen by the integer that
    // follows it as %2.
    QTest::newRow("string first") << zi18np("one %2", "many %2").subs(QStringLiteral("s")).subs(1)
                                  << "one 1";
    // With 1 first and 7 second the singular is used, and the next row swaps them to show that a
    // later 1 changes nothing.
    QTest::newRow("first integral wins")
        << zi18np("one %1 %2", "many %1 %2").subs(1).subs(7) << "one 1 7";
    QTest::newRow("second does not replace")
        << zi18np("one %1 %2", "many %1 %2").subs(7).subs(1) << "many 7 1";
    // A nested message counts as text, like a string, and leaves the choice to the integer after
    // it.
    QTest::newRow("nested first") << zi18np("one %1 %2", "many %1 %2").subs(zi18n("n")).subs(1)
                                  << "one n 1";
}

void tst_ZLocalizedString::pluralNumber()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    LogCapture log;
    QCOMPARE(message.toString(), expected);
    // Every row supplies an integer, so a warning here would mean that it was not recognised as
    // the plural number.
    QCOMPARE(log.warnings(), QStringList());
}

void tst_ZLocalizedString::pluralWithoutNumberWarns()
{
    struct Case
    {
        ZLocalizedString message;
        QString expected;
    };
    // The three ways to lack a number: no argument, a floating-point 1.0 and a string "1". In all
    // of them the plural text is used, and the first also keeps no trace of the missing argument.
    const Case cases[] = {
        {zi18np("A file of %1", "Files"), QStringLiteral("Files")},
        {zi18np("A file of %1", "Files").subs(1.0), QStringLiteral("Files")},
        {zi18np("A file of %1", "Files").subs(QStringLiteral("1")), QStringLiteral("Files")},
    };
    for (const Case &c : cases) {
        // A new capture for each case, so its list holds the warning of that conversion alone.
        LogCapture log;
        QCOMPARE(c.message.toString(), c.expected);
        QCOMPARE(log.warnings(),
                 QStringList(QStringLiteral("Plural argument to message \"A file of %1\" not "
                                            "supplied before conversion.")));
    }

    LogCapture log;
    // Just the warning matters here. It quotes the first 20 characters, "A message longer tha",
    // followed by dots; the 12 characters of "A file of %1" above fit whole.
    zi18np("A message longer than twenty", "Many").toString();
    QCOMPARE(log.warnings(),
             QStringList(QStringLiteral("Plural argument to message \"A message longer tha...\" "
                                        "not supplied before conversion.")));

    // A message without a plural form may take an integer, or none, without a warning.
    LogCapture none;
    zi18n("Text").subs(3).toString();
    QCOMPARE(none.warnings(), QStringList());
}

void tst_ZLocalizedString::absentAndEmptyFields_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("warnings");

    const QString contextWarning
        = QStringLiteral("ZLocalizedString: Using \"\" as context, fix the code.");
    const QString pluralWarning
        = QStringLiteral("ZLocalizedString: Using \"\" as plural text, fix the code.");

    QTest::newRow("absent context") << zi18n("T") << "T" << QStringList();
    // An empty context is not the same as an absent one: the text comes out as usual, but the
    // conversion warns.
    QTest::newRow("empty context") << zi18nc("", "T") << "T" << QStringList {contextWarning};
    QTest::newRow("context") << zi18nc("c", "T") << "T" << QStringList();
    // The copy must remember that its context was given and empty, or the warning would be lost.
    QTest::newRow("empty context copied")
        << ZLocalizedString(zi18nc("", "T")) << "T" << QStringList {contextWarning};
    // A null pointer passed for the context or the plural means absent, so neither warning
    // appears.
    QTest::newRow("null context through constructor")
        << ZLocalizedString("d", nullptr, "T", nullptr, false) << "T" << QStringList();
    // An empty plural form is not a plural message: no number is captured
    // and the untranslated text for any number but 1 is the empty plural.
    QTest::newRow("empty plural") << zi18np("T", "").subs(2) << "" << QStringList {pluralWarning};
    // For 1 the ordinary text is used, and the warning about the empty plural still comes.
    QTest::newRow("empty plural, one")
        << zi18np("T", "").subs(1) << "" << QStringList {pluralWarning};
    // No number is supplied, yet the warning about a missing plural argument is not expected,
    // since an empty plural makes no plural message. The context is reported before the plural.
    QTest::newRow("both empty") << zi18ncp("", "T", "") << ""
                                << QStringList {contextWarning, pluralWarning};
}

void tst_ZLocalizedString::absentAndEmptyFields()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    QFETCH(QStringList, warnings);
    // The messages were built in the data function, so the captured warnings are those given by
    // the conversion.
    LogCapture log;
    QCOMPARE(message.toString(), expected);
    QCOMPARE(log.warnings(), warnings);
}

void tst_ZLocalizedString::emptyMessage()
{
    // A message is empty when its text is empty or null. A context or a plural does not change
    // that, as the last two show.
    const ZLocalizedString messages[] = {
        ZLocalizedString(),
        zi18n(""),
        zi18ncp("context", "", "plural"),
        ZLocalizedString("domain", "context", nullptr, "plural", true),
    };
    for (const ZLocalizedString &message : messages) {
        QVERIFY(message.isEmpty());
        LogCapture log;
        // The result is a null string, which is stricter than an empty one.
        QVERIFY(message.toString().isNull());
        QCOMPARE(
            log.warnings(),
            QStringList(QStringLiteral("Trying to convert empty ZLocalizedString to QString.")));
    }
    QVERIFY(ZLocalizedString().untranslatedText().isNull());
    QVERIFY(!zi18n("x").isEmpty());
}

void tst_ZLocalizedString::missingDomainWarning()
{
    // Takes the application domain away, so messages made with zi18n() have no domain to look in.
    ZLocalizedString::setApplicationDomain(QByteArray());
    // A language is needed here: the warning is about a translation that cannot be looked up, and
    // initTestCase() left the list empty.
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    LogCapture log;
    const QString converted = zi18n("Word %1").subs(QStringLiteral("arg")).toString();
    const QString pluralConverted = zi18ncp("ctx", "One", "Many").subs(3).toString();
    // The domain passed to toString() replaces the one of the message, and being empty it counts
    // as not set, although the message has "other".
    const QString withEmptyDomain = zi18nd("other", "Word").toString("");
    // Domain and languages go back to the values of initTestCase() before any comparison can leave
    // the function.
    ZLocalizedString::setApplicationDomain("tst_zlocalizedstring");
    ZLocalizedString::setLanguages({});

    QCOMPARE(converted, QStringLiteral("Word arg"));
    QCOMPARE(pluralConverted, QStringLiteral("Many"));
    QCOMPARE(withEmptyDomain, QStringLiteral("Word"));
    const QString start = QStringLiteral("ZLocalizedString: Domain is not set for this string, "
                                         "translation will not work. Please see "
                                         "docs/programming-guide.md ");
    // The warnings quote the source text with %1 still in it, and absent fields appear as empty
    // quotes.
    QCOMPARE(log.warnings(),
             QStringList({start + "msgid: \"Word %1\" msgid_plural: \"\" msgctxt: \"\"",
                          start + "msgid: \"One\" msgid_plural: \"Many\" msgctxt: \"ctx\"",
                          start + "msgid: \"Word\" msgid_plural: \"\" msgctxt: \"\""}));
}

void tst_ZLocalizedString::modifiersReturnCopies()
{
    const ZLocalizedString original = zxi18nc("ctx", "<filename>%1</filename>");
    // Every modifier is called once in one chain. The checks below use the original again to show
    // that none of them reached it.
    const ZLocalizedString modified = original.subs(QStringLiteral("<x>"))
                                          .withLanguages({QStringLiteral("de")})
                                          .withDomain("other")
                                          .withFormat(Zuit::RichText)
                                          .inContext(QStringLiteral("k"), QStringLiteral("v"))
                                          .relaxSubs();
    // With the markup ignored, the tags are plain text and the argument goes in without escaping.
    QCOMPARE(original.ignoreMarkup().subs(QStringLiteral("<x>")).toString(),
             QStringLiteral("<filename><x></filename>"));
    QCOMPARE(modified.untranslatedText(), QByteArray("<filename>%1</filename>"));
    QCOMPARE(modified.isEmpty(), false);
    // The original keeps its markup flag and its format: the argument is
    // escaped before the markup is rendered.
    const QString rich = original.subs(QStringLiteral("<x>")).toString(Zuit::RichText);
    // The expected text has the argument escaped by hand, so equality means that escaping came
    // before rendering and happened once.
    QCOMPARE(rich, zxi18nc("ctx", "<filename>&lt;x&gt;</filename>").toString(Zuit::RichText));
    // Guards the comparison above, which two equally wrong results would also pass.
    QVERIFY2(rich.contains(QLatin1String("&lt;x&gt;")), qPrintable(rich));
    // No format is passed here; the rich text comes from withFormat(). The other language and
    // domain find no catalog, so the text stays the same.
    QCOMPARE(modified.toString(), rich);
    QVERIFY(original.toString(Zuit::PlainText) != original.toString(Zuit::RichText));
}

void tst_ZLocalizedString::copiesAreIndependent()
{
    ZLocalizedString a = zi18n("%1 %2").subs(1);
    ZLocalizedString b = a;
    // Made from a while b still holds the same value: the new argument must appear in neither of
    // them.
    const ZLocalizedString c = a.subs(2);
    QCOMPARE(b.toString(), QStringLiteral("1 %2"));
    b = c;
    QCOMPARE(b.toString(), QStringLiteral("1 2"));
    QCOMPARE(a.toString(), QStringLiteral("1 %2"));
    // Assigning a message to itself must not release its content before it is copied.
    b = b;
    QCOMPARE(b.toString(), QStringLiteral("1 2"));
    a = ZLocalizedString();
    QVERIFY(a.isEmpty());
    QCOMPARE(c.toString(), QStringLiteral("1 2"));

    // Texts are the message's own: a copy and the untranslated text outlive
    // both the source buffer and the message copied (ASan sees a dangling one).
    ZLocalizedString copy;
    QByteArray untranslated;
    {
        // Buffers local to this block stand in for any text that does not outlive the message made
        // from it.
        QByteArray source("context");
        QByteArray text("copied %1 %2");
        const ZLocalizedString original = zi18nc(source.constData(), text.constData()).subs(1);
        copy = original.subs(2);
        untranslated = original.untranslatedText();
        // Overwriting the buffers shows a message that merely kept a pointer: its text would now
        // be all x.
        source.fill('x');
        text.fill('x');
    }
    QCOMPARE(copy.toString(), QStringLiteral("copied 1 2"));
    // Another modifier on the copy, whose source is gone by now, has to work from the copy's own
    // text.
    QCOMPARE(copy.withDomain("other").untranslatedText(), QByteArray("copied %1 %2"));
    QCOMPARE(untranslated, QByteArray("copied %1 %2"));
}

void tst_ZLocalizedString::temporariesAndMovedFromValues()
{
    ZLocalizedString a = zi18n("%1 %2").subs(1);
    // On a temporary the call may take over the content instead of copying it. The result must be
    // the same as from the copying call.
    const ZLocalizedString b = std::move(a).subs(2);
    QCOMPARE(b.toString(), QStringLiteral("1 2"));
    // The moved-from value reads as empty and can be assigned again.
    QVERIFY(a.isEmpty());
    a = b;
    // Both places are filled already, so a third argument has nowhere to go and the text is
    // unchanged.
    QCOMPARE(a.subs(3).toString(), QStringLiteral("1 2"));
    QCOMPARE(a.toString(), QStringLiteral("1 2"));
    // Moves through the constructor; a is then given a new message, and c must keep the old one.
    ZLocalizedString c(std::move(a));
    a = zi18n("again %1");
    QCOMPARE(std::move(a).subs(QStringLiteral("x")).toString(), QStringLiteral("again x"));
    QCOMPARE(c.toString(), QStringLiteral("1 2"));

    // A message nested into itself takes the value it had before the call.
    ZLocalizedString self = zi18n("[%1]");
    // The inner message still lacks its argument, so its %1 stays as text and is not filled again
    // by the outer one: [%1] into [%1] gives [[%1]].
    QCOMPARE(self.subs(self).toString(), QStringLiteral("[[%1]]"));
    // Here the object that may be emptied is also the argument, so the argument has to be read
    // before the content is taken over.
    QCOMPARE(std::move(self).subs(self).toString(), QStringLiteral("[[%1]]"));
}

void tst_ZLocalizedString::nestedArguments_data()
{
    // Holds a message without arguments whose text is already what the nesting should produce, so
    // both columns are converted in the same way.
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<ZLocalizedString>("equivalent");

    const ZLocalizedString plainInner
        = zi18n("<emphasis>%1</emphasis>").subs(QStringLiteral("a&b"));
    // Differs from the one above in being markup, so its own argument a&b is escaped as a&amp;b
    // while the tags remain tags.
    const ZLocalizedString markupInner
        = zxi18n("<emphasis>%1</emphasis>").subs(QStringLiteral("a&b"));
    QTest::newRow("plain in plain")
        << zi18n("[%1]").subs(plainInner) << zi18n("[<emphasis>a&b</emphasis>]");
    QTest::newRow("markup in plain: unrendered, not escaped")
        << zi18n("[%1]").subs(markupInner) << zi18n("[<emphasis>a&amp;b</emphasis>]");
    // The inner text is not markup, so its tags and its & must show as characters. They are
    // escaped when they enter the outer message.
    QTest::newRow("plain in markup: escaped")
        << zxi18n("[%1]").subs(plainInner) << zxi18n("[&lt;emphasis&gt;a&amp;b&lt;/emphasis&gt;]");
    // The inner tags stay tags, and a&amp;b is not escaped a second time.
    QTest::newRow("markup in markup: rendered with the outer")
        << zxi18n("[%1]").subs(markupInner) << zxi18n("[<emphasis>a&amp;b</emphasis>]");
    QTest::newRow("nested twice") << zi18n("%1|%2").subs(zi18n("(%1)").subs(zi18n("x"))).subs(3)
                                  << zi18n("(x)|3");
}

void tst_ZLocalizedString::nestedArguments()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(ZLocalizedString, equivalent);
    // All three formats are tried because the rows differ in whether tags survive, and that shows
    // differently in each.
    for (const Zuit::VisualFormat format : {Zuit::PlainText, Zuit::RichText, Zuit::TermText})
        QCOMPARE(message.toString(format), equivalent.toString(format));
}

void tst_ZLocalizedString::nestedArgumentPadding()
{
    const ZLocalizedString inner = zi18n("ab");
    // Width and fill apply to the converted inner text: "ab" has two characters, so width 5 adds
    // three dashes in front.
    QCOMPARE(zi18n("[%1]").subs(inner, 5, QLatin1Char('-')).toString(), QStringLiteral("[---ab]"));
    QCOMPARE(zi18n("[%1]").subs(inner, -4).toString(), QStringLiteral("[ab  ]"));
}

QTEST_GUILESS_MAIN(tst_ZLocalizedString)
#include "tst_zlocalizedstring.moc"
