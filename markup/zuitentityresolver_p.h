// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITENTITYRESOLVER_P_H
#define ZUITENTITYRESOLVER_P_H

#include <QHash>
#include <QString>
#include <QXmlStreamEntityResolver>

// Resolves the markup's entities that XML does not predefine (such as nbsp).
class ZuitEntityResolver : public QXmlStreamEntityResolver
{
public:
    explicit ZuitEntityResolver(const QHash<QString, QString> &entityTexts);
    ~ZuitEntityResolver() override;

    QString resolveUndeclaredEntity(const QString &name) override;

private:
    QHash<QString, QString> m_entityTexts;
};

#endif
