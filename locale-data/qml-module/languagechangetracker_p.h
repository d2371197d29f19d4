// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGECHANGETRACKER_P_H
#define LANGUAGECHANGETRACKER_P_H

#include <QObject>

class QJSEngine;

// Counts the application's language changes (QEvent::LanguageChange, which
// ZX6I18n sends when its languages change and Qt when a translator comes or
// goes). A binding that reads `revision` is evaluated again after a change,
// so the names that the singletons hand out follow the language.
class LanguageChangeTracker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    // The engine's tracker, made on first use and owned by the engine.
    static LanguageChangeTracker *of(QJSEngine *engine);

    int revision() const { return m_revision; }

Q_SIGNALS:
    void revisionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LanguageChangeTracker(QJSEngine *engine);

    int m_revision = 0;
};

#endif
