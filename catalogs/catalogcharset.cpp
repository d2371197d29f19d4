// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogcharset_p.h"

#include "threadobject_p.h"

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// In any case, with any '-' and '_' left out.
bool isUtf8(const QByteArray &name)
{
    static const char folded[] = "utf8";
    std::size_t matched = 0;
    for (const char c : name) {
        if (c == '-' || c == '_')
            continue;
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        if (matched == sizeof folded - 1 || lower != folded[matched])
            return false;
        ++matched;
    }
    return matched == sizeof folded - 1;
}

// One converter per thread, kept for the character set it last served:
// iconv's handles are not shared between threads, and opening one costs more
// than a conversion.
class ThreadConverter
{
public:
    ~ThreadConverter()
    {
        if (m_handle != NoConverter)
            iconv_close(m_handle);
    }

    iconv_t handleFor(const QByteArray &charset)
    {
        if (m_handle != NoConverter && m_charset == charset)
            return m_handle;
        if (m_handle != NoConverter)
            iconv_close(m_handle);
        m_charset = charset;
        m_handle = iconv_open("UTF-8", charset.constData());
        return m_handle;
    }

private:
    QByteArray m_charset;
    iconv_t m_handle = NoConverter;
};

} // namespace

CatalogCharset CatalogCharset::fromHeader(const char *header, std::size_t length)
{
    CatalogCharset charset;
    // The header is read as a C string, up to its first NUL.
    const void *nul = std::memchr(header, '\0', length);
    const char *const end = nul ? static_cast<const char *>(nul) : header + length;
    static const char field[] = "charset=";
    const void *found = memmem(header, std::size_t(end - header), field, sizeof field - 1);
    if (!found)
        return charset;
    const char *const name = static_cast<const char *>(found) + sizeof field - 1;
    const char *nameEnd = name;
    while (nameEnd < end && *nameEnd != ' ' && *nameEnd != '\t' && *nameEnd != '\n')
        ++nameEnd;
    charset.m_name = QByteArray(name, nameEnd - name);
    if (isUtf8(charset.m_name))
        return charset;
    const iconv_t probe = iconv_open("UTF-8", charset.m_name.constData());
    charset.m_kind = probe == NoConverter ? Kind::Unknown : Kind::Converted;
    if (probe != NoConverter)
        iconv_close(probe);
    return charset;
}

QString CatalogCharset::decode(const char *text, std::size_t length) const
{
    if (m_kind == Kind::Utf8)
        return QString::fromUtf8(text, qsizetype(length));
    if (m_kind == Kind::Unknown)
        return QString();
    const iconv_t handle = ThreadObject<ThreadConverter>::get().handleFor(m_name);
    if (handle == NoConverter)
        return QString();
    // Most characters take at most four bytes of UTF-8, but a byte may stand
    // for several characters (TSCII's ligatures take up to twelve): the
    // buffer grows for as long as the converter runs out of room.
    QByteArray utf8(qsizetype(4 * length + 16), Qt::Uninitialized);
    char *in = const_cast<char *>(text);
    std::size_t inLeft = length;
    std::size_t written = 0;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // The input, then whatever the converter holds back.
    for (bool flushing = false;;) {
        char *out = utf8.data() + written;
        std::size_t outLeft = std::size_t(utf8.size()) - written;
        const std::size_t converted = flushing ? iconv(handle, nullptr, nullptr, &out, &outLeft)
                                               : iconv(handle, &in, &inLeft, &out, &outLeft);
        written = std::size_t(out - utf8.constData());
        if (converted != std::size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
        } else if (errno == E2BIG) {
            utf8.resize(2 * utf8.size());
        } else {
            return QString();
        }
    }
    return QString::fromUtf8(utf8.constData(), qsizetype(written));
}
