// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGEMENU_H
#define LANGUAGEMENU_H

#include <QObject>
#include <QString>

// The language menu of the window: choosing a language switches every
// translated text at once, without restarting.
class LanguageMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    explicit LanguageMenu(QObject *parent = nullptr);

    // The language in use: the first of the library's list.
    QString language() const;
    void setLanguage(const QString &language);

Q_SIGNALS:
    void languageChanged();
};

#endif
