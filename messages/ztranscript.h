// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZTRANSCRIPT_H
#define ZTRANSCRIPT_H

#include <ZX6I18n/zx6i18n_export.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/*!
    \class ZTranscript
    \brief The interface of a scripting engine for translations.

    A translation may carry, after the fence "|/|", a scripted part whose
    interpolations "$[...]" are evaluated by an engine at conversion time. The
    engine lives in a plugin file "zx6/ztranscript" below one of Qt's library
    paths (for example `$QT_PLUGIN_PATH/zx6/libztranscript.so`). The file
    exports

    \code
    extern "C" ZTranscript *load_transcript();
    \endcode

    which the library calls once, the first time it meets a scripted
    translation. The returned object stays the plugin's: it is never deleted
    and must live until the process ends.

    Calls into the engine are serialised process-wide; an engine may convert
    messages itself from inside a call, on the same thread.
*/
class ZX6I18N_EXPORT ZTranscript
{
public:
    /*! Evaluates one call. \a arguments are the tokens of an interpolation
        (strings, or the raw value of a "^n" reference), or for a post call a
        single string holding its name. The other inputs describe the message
        being converted: its \a language and lower-case \a country (possibly
        empty), its \a messageContext and \a dynamicContext, its source
        \a messageText, its arguments as inserted (\a resolvedArguments) and
        their raw values (\a resolvedValues), and the ordinary translation as
        composed so far (\a finalText; for a post call, the final text).

        \a pendingScripts holds (script file, language) pairs that the engine
        is to load before evaluating; the library only ever appends to it, so
        an engine may remove the entries it has loaded.

        Set \a error to report a failure, or \a fallback to ask for the
        ordinary translation; either discards the whole scripted part. The
        returned text replaces the interpolation. */
    virtual QString evaluate(const QList<QVariant> &arguments, const QString &language,
                             const QString &country, const QString &messageContext,
                             const QHash<QString, QString> &dynamicContext,
                             const QString &messageText, const QStringList &resolvedArguments,
                             const QList<QVariant> &resolvedValues, const QString &finalText,
                             QList<QStringList> &pendingScripts, QString &error, bool &fallback)
        = 0;

    /*! The names of the calls to run after every conversion in \a language,
        in order. Each is evaluated with its name as the only argument; what
        they return is not used. They follow the conversions that the engine
        makes itself too, so a post call that converts messages recurses. */
    virtual QStringList postCallNames(const QString &language) = 0;

    // Declared last so that the two operations keep the first table slots.
    /*! Never called by the library: the engine belongs to its plugin. */
    virtual ~ZTranscript();

protected:
    /*! For engines, which the plugin's load_transcript() creates. */
    ZTranscript() = default;
    Q_DISABLE_COPY_MOVE(ZTranscript)
};

#endif
