// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcatalog.h"

#include <QFile>
#include <QTest>

#include <clocale>
#include <dlfcn.h>
#include <libintl.h>

// A program that links the library keeps the C library's gettext for the
// domains it binds through the C library.
class tst_LibcGettext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cLibraryGettextStaysInPlace();
};

void tst_LibcGettext::cLibraryGettextStaysInPlace()
{
    // The C library ignores "LANGUAGE" under the C locale.
    QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    qputenv("LANGUAGE", "de");
    const QByteArray localeDir = QFile::encodeName(qEnvironmentVariable("ZX6_TEST_LOCALE"));
    QVERIFY(bindtextdomain("zx6other", localeDir.constData()));
    QVERIFY(bind_textdomain_codeset("zx6other", "UTF-8"));

    ZCatalog::addDomainLocaleDir("zx6test", QFile::decodeName(localeDir));
    const ZCatalog french("zx6test", QStringLiteral("fr"));
    QCOMPARE(french.translate("Hello"), QStringLiteral("Bonjour"));

    QCOMPARE(dgettext("zx6other", "Hello"), "Hallo aus dem zweiten Katalog");
    QCOMPARE(dngettext("zx6other", "Hello", "Hellos", 1), "Hallo aus dem zweiten Katalog");
    // The C library's runtime knows nothing of the library's catalogs.
    QCOMPARE(dgettext("zx6test", "Hello"), "Hello");

    Dl_info info;
    QVERIFY(dladdr(reinterpret_cast<void *>(&dgettext), &info));
    QVERIFY2(QByteArray(info.dli_fname).contains("libc.so"), info.dli_fname);
}

QTEST_GUILESS_MAIN(tst_LibcGettext)
#include "tst_libcgettext.moc"
