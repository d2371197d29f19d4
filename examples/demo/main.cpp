// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Translates a few messages into German through ZCatalog and prints each
// source text beside its translation.
#include <zcatalog.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

void show(const QByteArray &source, const QString &translation)
{
    // The longest source text here has 31 characters, so a width of 32 keeps the arrows aligned.
    std::printf("%-32s -> %s\n", source.constData(), translation.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must come before the catalog is made, since a catalog locates its file only once, in its
    // constructor.
    ZCatalog::addDomainLocaleDir("zx6-demo", app.applicationDirPath() + QStringLiteral("/locale"));
    const ZCatalog german("zx6-demo", QStringLiteral("de"));
    // The constructor reports no failure and a missing file would only give empty translations, so
    // the location is searched again here.
    if (ZCatalog::catalogLocaleDir("zx6-demo", QStringLiteral("de")).isEmpty()) {
        std::fprintf(stderr, "The German catalog of zx6-demo is missing.\n");
        return 1;
    }

    show("Welcome to the translation demo", german.translate("Welcome to the translation demo"));
    show("Open", german.translate("@action:button", "Open"));
    show("Close", german.translate("@action:button", "Close"));
    for (qulonglong count : {1ull, 3ull}) {
        const QByteArray singular = "%1 file selected";
        const QByteArray plural = "%1 files selected";
        // The source is shown with its %1 unfilled; only the translation gets the number, so 3
        // picks the plural form and then replaces its %1.
        show(count == 1 ? singular : plural, german.translate(singular, plural, count).arg(count));
    }
    return 0;
}
