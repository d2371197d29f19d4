// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSLATIONREVISION_P_H
#define TRANSLATIONREVISION_P_H

#include <QObject>

class QJSEngine;

// A counter that QML bindings depend on without naming it: a binding that
// calls a translation method reads it through the engine, so every change
// of the translations (a new count) evaluates that binding again.
class TranslationRevision : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY changed)

public:
    explicit TranslationRevision(QObject *parent);

    int value() const { return m_value; }
    // Makes the binding that engine evaluates at the moment, if any,
    // depend on this revision.
    void captureIn(QJSEngine *engine);
    void advance();

Q_SIGNALS:
    void changed();

private:
    int m_value = 0;
};

#endif
