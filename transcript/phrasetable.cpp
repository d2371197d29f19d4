// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "phrasetable.h"

#include "scriptfile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reads the phrase data lying beside a script into one table and answers property lookups from it.
// Loads add up: the data of several scripts merges, and for a property given twice the later load
// wins. Nothing is stored unless the file reads without error and parses as a JSON object.
constexpr qint64 maxDataFileSize = 8 * 1024 * 1024;

// Only a final ".js" is dropped: "a/app.js" gives "a/app.phrases.json", but "a/app.mjs" gives
// "a/app.mjs.phrases.json".
QString dataFileBeside(const QString &scriptPath)
{
    QString path = scriptPath;
    if (path.endsWith(QLatin1String(".js")))
        path.chop(3);
    return path + QStringLiteral(".phrases.json");
}

} // namespace

QString PhraseTable::loadBeside(const QString &scriptPath)
{
    const QString path = dataFileBeside(scriptPath);
    if (!QFileInfo::exists(path))
        return QString();
    QByteArray contents;
    const QString readError = readScriptFile(path, maxDataFileSize, contents);
    if (!readError.isEmpty())
        return path + QStringLiteral(": ") + readError;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("%1: offset %2: %3")
            .arg(path)
            .arg(parseError.offset)
            .arg(parseError.errorString());
    if (!document.isObject())
        return path + QStringLiteral(": not an object of phrases");

    const QJsonObject phrases = document.object();
    for (auto phrase = phrases.begin(); phrase != phrases.end(); ++phrase) {
        // Finds or creates the entry, so properties from an earlier file stay. A value that is no
        // object becomes an empty one and adds none.
        QHash<QString, QString> &properties = m_phrases[phrase.key()];
        const QJsonObject given = phrase.value().toObject();
        for (auto property = given.begin(); property != given.end(); ++property) {
            if (property.value().isString())
                properties.insert(property.key(), property.value().toString());
        }
    }
    return QString();
}

QString PhraseTable::property(const QString &phrase, const QString &name) const
{
    const auto found = m_phrases.constFind(phrase);
    // An unknown phrase and an unknown property both give a null string, which ScriptApi::phrase
    // turns into undefined.
    return found == m_phrases.cend() ? QString() : found->value(name);
}
