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

    // No key yet: make() builds one. The stack space is left as it is.
    ContextKey() { }
    ContextKey(const QByteArray &context, const QByteArray &text) { make(context, text); }
    ~ContextKey()
    {
        if (isOnHeap())
            std::free(m_data);
    }
    ContextKey(const ContextKey &) = delete;
    ContextKey &operator=(const ContextKey &) = delete;

    // The key; null when the heap key could not be allocated. Made once.
    const char *make(const QByteArray &context, const QByteArray &text)
    {
        Q_ASSERT(!m_data);
        const qsizetype size = context.size() + 1 + text.size() + 1;
        m_data = size <= StackSize ? m_stack : static_cast<char *>(std::malloc(size_t(size)));
        if (!m_data)
            return nullptr;
        std::memcpy(m_data, context.constData(), size_t(context.size()));
        m_data[context.size()] = '\004';
        std::memcpy(m_data + context.size() + 1, text.constData(), size_t(text.size()));
        m_data[size - 1] = '\0';
        return m_data;
    }

    // Null when the heap key could not be allocated.
    const char *data() const { return m_data; }
    bool isOnHeap() const { return m_data && m_data != m_stack; }

private:
    char *m_data = nullptr;
    char m_stack[StackSize];
};

#endif
