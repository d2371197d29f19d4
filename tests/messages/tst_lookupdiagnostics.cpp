// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// What a conversion tells about itself: the lookup trail of the
// "zx.i18n.lookup" category and markup warnings that name the message.
#include "logcapture.h"

#include <zlocalizedstring.h>

#include <QLoggingCategory>
#include <QTest>

Q_DECLARE_METATYPE(ZLocalizedString)

using namespace Qt::StringLiterals;

class tst_LookupDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void trail_data();
    void trail();
    void trailOffByDefault();
    void markupWarningsNameTheMessage();
};

void tst_LookupDiagnostics::initTestCase()
{
    ZLocalizedString::addDomainLocaleDir("tst_messages", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_messages");
}

void tst_LookupDiagnostics::init()
{
    QLoggingCategory::setFilterRules(u"zx.i18n.lookup.debug=true"_s);
}

void tst_LookupDiagnostics::trail_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("found in the second language")
        << zi18nc("greeting", "Hello") << QStringList {u"xx"_s, u"de"_s, u"en_US"_s}
        << QStringList {u"message \"Hello\" context \"greeting\" in tst_messages: languages xx, "
                        "de, en_US"_s,
                        u"  xx: not translated"_s, u"  de: translated"_s};
    QTest::newRow("the source language ends the search")
        << zi18n("Not in any catalog, with a long text")
        << QStringList {u"de"_s, u"en_US"_s, u"fr"_s}
        << QStringList {u"message \"Not in any catalog, ...\" in tst_messages: languages de, "
                        "en_US, fr"_s,
                        u"  de: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
    QTest::newRow("other domain, plural")
        << zi18ndp("tst_messages_none", "%1 file", "%1 files").subs(2) << QStringList {u"de"_s}
        << QStringList {u"message \"%1 file\" in tst_messages_none: languages de"_s,
                        u"  de: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
    // Each from outside the program, each shown escaped.
    QTest::newRow("controls and newlines")
        << zi18ndc("tst\x1b]0;t\x07", "ctx\x07\n", "Hi\x1b[2J\nforged")
        << QStringList {u"de\x1b[31m"_s, u"xx\u2028"_s}
        << QStringList {u"message \"Hi\\x1b[2J\\nforged\" context \"ctx\\x07\\n\" in "
                        "tst\\x1b]0;t\\x07: languages de\\x1b[31m, xx\\u{2028}"_s,
                        u"  de\\x1b[31m: not translated"_s, u"  xx\\u{2028}: not translated"_s,
                        u"  source language en_US: untranslated text used"_s};
}

void tst_LookupDiagnostics::trail()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, expected);
    const LogCapture lookup("zx.i18n.lookup", LogCapture::EveryType);
    message.toString(languages);
    QStringList trail = lookup.texts(QtDebugMsg);
    // The catalog layer's lines come between; their folders vary.
    trail.removeIf([](const QString &line) { return line.startsWith(u"catalog "_s); });
    QCOMPARE(trail, expected);
}

void tst_LookupDiagnostics::trailOffByDefault()
{
    QLoggingCategory::setFilterRules(QString());
    const LogCapture lookup("zx.i18n.lookup", LogCapture::EveryType);
    QCOMPARE(zi18n("Hello").toString(QStringList {u"de"_s}), u"Hallo"_s);
    QCOMPARE(lookup.texts(QtDebugMsg), QStringList());
}

// The warning names the message by its source text and context and the
// domain: neither the internal wrapper nor the arguments appear.
void tst_LookupDiagnostics::markupWarningsNameTheMessage()
{
    QLoggingCategory::setFilterRules(QString());
    const LogCapture zuit("zx.i18n.zuit");
    zxi18ndc("zx6diagnostics", "@info", "Save <filenme>%1</filenme> now")
        .subs(u"a<b>"_s)
        .toString();
    zxi18nd("zx6diagnostics", "<emphasis>x</emphasis").toString();
    QCOMPARE(zuit.warnings(),
             QStringList({u"Tag 'filenme' is not defined in message {\"Save <filenme>%1</fi...\" "
                          "(context \"@info\", domain zx6diagnostics)}."_s,
                          u"Markup error in message {\"<emphasis>x</emphasi...\" (domain "
                          "zx6diagnostics)}: Expected '>', but got '<'. Last tag parsed: "
                          "emphasis."_s}));
}

QTEST_GUILESS_MAIN(tst_LookupDiagnostics)
#include "tst_lookupdiagnostics.moc"
