#include "scriptedtranslation_p.h"

#include "translationstate_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

#include <QLibrary>
#include <QPluginLoader>
#include <QStandardPaths>

namespace {

using LoadTranscript = ZTranscript *(*)();

} // namespace

void loadScripting()
{
    TranslationState &state = TranslationState::instance();
    state.scripting = nullptr;
    state.scriptingLoadAttempted = true;

    const QString pluginPath = QPluginLoader(QStringLiteral("zx6/ztranscript")).fileName();
    if (pluginPath.isEmpty()) {
        qCWarning(ZI18N_LOG) << "Cannot find Transcript plugin.";
        return;
    }

    // The library stays loaded when the QLibrary object goes: the engine lives in it.
    QLibrary library(pluginPath);
    if (!library.load()) {
        qCWarning(ZI18N_LOG) << "Cannot load Transcript plugin:" << library.errorString();
        return;
    }

    const auto loadTranscript
        = reinterpret_cast<LoadTranscript>(library.resolve("load_transcript"));
    if (!loadTranscript) {
        library.unload();
        qCWarning(ZI18N_LOG) << "Cannot find function load_transcript in Transcript plugin.";
        return;
    }
    state.scripting = loadTranscript();
}

void registerScript(const QByteArray &domain, const QString &language)
{
    TranslationState &state = TranslationState::instance();
    const QString domainName = QString::fromLatin1(domain);
    const QString relativePath
        = QStringLiteral("locale/%1/%2/%3/%3.js").arg(language, state.scriptDirectory, domainName);
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativePath);
    if (path.isEmpty())
        return;

    QList<QByteArray> &domains = state.scriptDomains[language];
    if (domains.contains(domain))
        return;
    domains.append(domain);
    state.pendingScripts.append(QStringList {path, language});
}

// The engine interface arrives with scripting support; without an engine
// every scripted part is discarded and the ordinary translation stays.
QString runScriptedPart(const ZLocalizedStringPrivate &, const QString &, const QString &,
                        const QString &, const QString &, const QStringList &,
                        const QList<QVariant> &, bool &)
{
    return QString();
}

void runPostCalls(const ZLocalizedStringPrivate &, const QString &, const QString &,
                  const QString &, const QStringList &, const QList<QVariant> &)
{ }
