// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITMESSAGENAME_P_H
#define ZUITMESSAGENAME_P_H

#include <QByteArray>
#include <QString>

// Names the message whose markup is being rendered on this thread, so that
// the formatter's warnings say which message of which domain they are
// about rather than quoting its text with the arguments filled in.
// Composition opens one around each rendering; the name is only built when
// a warning needs it.
class ZuitMessageName
{
public:
    ZuitMessageName(const QByteArray &domain, const QByteArray &context, const QByteArray &text);
    ~ZuitMessageName();
    ZuitMessageName(const ZuitMessageName &) = delete;
    ZuitMessageName &operator=(const ZuitMessageName &) = delete;

    // "Save <filename>%1</..." (context "@info", domain myapp), or a null
    // string outside a rendering that composition opened.
    static QString current();

private:
    const QByteArray &m_domain;
    const QByteArray &m_context;
    const QByteArray &m_text;
    ZuitMessageName *m_previous;
};

#endif
