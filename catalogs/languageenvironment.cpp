#include "languageenvironment_p.h"

#include "zi18nlogging_p.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

void LanguageEnvironment::install()
{
    const char *value = std::getenv("LANGUAGE");
    write(value ? QByteArrayView(value) : QByteArrayView(""), false);
}

bool LanguageEnvironment::holdsBuffer() const
{
    return m_environ && environ == m_environ && m_environ[m_slot] == m_buffer;
}

// An application that set or removed variables since has left our array, or
// moved our entry in it: the next write registers the buffer again.
QByteArrayView LanguageEnvironment::current(bool *registered) const
{
    *registered = holdsBuffer();
    if (*registered)
        return QByteArrayView(m_buffer + PrefixSize, m_length);
    const char *value = std::getenv("LANGUAGE");
    return value ? QByteArrayView(value) : QByteArrayView("");
}

void LanguageEnvironment::write(QByteArrayView value, bool registered)
{
    const qsizetype needed = PrefixSize + value.size() + 1;
    if (needed > m_capacity) {
        const qsizetype capacity = qMax(needed, qMax(InitialCapacity, 2 * m_capacity));
        char *buffer = static_cast<char *>(std::malloc(size_t(capacity)));
        if (!buffer) {
            qCWarning(ZI18N_LOG)
                << "There was an error while writing LANGUAGE environment variable:"
                << std::strerror(ENOMEM);
            return;
        }
        std::memcpy(buffer, "LANGUAGE=", PrefixSize);
        m_buffer = buffer;
        m_capacity = capacity;
        registered = false;
    }
    if (!value.isEmpty())
        std::memcpy(m_buffer + PrefixSize, value.data(), size_t(value.size()));
    m_buffer[PrefixSize + value.size()] = '\0';
    m_length = value.size();
    if (!registered)
        registerBuffer();
}

// The environment becomes an array of our own holding the buffer in the slot
// of "LANGUAGE". The C library never frees or shrinks an array it did not
// allocate (adding a variable moves the environment to a new one), so while
// `environ` is ours, checking our slot tells whether the variable is still
// our buffer without searching the environment. Arrays are never freed:
// other threads may be reading them.
void LanguageEnvironment::registerBuffer()
{
    char **const entries = environ;
    qsizetype count = 0;
    qsizetype slot = -1;
    for (; entries && entries[count]; ++count) {
        if (slot < 0 && std::strncmp(entries[count], "LANGUAGE=", PrefixSize) == 0)
            slot = count;
    }
    char **array = static_cast<char **>(std::malloc(size_t(count + 2) * sizeof(char *)));
    if (!array) {
        m_environ = nullptr;
        if (putenv(m_buffer) != 0) {
            qCWarning(ZI18N_LOG)
                << "There was an error while writing LANGUAGE environment variable:"
                << std::strerror(errno);
        }
        return;
    }
    if (count > 0)
        std::memcpy(array, entries, size_t(count) * sizeof(char *));
    if (slot < 0)
        slot = count++;
    array[slot] = m_buffer;
    array[count] = nullptr;
    m_slot = slot;
    m_environ = array;
    environ = array;
}
