// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagechangenotifier_p.h"

#include "catalogchanges_p.h"
#include "translationchanges_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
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

CatalogFileIdentity identityOf(const QString &path)
{
    return CatalogFileIdentity::of(QFile::encodeName(path).constData());
}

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
// The file as the catalog has just read it tells the watch whether it
// changed before the watch began.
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
    const CatalogFileIdentity identity = identityOf(path);
    QMetaObject::invokeMethod(
        notifier, [notifier, path, identity] { notifier->watch(path, identity); },
        Qt::QueuedConnection);
}

// The folder is watched too: a file renamed over the watched one, or one
// installed after it was removed, is another file, which only the folder's
// watch sees arrive.
void LanguageChangeNotifier::watch(const QString &catalogFile, const CatalogFileIdentity &identity)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settling.start(); });
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &LanguageChangeNotifier::folderChanged);
    }
    const QString folder = QFileInfo(catalogFile).absolutePath();
    m_seen.insert(catalogFile, SeenFile {folder, identity});
    watchIfPresent(catalogFile);
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    if (identityOf(catalogFile) != identity)
        m_settling.start();
}

void LanguageChangeNotifier::watchIfPresent(const QString &catalogFile)
{
    if (QFileInfo::exists(catalogFile) && !m_watcher->files().contains(catalogFile))
        m_watcher->addPath(catalogFile);
}

// Narrowed to the catalog files in the folder. One installed again is
// watched at once, so that its writer is waited for.
void LanguageChangeNotifier::folderChanged(const QString &folder)
{
    for (auto seen = m_seen.cbegin(); seen != m_seen.cend(); ++seen) {
        if (seen->folder == folder && identityOf(seen.key()) != seen->identity) {
            watchIfPresent(seen.key());
            m_settling.start();
        }
    }
}

// Watched anew: a file renamed over a watched one is another file, and the
// old one, still mapped by its catalog, keeps the watch until it is let go.
// A catalog keeps what it read from a file that is gone, so only a file that
// is there can change what the application shows.
void LanguageChangeNotifier::catalogFilesSettled()
{
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    bool changed = false;
    for (auto seen = m_seen.begin(); seen != m_seen.end(); ++seen) {
        watchIfPresent(seen.key());
        const CatalogFileIdentity identity = identityOf(seen.key());
        changed = changed || (identity.isValid() && identity != seen->identity);
        seen->identity = identity;
    }
    if (!changed)
        return;
    CatalogChanges::recheckAll();
    announce();
}
