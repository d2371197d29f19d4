// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTINGHOST_P_H
#define SCRIPTINGHOST_P_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class ZTranscript;

// The scripting engine of scripted translations, loaded once per process at
// the first scripted part, and the script files registered for it. The
// engine's interface is not thread-safe: loading it, every call into it and
// the registrations it reads happen under lock(), which the engine may take
// again on its own thread by converting messages. The engine belongs to its
// plugin and is never deleted.
class ScriptingHost
{
public:
    static ScriptingHost &instance();

    ScriptingHost(const ScriptingHost &) = delete;
    ScriptingHost &operator=(const ScriptingHost &) = delete;

    // Whether the engine has been looked for: from then on a conversion may
    // run scripts, so what it gives may differ between uses. Needs no lock.
    bool mayRunScripts() const { return m_loadAttempted.load(std::memory_order_acquire); }
    // The engine once loaded, else null. Needs no lock; calls into it do.
    ZTranscript *engine() const { return m_engine.load(std::memory_order_acquire); }

    // Looks for the plugin and loads it, once per process.
    void loadEngine();
    // Records the script file of (domain, language), if there is one, for the
    // engine to load; a language that is no name has none.
    void registerScript(const QByteArray &domain, const QString &language);

    QRecursiveMutex &lock() { return m_lock; }
    // Script files registered and not yet handed to the engine, each as its
    // path and language; the engine takes them at its next call. Under lock().
    QList<QStringList> &pendingScripts() { return m_pendingScripts; }
    // An engine of a test or fuzz target's own in place of the plugin's (null:
    // none). Under lock().
    void setEngine(ZTranscript *engine) { m_engine.store(engine, std::memory_order_release); }

private:
    ScriptingHost() = default;

    QRecursiveMutex m_lock;
    QHash<QString, QList<QByteArray>> m_scriptDomains;
    QList<QStringList> m_pendingScripts;
    bool m_loadStarted = false;
    // Set once each, the engine first: whoever sees the flag sees the engine.
    std::atomic<bool> m_loadAttempted = false;
    std::atomic<ZTranscript *> m_engine = nullptr;
};

#endif
