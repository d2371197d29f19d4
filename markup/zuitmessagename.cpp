// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitmessagename_p.h"

#include "messagecomposition_p.h"
#include "zuitcharacters_p.h"

namespace {

// Initial-exec: one load, where the default model calls into the dynamic linker.
thread_local ZuitMessageName *currentName __attribute__((tls_model("initial-exec"))) = nullptr;

} // namespace

// The three byte arrays are held by reference, so they must outlive this object. The previous name
// is saved in the initializer list, before the body replaces it, which links nested renderings
// into a stack.
ZuitMessageName::ZuitMessageName(const QByteArray &domain, const QByteArray &context,
                                 const QByteArray &text)
    : m_domain(domain)
    , m_context(context)
    , m_text(text)
    , m_previous(currentName)
{
    currentName = this;
}

ZuitMessageName::~ZuitMessageName()
{
    // Correct only when objects on a thread are destroyed in reverse order of construction, as
    // scoped locals are.
    currentName = m_previous;
}

QString ZuitMessageName::current()
{
    if (!currentName)
        return QString();
    QString name = Zuit::quotedForLog(abbreviateForLog(QString::fromUtf8(currentName->m_text)));
    name = QLatin1Char('"') + name + QLatin1String("\" (");
    // An empty but non-null context is still printed, as context "".
    if (!currentName->m_context.isNull())
        name += QLatin1String("context \"")
            + Zuit::quotedForLog(QString::fromUtf8(currentName->m_context)) + QLatin1String("\", ");
    return name + QLatin1String("domain ") + QString::fromUtf8(currentName->m_domain)
        + QLatin1Char(')');
}
