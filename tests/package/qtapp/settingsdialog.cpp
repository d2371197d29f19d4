// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "settingsdialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog()
    : title(new QLabel)
    , buttons(new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No))
{
    // The label and button box were created without a parent; adding them to a layout installed on
    // this dialog makes the dialog their owner.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(buttons);
    retranslateUi();
}

void SettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // QDialog still gets each event, including a LanguageChange already used above.
    QDialog::changeEvent(event);
}

void SettingsDialog::retranslateUi()
{
    setWindowTitle(tr("Settings"));
    title->setText(tr("&Quit"));
}
