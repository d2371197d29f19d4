// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagechangenotifier_p.h"

#include "catalogchanges_p.h"
#include "translationchanges_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace {

// Long enough for msgfmt or an editor to finish writing, short enough to
// feel immediate to a translator.
constexpr int SettlingTime = 300; // ms

std::atomic<LanguageChangeNotifier *> currentNotifier {nullptr};

void createLanguageChangeNotifier()
{
    new LanguageChangeNotifier(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(createLanguageChangeNotifier)

LanguageChangeNotifier::LanguageChangeNotifier(QObject *application)
    : QObject(application)
{
    m_settling.setSingleShot(true);
    m_settling.setInterval(SettlingTime);
    connect(&m_settling, &QTimer::timeout, this, &LanguageChangeNotifier::catalogFilesSettled);
    currentNotifier.store(this, std::memory_order_release);
    TranslationChanges::setListener(&LanguageChangeNotifier::translationsChanged);
    CatalogChanges::setFileLoadedListener(&LanguageChangeNotifier::catalogFileLoaded);
}

LanguageChangeNotifier::~LanguageChangeNotifier()
{
    CatalogChanges::setFileLoadedListener(nullptr);
    TranslationChanges::setListener(nullptr);
    currentNotifier.store(nullptr, std::memory_order_release);
}

LanguageChangeNotifier *LanguageChangeNotifier::instance()
{
    return currentNotifier.load(std::memory_order_acquire);
}

void LanguageChangeNotifier::announce()
{
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(parent(), &event);
    emit languageChanged();
}

// A change made in the application's thread is announced before the setter
// returns, as installTranslator() does; one made elsewhere, from there.
void LanguageChangeNotifier::translationsChanged()
{
    LanguageChangeNotifier *notifier = instance();
    if (!notifier)
        return;
    if (QThread::currentThread() == notifier->thread())
        notifier->announce();
    else
        QMetaObject::invokeMethod(notifier, &LanguageChangeNotifier::announce,
                                  Qt::QueuedConnection);
}

// Called during a lookup, under the catalog layer's locks: the watch is
// added later, from the event loop, once per file however often it is read.
void LanguageChangeNotifier::catalogFileLoaded(const QString &path)
{
    LanguageChangeNotifier *notifier = instance();
    if (!notifier)
        return;
    {
        const QMutexLocker locker(&notifier->m_catalogFilesMutex);
        if (notifier->m_catalogFiles.contains(path))
            return;
        notifier->m_catalogFiles.insert(path);
    }
    QMetaObject::invokeMethod(
        notifier, [notifier, path] { notifier->watch(path); }, Qt::QueuedConnection);
}

// The folder is watched too: a file replaced by renaming another over it
// ends the watch of the old file.
void LanguageChangeNotifier::watch(const QString &catalogFile)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        const auto settle = [this] { m_settling.start(); };
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, settle);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, settle);
    }
    m_watcher->addPath(catalogFile);
    const QString folder = QFileInfo(catalogFile).absolutePath();
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
}

// Watched anew: a file renamed over a watched one is another file, and the
// old one, still mapped by its catalog, keeps the watch until it is let go.
void LanguageChangeNotifier::catalogFilesSettled()
{
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    QSet<QString> catalogFiles;
    {
        const QMutexLocker locker(&m_catalogFilesMutex);
        catalogFiles = m_catalogFiles;
    }
    for (const QString &file : std::as_const(catalogFiles)) {
        if (QFileInfo::exists(file))
            m_watcher->addPath(file);
    }
    CatalogChanges::recheckAll();
    announce();
}
