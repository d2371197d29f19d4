// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynumericcodes_p.h"

#include "iso3166cache_p.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The JSON of iso-codes is about 50 kB; anything far larger is not it.
constexpr qint64 MaximumJsonSize = 16 * 1024 * 1024;

// Gives an empty table when the file is missing, too large or cannot be opened. Malformed JSON
// ends the same way, because the Qt JSON classes return empty values instead of failing.
QHash<int, QString> readNumericCodes()
{
    QHash<int, QString> codes;
    const QString path = Iso3166Cache::jsonFile("iso_3166-1.json"_L1);
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || info.size() > MaximumJsonSize
        || !file.open(QIODevice::ReadOnly))
        return codes;
    const QJsonArray countries
        = QJsonDocument::fromJson(file.readAll()).object().value("3166-1"_L1).toArray();
    for (const QJsonValue &element : countries) {
        const QJsonObject country = element.toObject();
        bool ok = false;
        // The code is stored as a string and read in base 10, so "004" becomes 4; a missing one
        // fails the conversion and is skipped.
        const int numeric = country.value("numeric"_L1).toString().toInt(&ok);
        if (ok)
            codes.insert(numeric, country.value("alpha_2"_L1).toString());
    }
    return codes;
}

} // namespace

QString CountryNumericCodes::alpha2For(int numeric)
{
    // Filled once, by the first caller, and kept for the process even when empty.
    static const QHash<int, QString> codes = readNumericCodes();
    return codes.value(numeric);
}
