// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALE_REPORT_H
#define ZLOCALE_REPORT_H

#include <QJsonObject>
#include <QList>
#include <QString>

// The answer to one question: labelled rows for the terminal and the same
// facts as a JSON object for scripts.
class Report
{
public:
    void add(const QString &key, const QString &label, const QString &text, const QJsonValue &json);
    void addJsonOnly(const QString &key, const QJsonValue &json);

    // Labels padded to the widest one, so that the values line up; the
    // further lines of a value start in its column.
    QString toText() const;
    QJsonObject toJson() const { return m_json; }

private:
    struct Row
    {
        QString label;
        QString text;
    };
    QList<Row> m_rows;
    QJsonObject m_json;
};

#endif
