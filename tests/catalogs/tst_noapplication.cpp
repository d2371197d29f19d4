// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcatalog.h"

#include <QTest>

// Lookups without an application object still translate, with a warning at
// each binding.
class tst_NoApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Uses two languages of one domain, so that going from one catalog to the other forces a new
    // binding.
    void warnsOncePerBinding();
};

void tst_NoApplication::warnsOncePerBinding()
{
    const char *warning = "ZCatalog being used without a Q*Application instance. Some "
                          "translations won't work";
    ZCatalog::addDomainLocaleDir("zx6test", qEnvironmentVariable("ZX6_TEST_LOCALE"));
    const ZCatalog german("zx6test", QStringLiteral("de"));
    const ZCatalog french("zx6test", QStringLiteral("fr"));
    // From here on a warning that no ignoreMessage() announces fails the test, so the lookup of
    // "Open" shows that a second lookup through the same catalog adds none.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo"));
    QCOMPARE(german.translate("menu", "Open"), QStringLiteral("Öffnen"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(french.translate("Hello"), QStringLiteral("Bonjour"));
    // Returning to German binds again and warns again, although "Hello" was answered before. An
    // announced message that never arrives fails the test too.
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo"));
}

QTEST_APPLESS_MAIN(tst_NoApplication)
#include "tst_noapplication.moc"
