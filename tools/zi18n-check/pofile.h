// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef POFILE_H
#define POFILE_H

#include <QList>
#include <QString>
#include <QStringList>

// One message of a PO file, with the line of each part for diagnostics.
struct PoEntry
{
    QString context; // null when the entry has no msgctxt
    QString text;
    QString plural; // null when the entry has no msgid_plural
    QStringList translations;
    QStringList flags;
    int contextLine = 0;
    int textLine = 0;
    QList<int> translationLines;

    bool isHeader() const { return text.isEmpty() && context.isNull(); }
    bool isFuzzy() const { return flags.contains(QLatin1String("fuzzy")); }
    bool isTranslated() const;
};

// A PO file as msgfmt reads it: entries in file order, obsolete ones left
// out. Syntax errors are collected with their lines; parsing goes on at the
// next keyword.
class PoFile
{
public:
    struct Problem
    {
        int line;
        QString text;
    };

    static PoFile parse(const QByteArray &content);

    const QList<PoEntry> &entries() const { return m_entries; }
    const QList<Problem> &problems() const { return m_problems; }
    // The value of a header field ("Plural-Forms", ...), null when absent.
    QString headerField(QStringView name) const;

private:
    QList<PoEntry> m_entries;
    QList<Problem> m_problems;
};

#endif
