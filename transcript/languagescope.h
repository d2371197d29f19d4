// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LANGUAGESCOPE_H
#define LANGUAGESCOPE_H

#include "phrasetable.h"
#include "scriptapi.h"
#include "scriptcall.h"

#include <QJSEngine>
#include <QStringList>

#include <memory>

// The scripts of one language: a JavaScript engine of their own, so that no
// language sees another's calls or data, with the ZX6I18n object as its only
// door to the conversion. Used only on the thread that created it.
class LanguageScope
{
public:
    explicit LanguageScope(const QString &language);
    Q_DISABLE_COPY_MOVE(LanguageScope)

    // Runs the script file in the scope, once per file. A script that does
    // not load is remembered for the errors of the calls it would define.
    // Returns false when it was interrupted, which the caller reports.
    bool load(const QString &path);
    // Reports a script whose loading was stopped; it is not run again.
    void refuse(const QString &path, const QString &reason);

    ScriptOutcome run(const ScriptCall &call);
    QStringList postCallNames() const { return m_api.postCallNames(); }

    // Thread-safe: makes the running call throw at its next step.
    void interrupt(bool interrupted) { m_engine.setInterrupted(interrupted); }
    void collectGarbage() { m_engine.collectGarbage(); }

    // A scope with an engine of its own that knows the files of this one and
    // the errors already said; `again` gets the files to run in it again,
    // all but the refused ones.
    std::unique_ptr<LanguageScope> renewed(QStringList &again) const;

private:
    QString unknownCall(const ScriptCall &call) const;
    void addLoadError(const char *what, const QString &error);

    QJSEngine m_engine;
    PhraseTable m_phrases;
    ScriptApi m_api;
    QJSValue m_invoke;
    QString m_language;
    QStringList m_loaded;
    QStringList m_refused;
    // Files of m_loaded that this scope has still to run, for a renewed one.
    QStringList m_again;
    QStringList m_loadErrors;
};

#endif
