// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef QMLRETRANSLATION_P_H
#define QMLRETRANSLATION_P_H

#include <QList>
#include <QObject>
#include <QPointer>

class QQmlEngine;

// The QML engines whose qsTr() bindings follow the languages: Qt 6.4's
// engines evaluate them again only when retranslate() is called, and a
// LanguageChange event does not call it. An engine is known from the first
// binding of it that calls a ZLocalizedContext (or from the context's
// parent); each known engine that is still alive is retranslated after
// every change the application is told about. Lives in the application's
// thread, as a child of the language change notifier.
class QmlRetranslation : public QObject
{
    Q_OBJECT

public:
    // Makes the engine follow the languages; an engine already known is
    // ignored. Called from the engine's thread.
    static void follow(QQmlEngine *engine);

private:
    explicit QmlRetranslation(QObject *notifier);
    static QmlRetranslation *instance();
    void add(QQmlEngine *engine);
    void retranslate();

    QList<QPointer<QQmlEngine>> m_engines;
};

#endif
