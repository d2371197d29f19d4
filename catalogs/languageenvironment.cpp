#include "languageenvironment_p.h"

#include "zi18nlogging_p.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

void LanguageEnvironment::install()
{
    const char *value = std::getenv("LANGUAGE");
    write(value ? QByteArrayView(value) : QByteArrayView(""), false);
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
    if (!registered)
        registerBuffer();
}

void LanguageEnvironment::registerBuffer()
{
    if (putenv(m_buffer) != 0) {
        qCWarning(ZI18N_LOG) << "There was an error while writing LANGUAGE environment variable:"
                             << std::strerror(errno);
    }
}
