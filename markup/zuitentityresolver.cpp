// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitentityresolver_p.h"

// Gives the XML reader the text of an undeclared entity from its own table; an unknown name yields
// a null string.
ZuitEntityResolver::ZuitEntityResolver(const QHash<QString, QString> &entityTexts)
    : m_entityTexts(entityTexts)
{ }

ZuitEntityResolver::~ZuitEntityResolver() = default;

QString ZuitEntityResolver::resolveUndeclaredEntity(const QString &name)
{
    return m_entityTexts.value(name);
}
