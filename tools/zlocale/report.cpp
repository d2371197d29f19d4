#include "report.h"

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
    QString text;
    for (const Row &row : m_rows)
        text += row.label.leftJustified(width + 2) + row.text + QLatin1Char('\n');
    return text;
}
