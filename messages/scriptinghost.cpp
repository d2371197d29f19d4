// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptinghost_p.h"

#include "languagename_p.h"
#include "logtext_p.h"
#include "translationconstants_p.h"
#include "zi18nlogging_p.h"
#include "ztranscript.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QPluginLoader>
#include <QScopeGuard>
#include <QStandardPaths>

#include <dlfcn.h>

#include <utility>

namespace {

using LoadTranscript = ZTranscript *(*)();

// The plugin as installed with this library: Qt's library paths first, so
// that an application's own choice wins, then the plugin folder relative to
// this library's file, which holds for any installation prefix.
QString locateTranscriptPlugin()
{
    const QString name = QStringLiteral("zx6/ztranscript");
    QString path = QPluginLoader(name).fileName();
    Dl_info info;
    if (path.isEmpty() && dladdr(reinterpret_cast<void *>(&locateTranscriptPlugin), &info)
        && info.dli_fname) {
        const QString libraryDir = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
        path
            = QPluginLoader(libraryDir + QStringLiteral("/" ZX6_PLUGIN_DIR_FROM_LIBRARY "/") + name)
                  .fileName();
    }
    return path;
}

} // namespace

ScriptingHost &ScriptingHost::instance()
{
    // Never destroyed: the engine may still be called while other statics go.
    static ScriptingHost *const host = new ScriptingHost;
    return *host;
}

void ScriptingHost::loadEngine()
{
    QMutexLocker locker(&m_lock);
    // Started once: the engine may convert messages while it is being loaded.
    if (std::exchange(m_loadStarted, true))
        return;
    const auto attempted
        = qScopeGuard([&] { m_loadAttempted.store(true, std::memory_order_release); });

    const QString pluginPath = locateTranscriptPlugin();
    if (pluginPath.isEmpty()) {
        qCWarning(ZI18N_LOG) << "Cannot find Transcript plugin.";
        return;
    }

    // The library stays loaded when the QLibrary object goes: the engine lives in it.
    QLibrary library(pluginPath);
    if (!library.load()) {
        qCWarning(ZI18N_LOG).noquote()
            << "Cannot load Transcript plugin:" << LogText::quoted(library.errorString());
        return;
    }

    const auto loadTranscript
        = reinterpret_cast<LoadTranscript>(library.resolve("load_transcript"));
    if (!loadTranscript) {
        library.unload();
        qCWarning(ZI18N_LOG) << "Cannot find function load_transcript in Transcript plugin.";
        return;
    }
    setEngine(loadTranscript());
}

void ScriptingHost::registerScript(const QByteArray &domain, const QString &language)
{
    if (!isLanguageName(language))
        return;
    QMutexLocker locker(&m_lock);
    const QString domainName = QString::fromLatin1(domain);
    const QString relativePath
        = QStringLiteral("locale/%1/%2/%3/%3.js")
              .arg(language, TranslationConstants::scriptDirectory, domainName);
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativePath);
    if (path.isEmpty())
        return;

    QList<QByteArray> &domains = m_scriptDomains[language];
    if (domains.contains(domain))
        return;
    domains.append(domain);
    m_pendingScripts.append(QStringList {path, language});
}
