// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Built with nothing but `pkg-config --cflags --libs zx6i18n`: both include
// styles, and the library's own catalog found from the library file.
#include <ZX6I18n/zlocalizedstring.h>
#include <zcatalog.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ctrl
        = zi18ndc("zi18n6", "keyboard-key-name", "Ctrl").toString({QStringLiteral("de")});
    std::printf("%s\n", ctrl.toUtf8().constData());
    return ctrl == QStringLiteral("Strg") ? 0 : 1;
}
