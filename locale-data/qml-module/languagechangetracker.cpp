// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagechangetracker_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>

LanguageChangeTracker *LanguageChangeTracker::of(QJSEngine *engine)
{
    Q_ASSERT(engine);
    auto *tracker
        = engine->findChild<LanguageChangeTracker *>(QString(), Qt::FindDirectChildrenOnly);
    return tracker ? tracker : new LanguageChangeTracker(engine);
}

LanguageChangeTracker::LanguageChangeTracker(QJSEngine *engine)
    : QObject(engine)
{
    // An event filter must live in the thread of the object it watches; an
    // engine of another thread keeps the names of its first language.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread())
        application->installEventFilter(this);
}

bool LanguageChangeTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) {
        ++m_revision;
        emit revisionChanged();
    }
    return QObject::eventFilter(watched, event);
}
