// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "report.h"

// Collects facts in two parallel forms, ordered text rows and a JSON object; adding a key again
// replaces its JSON value but appends another row.
void Report::add(const QString &key, const QString &label, const QString &text,
                 const QJsonValue &json)
{
    m_rows.append(Row {label, text});
    m_json.insert(key, json);
}

void Report::addJsonOnly(const QString &key, const QJsonValue &json)
{
    m_json.insert(key, json);
}

QString Report::toText() const
{
    qsizetype width = 0;
    for (const Row &row : m_rows)
        width = qMax(width, row.label.size());
    const QString indent(width + 2, QLatin1Char(' '));
    QString text;
    for (const Row &row : m_rows) {
        // Splitting empty text still gives one line, so constFirst() is valid. Trimming drops the
        // space left before a line break.
        const QStringList lines = row.text.split(QLatin1Char('\n'));
        text += row.label.leftJustified(width + 2) + lines.constFirst().trimmed()
            + QLatin1Char('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += indent + lines[i] + QLatin1Char('\n');
    }
    return text;
}
