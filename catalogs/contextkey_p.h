// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CONTEXTKEY_P_H
#define CONTEXTKEY_P_H

#include <QByteArray>

#include <cstdlib>
#include <cstring>

// The catalog key of a message with a context: context, 0x04, text, NUL.
// Keys that fit are built on the stack, longer ones on the heap.
class ContextKey
{
public:
    static constexpr qsizetype StackSize = 1024;

    ContextKey(const QByteArray &context, const QByteArray &text)
    {
        const qsizetype size = context.size() + 1 + text.size() + 1;
        m_data = size <= StackSize ? m_stack : static_cast<char *>(std::malloc(size_t(size)));
        if (!m_data)
            return;
        std::memcpy(m_data, context.constData(), size_t(context.size()));
        m_data[context.size()] = '\004';
        std::memcpy(m_data + context.size() + 1, text.constData(), size_t(text.size()));
        m_data[size - 1] = '\0';
    }
    ~ContextKey()
    {
        if (m_data != m_stack)
            std::free(m_data);
    }
    ContextKey(const ContextKey &) = delete;
    ContextKey &operator=(const ContextKey &) = delete;

    // Null when the heap key could not be allocated.
    const char *data() const { return m_data; }
    bool isOnHeap() const { return m_data && m_data != m_stack; }

private:
    char *m_data;
    char m_stack[StackSize];
};

#endif
