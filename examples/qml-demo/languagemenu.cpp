// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagemenu.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QEvent>

LanguageMenu::LanguageMenu(QObject *parent)
    : QObject(parent)
{ }

QString LanguageMenu::language() const
{
    const QStringList languages = ZLocalizedString::languages();
    return languages.isEmpty() ? QString() : languages.constFirst();
}

// The library tells the application (a LanguageChange event, which also
// makes the engine retranslate qsTr()) and re-evaluates every i18n() binding.
void LanguageMenu::setLanguage(const QString &language)
{
    if (language == this->language())
        return;
    ZLocalizedString::setLanguages({language});
    emit languageChanged();
}
