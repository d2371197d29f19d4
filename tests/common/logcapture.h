// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>

// Collects the messages of one logging category, or of every category when
// it is null, while it lives; the rest go on to the handler it replaced.
// Captures nest: the innermost one sees a message first. Messages may come
// from any thread. A std::mutex rather than a QMutex: ThreadSanitizer sees
// every step of its locking, not only those inlined from Qt's headers.
class LogCapture
{
public:
    enum Option {
        // Debug, info and critical messages as well as warnings.
        EveryType = 0x1,
        // Captured messages go on to the replaced handler as well, so that
        // they still show in the test's output.
        PassOn = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct Message
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    explicit LogCapture(const char *category = "zx.i18n", Options options = {})
        : m_category(category)
        , m_options(options)
        , m_outer(current().load())
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = m_outer;
    }
    Q_DISABLE_COPY_MOVE(LogCapture)

    QList<Message> messages() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_messages;
    }

    QStringList texts(QtMsgType type) const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        QStringList texts;
        for (const Message &message : m_messages) {
            if (message.type == type)
                texts.append(message.text);
        }
        return texts;
    }

    QStringList warnings() const { return texts(QtWarningMsg); }

    void clear()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_messages.clear();
    }

private:
    static std::atomic<const LogCapture *> &current()
    {
        static std::atomic<const LogCapture *> capture = nullptr;
        return capture;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        current().load()->receive(type, context, text);
    }

    bool captures(QtMsgType type, const char *category) const
    {
        // A fatal message ends the process: it must reach the handler that prints it.
        if (type == QtFatalMsg || (type != QtWarningMsg && !(m_options & EveryType)))
            return false;
        return !m_category || (category && qstrcmp(category, m_category) == 0);
    }

    void receive(QtMsgType type, const QMessageLogContext &context, const QString &text) const
    {
        if (captures(type, context.category)) {
            {
                const std::lock_guard<std::mutex> locker(m_mutex);
                m_messages.append({type, QByteArray(context.category), text});
            }
            if (!(m_options & PassOn))
                return;
        }
        // The outer capture's handler is this same function: called as
        // such, it would come back here.
        if (m_outer)
            m_outer->receive(type, context, text);
        else if (m_previous)
            m_previous(type, context, text);
    }

    const char *const m_category;
    const Options m_options;
    const LogCapture *const m_outer;
    QtMessageHandler m_previous = nullptr;
    // Written by the handler, also while the capture is const to its owner.
    mutable std::mutex m_mutex;
    mutable QList<Message> m_messages;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LogCapture::Options)

#endif
