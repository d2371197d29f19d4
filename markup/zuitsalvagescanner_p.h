// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSALVAGESCANNER_P_H
#define ZUITSALVAGESCANNER_P_H

#include <QHash>
#include <QList>
#include <QStringView>

// Finds, left to right, what the salvage rendering of a malformed text still
// formats: elements "<name ...>content</name>" whose content holds no newline
// and ends at the first closing tag of that name, and empty elements
// "<name .../>". These are the matches of the lazy regular expressions
//   (<\s*(\w+)\b([^>]*)>)(.*)(<\s*/\s*\2\s*>)   and   <\s*(\w+)\b([^>]*)/\s*>
// (ASCII \s and \w, "." anything but a newline), found in n log n time where
// a backtracking matcher takes quadratic time on a long line of unclosed tags.
class ZuitSalvageScanner
{
public:
    struct Match
    {
        qsizetype start = -1; // the "<"; -1 when there is no match
        qsizetype contentStart = -1; // after the opening tag
        qsizetype contentEnd = -1; // at the closing tag
        qsizetype end = -1; // after the closing tag
        QStringView name;
    };

    // The text must outlive the scanner.
    explicit ZuitSalvageScanner(QStringView text);

    Match nextElement(qsizetype from) const;
    Match nextEmptyElement(qsizetype from) const;

private:
    struct Closing
    {
        qsizetype start;
        qsizetype end;
    };
    struct Opening
    {
        QStringView name;
        qsizetype nameEnd = -1;
        qsizetype greaterThan = -1;
    };

    Opening openingAt(qsizetype lessThan) const;
    qsizetype closingEndAt(qsizetype lessThan, QStringView *name) const;
    static qsizetype firstAtOrAfter(const QList<qsizetype> &positions, qsizetype from);

    QStringView m_text;
    QList<qsizetype> m_lessThans;
    QList<qsizetype> m_greaterThans;
    QList<qsizetype> m_newlines;
    QHash<QStringView, QList<Closing>> m_closings;
};

#endif
