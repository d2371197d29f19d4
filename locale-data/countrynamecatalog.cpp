// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamecatalog_p.h"

#include "moformat_p.h"
#include "regularfile_p.h"

#include <zcatalog.h>

#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include <unistd.h>

namespace {

constexpr char Domain[] = "iso_3166-1";
// A catalog of names is some 20 KiB; a larger file goes through ZCatalog.
constexpr off_t ReadLimit = 16 << 20;

// The order of the format's sorted keys (and of ZCatalog's search in
// them): bytes compared unsigned, a prefix before the longer key.
bool keyBefore(QByteArrayView a, QByteArrayView b)
{
    const std::size_t common = std::size_t(std::min(a.size(), b.size()));
    const int order = common ? std::memcmp(a.data(), b.data(), common) : 0;
    return order < 0 || (order == 0 && a.size() < b.size());
}

// String `i` of a table that holds it: inside the file and NUL-terminated.
bool stringAt(const MoFormat::Bytes &file, quint32 table, quint32 i, QByteArrayView *string)
{
    const quint64 descriptor = table + 8ull * i;
    Q_ASSERT(file.holds(descriptor, 2, 4));
    const quint32 length = file.word(descriptor);
    const quint32 offset = file.word(descriptor + 4);
    if (!file.holds(offset, quint64(length) + 1, 1) || file.data[offset + length] != '\0')
        return false;
    *string = QByteArrayView(file.data + offset, length);
    return true;
}

// A translation is read up to its first NUL, as a C string; for a plural
// entry that is its first form.
QByteArrayView firstForm(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// Whether ZCatalog takes the translations as UTF-8 as they stand: the
// header's first "charset=" says "UTF-8", as msgfmt writes it, or there is
// none. Other spellings and character sets are left to ZCatalog.
bool declaresUtf8(QByteArrayView header)
{
    header = firstForm(header);
    constexpr QByteArrayView Field("charset=");
    const qsizetype at = header.indexOf(Field);
    if (at < 0)
        return true;
    const QByteArrayView rest = header.sliced(at + Field.size());
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\n')
        ++end;
    return rest.first(end) == QByteArrayView("UTF-8");
}

// As QString::fromUtf8() decodes (a stateless decoder: no BOM kept, a
// sequence cut at the end replaced), straight into the names.
void appendUtf8(CountryNames &names, CountryKey key, QByteArrayView text, QStringDecoder &decoder)
{
    QChar *out = names.beginName(key, decoder.requiredSpace(text.size()));
    names.endName(decoder.appendToBuffer(out, text));
}

QByteArray readAll(int fd, off_t size)
{
    if (size <= 0 || size > ReadLimit)
        return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

CountryNameCatalog::CountryNameCatalog(const QList<EnglishName> &english)
    : m_english(english)
{
    m_byKey.resize(m_english.size());
    std::iota(m_byKey.begin(), m_byKey.end(), 0);
    std::stable_sort(m_byKey.begin(), m_byKey.end(), [this](qsizetype a, qsizetype b) {
        return keyBefore(m_english.at(a).text, m_english.at(b).text);
    });
}

CountryNames CountryNameCatalog::englishNames() const
{
    CountryNames names;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (const EnglishName &english : m_english)
        appendUtf8(names, english.key, english.text, decoder);
    return names;
}

CountryNames CountryNameCatalog::read(const QString &language, const QString &path,
                                      CatalogFileIdentity *identity) const
{
    *identity = {};
    if (path.isEmpty())
        return {};
    const RegularFile::Opened opened = RegularFile::open(path, RegularFile::Links::Follow);
    if (opened.fd < 0) {
        // A location in the package store, or a file only ZCatalog may read.
        *identity = CatalogFileIdentity::of(QFile::encodeName(path).constData());
        return translateEach(language);
    }
    *identity = CatalogFileIdentity::of(opened.info);
    const QByteArray bytes = readAll(opened.fd, opened.info.st_size);
    ::close(opened.fd);
    CountryNames names;
    if (readSorted(bytes, &names))
        return names;
    return translateEach(language);
}

bool CountryNameCatalog::readSorted(const QByteArray &bytes, CountryNames *names) const
{
    using namespace MoFormat;
    Bytes file = {bytes.constData(), quint64(bytes.size()), false};
    if (!file.holds(0, 1, HeaderSize))
        return false;
    const quint32 magic = file.word(0);
    if (magic != Magic && magic != MagicSwapped)
        return false;
    file.swapped = magic == MagicSwapped;
    // A later revision may add system-dependent strings.
    if (file.word(RevisionField) != 0)
        return false;
    const quint32 count = file.word(CountField);
    const quint32 keyTable = file.word(KeyTableField);
    const quint32 translationTable = file.word(TranslationTableField);
    if (count == 0 || !file.holds(keyTable, count, 8) || !file.holds(translationTable, count, 8))
        return false;
    // Not initialised by the array itself.
    QVarLengthArray<QByteArrayView, 256> translations(m_english.size());
    std::fill(translations.begin(), translations.end(), QByteArrayView());
    if (!findTranslations(file, count, keyTable, translationTable, translations.data()))
        return false;

    qsizetype units = 0;
    for (const QByteArrayView translation : translations)
        units += translation.size();
    *names = CountryNames();
    names->reserve(m_english.size(), units);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (qsizetype i = 0; i < m_english.size(); ++i)
        appendUtf8(*names, m_english.at(i).key, translations[i], decoder);
    return true;
}

// Every string must lie inside the file and the keys must be in order, so
// that one walk finds what ZCatalog's search finds: the entry of an English
// name is the first key not before it, and it is the name's when it is the
// name itself or its plural entry ("name\0plural"). The keys and the English
// names sorted the same way are walked side by side.
bool CountryNameCatalog::findTranslations(const MoFormat::Bytes &file, quint32 count,
                                          quint32 keyTable, quint32 translationTable,
                                          QByteArrayView *translations) const
{
    QByteArrayView previous;
    qsizetype next = 0; // in m_byKey: the first name whose entry is not found yet
    for (quint32 i = 0; i < count; ++i) {
        QByteArrayView key;
        QByteArrayView translation;
        if (!stringAt(file, keyTable, i, &key) || !stringAt(file, translationTable, i, &translation)
            || (i > 0 && !keyBefore(previous, key)))
            return false;
        // The header is the empty key, first.
        if (i == 0 && key.isEmpty() && !declaresUtf8(translation))
            return false;
        previous = key;
        // The names after the previous key and not after this one.
        for (; next < m_byKey.size(); ++next) {
            const QByteArrayView name = m_english.at(m_byKey.at(next)).text;
            if (keyBefore(key, name))
                break;
            const bool exact = key == name;
            const bool plural = !exact && key.size() > name.size() && key.startsWith(name)
                && key[name.size()] == '\0';
            if (exact || plural)
                translations[m_byKey.at(next)] = firstForm(translation);
        }
    }
    return true;
}

CountryNames CountryNameCatalog::translateEach(const QString &language) const
{
    CountryNames names;
    const ZCatalog catalog(Domain, language);
    for (const EnglishName &english : m_english) {
        const QString translated
            = catalog.translate(QByteArray::fromRawData(english.text.data(), english.text.size()));
        names.append(english.key, translated);
    }
    return names;
}
