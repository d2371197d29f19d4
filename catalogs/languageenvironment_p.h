#ifndef LANGUAGEENVIRONMENT_P_H
#define LANGUAGEENVIRONMENT_P_H

#include <QByteArrayView>

// The process environment's "LANGUAGE" entry, kept in a buffer of our own
// that the environment points to: rewriting the buffer changes the
// environment without another call. Buffers are never freed, since the
// environment (and any getenv result) may point into them; a longer value
// gets a new one.
class LanguageEnvironment
{
public:
    static constexpr qsizetype InitialCapacity = 64;

    bool isInstalled() const { return m_buffer != nullptr; }
    // Takes over the current value ("" when unset).
    void install();

    // The current value ("" when unset). `registered` tells whether it is
    // our buffer's, or the application has set the variable itself since.
    QByteArrayView current(bool *registered) const;
    // Writes `value`; `registered` as returned by current().
    void write(QByteArrayView value, bool registered);

private:
    static constexpr qsizetype PrefixSize = 9; // "LANGUAGE="

    bool holdsBuffer() const;
    void registerBuffer();

    char *m_buffer = nullptr;
    qsizetype m_capacity = 0;
    qsizetype m_length = 0;
    // Our environment array and the slot of our buffer in it.
    char **m_environ = nullptr;
    qsizetype m_slot = -1;
};

#endif
