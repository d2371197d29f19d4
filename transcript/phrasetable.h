// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PHRASETABLE_H
#define PHRASETABLE_H

#include <QHash>
#include <QString>

// Properties of phrases for one language, read from the data file beside
// each script: <domain>.phrases.json, an object of phrases whose values are
// objects of string properties, for example
//     { "die Datei": { "genus": "f", "dativ": "der Datei" } }
class PhraseTable
{
public:
    // Adds the phrases of the data file beside the script, if there is one.
    // Returns an error text, empty when the file is absent or was read.
    QString loadBeside(const QString &scriptPath);

    // The property of the phrase, or a null string when it has none.
    QString property(const QString &phrase, const QString &name) const;

private:
    QHash<QString, QHash<QString, QString>> m_phrases;
};

#endif
