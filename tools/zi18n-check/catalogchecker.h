// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGCHECKER_H
#define CATALOGCHECKER_H

#include "pofile.h"

#include <QList>
#include <QString>

struct Diagnostic
{
    enum Severity { Warning, Error };

    int line;
    Severity severity;
    QString text;
};

// Checks the translations of a catalog the way the library will use them:
// placeholders, markup, UI markers, plural forms, scripted parts and
// accelerator markers.
class CatalogChecker
{
public:
    static QList<Diagnostic> check(const PoFile &file);
};

#endif
