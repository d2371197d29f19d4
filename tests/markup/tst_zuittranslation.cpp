// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogchanges_p.h"
#include "zlocalizedstring.h"
#include "zuitsetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Patterns, key names and delimiters are messages of the framework's own
// domain, translated at every rendering into the language the message was
// found in, then the rest of its languages; an untranslated message takes
// the source language's.
class tst_ZuitTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void translated_data();
    void translated();
    void languageChangeTakesEffect();
    void patternsFollowTheMessagesLanguage_data();
    void patternsFollowTheMessagesLanguage();
    void catalogReplacedOnDisk();
    void warningPatternWarnsAtEveryUse();

private:
    // The catalog as the test reads it: a copy that a test may replace.
    QTemporaryDir m_locale;
};

// Follows the gettext layout of language, LC_MESSAGES and domain: for "/tmp/x" the result is
// "/tmp/x/de/LC_MESSAGES/zi18n6.mo".
static QString catalogFile(const QString &localeDir)
{
    return localeDir + u"/de/LC_MESSAGES/zi18n6.mo"_s;
}

// A new file in place of the old one, as a package update writes it.
static bool replaceCatalog(const QString &target, const QString &source)
{
    // The copy is first written beside the target, which keeps both on one file system as a rename
    // needs. The rename then swaps the files in one step, so the target path never shows a
    // half-written catalog.
    const QString written = target + u".new"_s;
    // QFile::copy() does not overwrite, so a file left by an earlier attempt would make it fail.
    QFile::remove(written);
    return QFile::copy(source, written)
        && std::rename(qPrintable(written), qPrintable(target)) == 0;
}

void tst_ZuitTranslation::initTestCase()
{
    ZLocalizedString::setApplicationDomain("tst-translation");
    QVERIFY(QDir().mkpath(m_locale.path() + u"/de/LC_MESSAGES"_s));
    QVERIFY(QFile::copy(catalogFile(QStringLiteral(ZX6_TEST_LOCALE_DIR)),
                        catalogFile(m_locale.path())));
    // French patterns are not replaced on disk: they come from the build's folder.
    QVERIFY(QDir().mkpath(m_locale.path() + u"/fr/LC_MESSAGES"_s));
    QVERIFY(QFile::copy(QStringLiteral(ZX6_TEST_LOCALE_DIR "/fr/LC_MESSAGES/zi18n6.mo"),
                        m_locale.path() + u"/fr/LC_MESSAGES/zi18n6.mo"_s));
    ZLocalizedString::addDomainLocaleDir("zi18n6", m_locale.path());
    ZLocalizedString::addDomainLocaleDir("tst-translation", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setLanguages({u"de"_s});
}

// What changes between the rows is the wording around the text. The texts inside the tags, such as
// x or Datei, appear in the results as they were written.
void tst_ZuitTranslation::translated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zuit::VisualFormat>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pattern") << u"<note>x</note>"_s << Zuit::PlainText << u"Hinweis: x"_s;
    QTest::newRow("terminal text shares the plain pattern")
        << u"<note>x</note>"_s << Zuit::TermText << u"Hinweis: x"_s;
    QTest::newRow("rich pattern is another message")
        << u"<note>x</note>"_s << Zuit::RichText << u"<html><i>Note</i>: x</html>"_s;
    QTest::newRow("context with translator comment")
        << u"<note label='Tipp'>x</note>"_s << Zuit::RichText << u"<html><i>Tipp</i> – x</html>"_s;
    // Nothing in the catalog matches this pattern, so the English wording stays even though German
    // is set.
    QTest::newRow("untranslated pattern")
        << u"<warning>x</warning>"_s << Zuit::PlainText << u"WARNING: x"_s;
    // The lower-case names are still recognized: ctrl becomes Strg and shift becomes Shift, while
    // s stays as typed.
    QTest::newRow("key name") << u"<shortcut>ctrl+shift+s</shortcut>"_s << Zuit::PlainText
                              << u"Strg+Shift+s"_s;
    QTest::newRow("path delimiter") << u"<interface>Datei|Speichern</interface>"_s
                                    << Zuit::PlainText << u"|Datei ▸ Speichern|"_s;
    QTest::newRow("terminal text shares the plain path delimiter")
        << u"<interface>Datei|Speichern</interface>"_s << Zuit::TermText
        << u"|Datei ▸ Speichern|"_s;
    QTest::newRow("rich path delimiter is another message")
        << u"<interface>Datei|Speichern</interface>"_s << Zuit::RichText
        << u"<html><i>Datei→Speichern</i></html>"_s;
}

void tst_ZuitTranslation::translated()
{
    QFETCH(QString, text);
    QFETCH(Zuit::VisualFormat, format);
    QFETCH(QString, expected);
    // The temporary byte array lives until the end of the whole expression, so the pointer into it
    // is still valid while the message is created and converted.
    QCOMPARE(zxi18n(text.toUtf8().constData()).toString(format), expected);
}

