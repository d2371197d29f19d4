// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SETTINGSDIALOG_H
#define SETTINGSDIALOG_H

#include <QDialog>

class QDialogButtonBox;
class QLabel;

// Translated with tr() only, the way Qt's documentation writes a dialog; its
// context is listed nowhere. The button box's texts come from Qt's catalogs.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsDialog();

    QLabel *title;
    QDialogButtonBox *buttons;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
};

#endif
