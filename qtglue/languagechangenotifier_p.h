// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGECHANGENOTIFIER_P_H
#define LANGUAGECHANGENOTIFIER_P_H

#include "catalogfileidentity_p.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

// Tells the application that its translations changed, as installing a
// translator does: one QEvent::LanguageChange to the application object,
// then languageChanged() for the QML contexts. It follows the languages,
// the application domain and the catalog folders set on the state, and the
// catalog files read so far, which it watches with their folders once the
// first is read. Only a change of such a file is announced, once it has
// been quiet for a moment: the other files in the folders, another
// domain's catalogs among them, are no concern of the application.
// Made with the application object, as its child, in its thread.
class LanguageChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit LanguageChangeNotifier(QObject *application);
    ~LanguageChangeNotifier() override;

    // Null before the application object exists and after it is gone.
    static LanguageChangeNotifier *instance();

    void announce();

Q_SIGNALS:
    void languageChanged();

private:
    // A catalog file as last seen, and the folder watched for it.
    struct SeenFile
    {
        QString folder;
        CatalogFileIdentity identity;
    };

    void watch(const QString &catalogFile, const CatalogFileIdentity &identity);
    void watchIfPresent(const QString &catalogFile);
    void folderChanged(const QString &folder);
    void catalogFilesSettled();

    static void translationsChanged();
    static void catalogFileLoaded(const QString &path);

    QFileSystemWatcher *m_watcher = nullptr;
    // Every catalog file reported, from any thread.
    QMutex m_catalogFilesMutex;
    QSet<QString> m_catalogFiles;
    // In the notifier's thread: those watched so far.
    QHash<QString, SeenFile> m_seen;
    QTimer m_settling;
};

#endif
