// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Linked into every test of the libraries: the framework's own catalogs are
// those of this build, whatever is installed at the prefix or in the system,
// so that no result of a test depends on an installation. A test that needs
// other ones registers them itself, which replaces these. Registered when the
// application object is made, after a test's main() has set the environment
// that the catalog layer reads at its first use.
#include <zcatalog.h>

#include <QCoreApplication>

namespace {

void useTheBuildsOwnCatalogs()
{
    ZCatalog::addDomainLocaleDir("zi18n6", QStringLiteral(ZX6_TEST_OWN_LOCALE_DIR));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTheBuildsOwnCatalogs)
