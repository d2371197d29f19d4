// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedstring.h"
#include "zuitsetup.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Patterns, key names and delimiters are messages of the framework's own
// domain, translated with the process languages at every rendering.
class tst_ZuitTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void translated_data();
    void translated();
    void languageChangeTakesEffect();
    void patternsFollowProcessLanguages();
};

void tst_ZuitTranslation::initTestCase()
{
    ZLocalizedString::setApplicationDomain("tst-translation");
    ZLocalizedString::addDomainLocaleDir("zi18n6", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setLanguages({u"de"_s});
}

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
    QTest::newRow("untranslated pattern")
        << u"<warning>x</warning>"_s << Zuit::PlainText << u"WARNING: x"_s;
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
    QCOMPARE(zxi18n(text.toUtf8().constData()).toString(format), expected);
}

void tst_ZuitTranslation::languageChangeTakesEffect()
{
    const ZLocalizedString message = zxi18n("<note>x</note> <shortcut>Ctrl+X</shortcut>");
    QCOMPARE(message.toString(), u"Hinweis: x Strg+X"_s);
    ZLocalizedString::setLanguages({u"en_US"_s});
    QCOMPARE(message.toString(), u"Note: x Ctrl+X"_s);
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(message.toString(), u"Hinweis: x Strg+X"_s);
}

// Not the languages of the message itself.
void tst_ZuitTranslation::patternsFollowProcessLanguages()
{
    QCOMPARE(zxi18n("<note>x</note>").toString(QStringList {u"en_US"_s}), u"Hinweis: x"_s);
    ZLocalizedString::setLanguages({u"en_US"_s});
    QCOMPARE(zxi18n("<note>x</note>").toString(QStringList {u"de"_s}), u"Note: x"_s);
    ZLocalizedString::setLanguages({u"de"_s});
}

QTEST_GUILESS_MAIN(tst_ZuitTranslation)
#include "tst_zuittranslation.moc"
