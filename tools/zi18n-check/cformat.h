// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CFORMAT_H
#define CFORMAT_H

#include <QString>
#include <QStringList>

// The arguments that printf takes for a C format string: their types by
// position, with "*" widths and precisions, numbered ("%2$s") or in order.
class CFormat
{
public:
    static CFormat parse(QStringView text);

    // Empty when the string is a valid format.
    const QString &error() const { return m_error; }
    // The type of argument i + 1, as C names it ("int", "const char *", ...).
    const QStringList &arguments() const { return m_arguments; }

private:
    bool take(int number, const QString &type);

    QStringList m_arguments;
    QString m_error;
};

#endif
