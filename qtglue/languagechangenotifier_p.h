// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGECHANGENOTIFIER_P_H
#define LANGUAGECHANGENOTIFIER_P_H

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
// catalog files read so far, which it watches once the first is read; a
// file being written is announced once it has been quiet for a moment.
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
    void watch(const QString &catalogFile);
    void catalogFilesSettled();

    static void translationsChanged();
    static void catalogFileLoaded(const QString &path);

    QFileSystemWatcher *m_watcher = nullptr;
    // Every catalog file reported, from any thread.
    QMutex m_catalogFilesMutex;
    QSet<QString> m_catalogFiles;
    QTimer m_settling;
};

#endif
