// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOOKUPTRACE_P_H
#define LOOKUPTRACE_P_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class ZLocalizedStringPrivate;

// The conversion's lines of the "zx.i18n.lookup" trace; composition writes
// them only while the category's debug level is on.
void traceLookup(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                 const QStringList &languages);
void traceLanguage(const QString &language, bool translated);
void traceSourceLanguage(QStringView language);
// After a search that found no translation: where the message almost was,
// in the catalogs of the languages searched (the same text under another
// context), in a .po file beside each catalog (an entry that is fuzzy,
// untranslated, or newer than the catalog) and in the catalogs of the other
// registered domains but the library's own. Reads files: traced path only.
void traceNearMisses(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                     const QStringList &languages);

#endif
