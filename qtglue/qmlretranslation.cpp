// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "qmlretranslation_p.h"

#include "languagechangenotifier_p.h"

#include <QQmlEngine>
#include <QThread>

// Keeps a list of QML engines and calls retranslate() on the live ones when the notifier emits
// languageChanged. Engines come in through follow(), which moves to the notifier's thread if
// needed; there instance() finds or makes the one object and add() records the engine. Since add()
// and retranslate() both run in that thread, m_engines needs no lock.
QmlRetranslation::QmlRetranslation(QObject *notifier)
    : QObject(notifier)
{
    connect(static_cast<LanguageChangeNotifier *>(notifier),
            &LanguageChangeNotifier::languageChanged, this, &QmlRetranslation::retranslate);
}

// Made with the first engine, once the notifier exists; gone with it.
QmlRetranslation *QmlRetranslation::instance()
{
    LanguageChangeNotifier *notifier = LanguageChangeNotifier::instance();
    if (!notifier)
        return nullptr;
    if (auto *existing
        = notifier->findChild<QmlRetranslation *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new QmlRetranslation(notifier);
}

void QmlRetranslation::follow(QQmlEngine *engine)
{
    Q_ASSERT(engine);
    LanguageChangeNotifier *notifier = LanguageChangeNotifier::instance();
    if (!notifier)
        return;
    if (QThread::currentThread() == notifier->thread()) {
        if (QmlRetranslation *retranslation = instance())
            retranslation->add(engine);
        return;
    }
    // The engine may be destroyed before this queued call runs; its QPointer is then null and
    // nothing is added.
    QMetaObject::invokeMethod(
        notifier,
        [engine = QPointer<QQmlEngine>(engine)] {
            QmlRetranslation *retranslation = instance();
            if (engine && retranslation)
                retranslation->add(engine);
        },
        Qt::QueuedConnection);
}

void QmlRetranslation::add(QQmlEngine *engine)
{
    // Entries of destroyed engines have become null; dropping them keeps the list from growing.
    m_engines.removeAll(nullptr);
    if (!m_engines.contains(engine))
        m_engines.append(engine);
}

// An engine of another thread retranslates in its own thread.
void QmlRetranslation::retranslate()
{
    m_engines.removeAll(nullptr);
    for (QQmlEngine *engine : std::as_const(m_engines))
        QMetaObject::invokeMethod(engine, &QQmlEngine::retranslate, Qt::AutoConnection);
}
