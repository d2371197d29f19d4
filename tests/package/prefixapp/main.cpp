// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Its own message, one rendered with the library's catalog (key names) and
// a country name from the ISO data, one a line; nothing is registered.
#include <zcountry.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ZLocalizedString::setApplicationDomain("zx6prefixapp");
    const QString lines[] = {
        zi18n("Good morning").toString(),
        zxi18nc("@info:shell", "Press <shortcut>Ctrl+S</shortcut>.").toString(),
        ZCountry::fromAlpha2(u"DE").name(),
    };
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
