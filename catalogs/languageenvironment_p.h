#ifndef LANGUAGEENVIRONMENT_P_H
#define LANGUAGEENVIRONMENT_P_H

#include <QByteArrayView>

// The process environment's "LANGUAGE" entry, kept in a buffer of our own
// that was handed to putenv: rewriting the buffer changes the environment
// without another call. Buffers are never freed, since the environment (and
// any getenv result) may point into them; a longer value gets a new one.
class LanguageEnvironment
{
public:
    static constexpr qsizetype InitialCapacity = 64;

    bool isInstalled() const { return m_buffer != nullptr; }
    // Takes over the current value ("" when unset).
    void install();
    // Whether `value`, a getenv result, is the text of our buffer.
    bool isCurrent(const char *value) const { return m_buffer && value == m_buffer + PrefixSize; }
    // Writes `value`; `registered` says whether the environment still holds
    // our buffer (the application may have set the variable itself).
    void write(QByteArrayView value, bool registered);

private:
    static constexpr qsizetype PrefixSize = 9; // "LANGUAGE="

    void registerBuffer();

    char *m_buffer = nullptr;
    qsizetype m_capacity = 0;
};

#endif