// One message object is converted three times. Its result must follow the languages set at that
// moment, not those set when it was created or first converted.
void tst_ZuitTranslation::languageChangeTakesEffect()
{
    const ZLocalizedString message = zxi18n("<note>x</note> <shortcut>Ctrl+X</shortcut>");
    QCOMPARE(message.toString(), u"Hinweis: x Strg+X"_s);
    ZLocalizedString::setLanguages({u"en_US"_s});
    QCOMPARE(message.toString(), u"Note: x Ctrl+X"_s);
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(message.toString(), u"Hinweis: x Strg+X"_s);
}

void tst_ZuitTranslation::patternsFollowTheMessagesLanguage_data()
{
    QTest::addColumn<QStringList>("processLanguages");
    QTest::addColumn<QStringList>("messageLanguages");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    const QByteArray note = "<note>x</note>";
    QTest::newRow("message in French, process in German")
        << QStringList {u"de"_s} << QStringList {u"fr"_s} << note << u"Remarque : x"_s;
    QTest::newRow("message in German, process in Japanese")
        << QStringList {u"ja"_s} << QStringList {u"de"_s} << note << u"Hinweis: x"_s;
    QTest::newRow("found only in the second language")
        << QStringList {u"fr"_s, u"de"_s} << QStringList() << QByteArray("<note>z</note>")
        << u"Hinweis: z"_s;
    QTest::newRow("found in the first language")
        << QStringList {u"fr"_s, u"de"_s} << QStringList() << note << u"Remarque : x"_s;
    QTest::newRow("untranslated message")
        << QStringList {u"de"_s} << QStringList() << QByteArray("<note>y</note>") << u"Note: y"_s;
    QTest::newRow("untranslated in the message's own list")
        << QStringList {u"de"_s} << QStringList {u"it"_s} << note << u"Note: x"_s;
    // A pattern the found language lacks comes from the rest of the list.
    QTest::newRow("key name from the next language")
        << QStringList {u"fr"_s, u"de"_s} << QStringList()
        << QByteArray("<note>x</note> <shortcut>Ctrl+X</shortcut>") << u"Remarque : x Strg+X"_s;
}

// Not the process languages: a message's text and its typography are of one
// language.
void tst_ZuitTranslation::patternsFollowTheMessagesLanguage()
{
    QFETCH(QStringList, processLanguages);
    QFETCH(QStringList, messageLanguages);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    ZLocalizedString::setLanguages(processLanguages);
    const QString converted
        = zxi18n(text.constData()).withLanguages(messageLanguages).toString(Zuit::PlainText);
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(converted, expected);
}

// Renderings after a recheck of the catalog files use the new translations,
// and so do those a while after the file changed without one.
void tst_ZuitTranslation::catalogReplacedOnDisk()
{
    // The text uses a tag pattern, a key name and a path delimiter at once, so any one of them
    // that kept its old translation would show in the comparison.
    const ZLocalizedString message
        = zxi18n("<note>x</note> <shortcut>Ctrl+X</shortcut> <interface>A|B</interface>");
    QCOMPARE(message.toString(Zuit::PlainText), u"Hinweis: x Strg+X |A ▸ B|"_s);

    const QString target = catalogFile(m_locale.path());
    QVERIFY(replaceCatalog(target, catalogFile(QStringLiteral(ZX6_TEST_REVISED_DIR))));
    // Makes the very next conversion see the new file, so a plain comparison is enough here.
    CatalogChanges::recheckAll();
    QCOMPARE(message.toString(Zuit::PlainText), u"Anmerkung: x Steuerung+X |A > B|"_s);

    QVERIFY(replaceCatalog(target, catalogFile(QStringLiteral(ZX6_TEST_LOCALE_DIR))));
    // No recheck is requested this time. The macro converts the message again and again for up to
    // five seconds until the change is noticed, and success also leaves the first catalog in place
    // for later tests.
    QTRY_COMPARE_WITH_TIMEOUT(message.toString(Zuit::PlainText), u"Hinweis: x Strg+X |A ▸ B|"_s,
                              5000);
}

// A pattern whose conversion warns does so at each rendering that uses it.
void tst_ZuitTranslation::warningPatternWarnsAtEveryUse()
{
    // The pattern is set for a domain of its own, so conversions in the other tests do not use it.
    // Its empty context is what causes the warning.
    Zuit::setupForDomain("tst-warning")
        .setTagPattern(u"note"_s, {}, Zuit::PlainText, zi18ndc("tst-warning", "", "N: %1"));
    const ZLocalizedString message = zxi18nd("tst-warning", "<note>x</note>");
    for (int use = 0; use < 2; ++use) {
        // Each call expects one message and the test fails if it does not come. A second rendering
        // that reused the first result silently would therefore be noticed.
        QTest::ignoreMessage(QtWarningMsg,
                             "ZLocalizedString: Using \"\" as context, fix the code.");
        QCOMPARE(message.toString(Zuit::PlainText), u"N: x"_s);
    }
}

QTEST_GUILESS_MAIN(tst_ZuitTranslation)
#include "tst_zuittranslation.moc"
