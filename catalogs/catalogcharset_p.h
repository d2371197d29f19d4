// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGCHARSET_P_H
#define CATALOGCHARSET_P_H

#include <QByteArray>
#include <QString>

#include <cstddef>

// The character set that a catalog's header declares for its translations.
class CatalogCharset
{
public:
    enum class Kind {
        Utf8, // UTF-8, or none declared: the bytes are taken as UTF-8
        Converted, // another one that the C library converts from
        Unknown, // one it cannot convert from: nothing is translated
    };

    // The "charset=" of the header text, as the C library reads it.
    static CatalogCharset fromHeader(const char *header, std::size_t length);

    Kind kind() const { return m_kind; }
    const QByteArray &name() const { return m_name; }
    // The text as UTF-16; null when it is not valid in this character set.
    QString decode(const char *text, std::size_t length) const;

private:
    Kind m_kind = Kind::Utf8;
    QByteArray m_name;
};

#endif
