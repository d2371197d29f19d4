// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Both include styles of the installed package.
#include <ZX6I18n/zcatalog.h>
#include <ZX6I18n/zmessagecatalog.h>
#include <zcatalog.h>

#include <QCoreApplication>

#include <cstdio>

// Usage: consumer <locale dir holding de/LC_MESSAGES/zx6test.mo>
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString localeDir = QString::fromLocal8Bit(argv[1]);
    ZCatalog::addDomainLocaleDir("zx6test", localeDir);
    const ZCatalog catalog("zx6test", QStringLiteral("de"));
    const QString hello = catalog.translate("Hello");

    const QByteArray path
        = (localeDir + QStringLiteral("/de/LC_MESSAGES/zx6test.mo")).toLocal8Bit();
    const int status = loadMessageCatalog("zx6consumer", path.constData());
    closeAllLoadedMessageCatalogs();

    std::printf("%s %d\n", hello.toUtf8().constData(), status);
    return hello == QStringLiteral("Hallo") && status == 1 ? 0 : 1;
}
