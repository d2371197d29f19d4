// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "conversioncontext_p.h"

#include "conversionthread_p.h"
#include "logtext_p.h"
#include "messagecomposition_p.h"
#include "scriptinghost_p.h"
#include "threadobject_p.h"
#include "translationconstants_p.h"
#include "zlocalizedstring_p.h"
#include "zuitsetup.h"
#include "zuitsetup_p.h"

// Keeps the state of the conversions running on one thread as a stack of nested contexts. A
// context makes itself the thread's innermost when constructed and restores its outer one when
// destroyed, so contexts must end in the reverse order of their creation. The outermost acquires
// the thread's settings and the nested ones share them, while each context acquires domain setups
// only when setup() is called.
ConversionThread &ConversionThread::get()
{
    return ThreadObject<ConversionThread>::get();
}

ConversionContext::ConversionContext(ConversionContext *outer)
    : m_thread(ConversionThread::get())
    , m_outer(outer)
    , m_depth(m_outer ? m_outer->m_depth + 1 : 0)
    , m_settings(m_outer ? m_outer->m_settings
                         : &m_thread.settings.acquire(TranslationState::instance().settings))
{
    Q_ASSERT(m_outer == m_thread.innermost);
    m_thread.innermost = this;
}

ConversionContext *ConversionContext::current()
{
    return ConversionThread::get().innermost;
}

ConversionContext::~ConversionContext()
{
    Q_ASSERT(m_thread.innermost == this);
    m_thread.innermost = m_outer;
    // One release for each acquire: setup() acquires a second time when it meets a new domain.
    for (; m_setupsAcquired > 0; --m_setupsAcquired)
        m_thread.setups.release();
    // Nested contexts only refer to the settings of the outermost, which alone acquired them.
    if (!m_outer)
        m_thread.settings.release();
}

// The thread's copy holds every domain set up when it was taken; a domain set
// up first by this context comes with a newer copy, which the context holds
// too. Only that first time takes a lock.
const ZuitSetupPrivate &ConversionContext::setup(const QByteArray &domain)
{
    ZuitStaticData *data = ZuitStaticData::instance();
    if (!data) {
        // The returned reference depends on m_orphanSetup, which the next call on this path
        // assigns anew.
        m_orphanSetup = ZuitStaticData::orphanSetup(domain);
        return *m_orphanSetup;
    }
    const auto acquire = [&] {
        m_setups = &m_thread.setups.acquire(data->setups);
        ++m_setupsAcquired;
    };
    if (!m_setups)
        acquire();
    if (const ZuitSetupPrivate *setup = m_setups->find(domain))
        return *setup;
    // Must come before the second acquire, so that the copy taken then holds the domain.
    ZuitStaticData::setupForDomain(domain);
    acquire();
    const ZuitSetupPrivate *setup = m_setups->find(domain);
    Q_ASSERT(setup);
    return *setup;
}

ZuitPatternCache &ConversionContext::patterns() const
{
    return m_thread.patterns;
}

ScriptingHost &ConversionContext::scripting() const
{
    return ScriptingHost::instance();
}

void ConversionContext::setMessage(const ZLocalizedStringPrivate &message, const QByteArray &domain)
{
    // Only the addresses are kept, so both objects must outlive the use of this context and of
    // those nested in it.
    m_message = &message;
    m_domain = &domain;
}

QString ConversionContext::messageName() const
{
    // A context without a message is described by the nearest outer one that has it; the name is
    // empty when none does.
    const ConversionContext *named = this;
    while (named && !named->m_message)
        named = named->m_outer;
    if (!named)
        return QString();
    const ZLocalizedStringPrivate &message = *named->m_message;
    // Abbreviated before it is escaped, so the cut cannot split an escape.
    QString name = LogText::escaped(abbreviateForLog(QString::fromUtf8(message.text())));
    name = QLatin1Char('"') + name + QLatin1String("\" (");
    if (!message.context().isNull())
        name += QLatin1String("context \"") + LogText::escaped(QString::fromUtf8(message.context()))
            + QLatin1String("\", ");
    return name + QLatin1String("domain ") + LogText::escaped(QString::fromUtf8(*named->m_domain))
        + QLatin1Char(')');
}

void ConversionContext::setPatternLanguages(QStringView found, const QStringList &searched)
{
    ConversionThread::PatternLanguages &last = m_thread.patternLanguages;
    // The list is rebuilt only when its inputs differ from those of the thread's last call.
    if (found != last.found || searched != last.searched) {
        last.found = found.toString();
        last.searched = searched;
        last.languages = QStringList {last.found};
        // Found "de" among "fr", "de" and "en" gives "de", "fr", "en"; a pattern in the source
        // language keeps that language alone.
        if (found != TranslationConstants::sourceLanguage) {
            for (const QString &language : searched) {
                if (!last.languages.contains(language))
                    last.languages.append(language);
            }
        }
    }
    m_patternLanguages = last.languages;
}
