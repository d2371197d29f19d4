// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTAPI_H
#define SCRIPTAPI_H

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QStringList>

class PhraseTable;
class QJSEngine;
struct ScriptCall;

// The native side of the ZX6I18n object of one language's scripts: the calls
// they registered and what a running call reads about its conversion. The
// object scripts see wraps this one (see LanguageScope), so they never reach
// it directly.
class ScriptApi : public QObject
{
    Q_OBJECT

public:
    // Calls and post calls share one name space: the library runs a post
    // call as a call with its name alone, and what it returns is not used.
    struct Function
    {
        QJSValue function;
        // The stack frame of the registration, for errors without a place.
        QString origin;
        bool postCall = false;
    };

    ScriptApi(QJSEngine &engine, const PhraseTable &phrases);

    const Function *call(const QString &name) const;
    QStringList postCallNames() const { return m_postCallNames; }

    // The conversion that a running call reads; none between calls.
    void begin(const ScriptCall &call);
    // Returns whether the call asked for the ordinary translation.
    bool end();

    Q_INVOKABLE void registerCall(const QString &name, const QJSValue &function,
                                  const QString &origin);
    Q_INVOKABLE void registerPostCall(const QString &name, const QJSValue &function,
                                      const QString &origin);
    Q_INVOKABLE void requestFallback();
    Q_INVOKABLE QJSValue field(const QString &name) const;
    Q_INVOKABLE QJSValue dynamicContext(const QString &key) const;
    Q_INVOKABLE QJSValue phrase(const QString &phrase, const QString &property) const;

private:
    bool acceptFunction(const QString &name, const QJSValue &function) const;

    QJSEngine &m_engine;
    const PhraseTable &m_phrases;
    QHash<QString, Function> m_calls;
    QStringList m_postCallNames;
    const ScriptCall *m_current = nullptr;
    bool m_fallback = false;
};

#endif
