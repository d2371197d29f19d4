// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// MO loader: the input is an MO file. It is read as the library reads a file,
// in place with each string checked when a lookup reaches it: once from the
// input's own bytes (so that any read past them is caught) and once from a
// file (read whole, as small files are), which must answer the same; and so
// again with zeros after it up to past 64 KiB, where the file is mapped and
// loading reads copies from it. Keys taken from its own key table are looked
// up (plural keys with their counts), raw and decoded; a decoded UTF-8 answer
// must be the raw one's text. Then the runtime loads it from a stream, a
// cut-down copy, which must not change any answer unless it replaced the
// catalog, and the same bytes again, which must answer the same. Expanding
// its system-dependent strings, the one part of loading whose work grows with
// the file, takes at most a fixed number of steps per byte of it, whatever
// the file holds.
#include "catalogs/messagecatalog_p.h"
#include "catalogs/messagecatalogruntime_p.h"
#include "catalogs/systemdependentstrings_p.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const char Domain[] = "fuzz";
const unsigned long Counts[] = {0, 1, 2, 3, 5, 11, 21, 101, 1000000, 4294967295ul, ~0ul};

MoFormat::Bytes fileOf(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const bool swapped = MoFormat::Bytes {bytes, size, false}.word(0) == MoFormat::MagicSwapped;
    return MoFormat::Bytes {bytes, size, swapped};
}

// With the hash table that loading would take; its steps counted.
void checkExpansionIsLinear(const uint8_t *data, size_t size)
{
    const MoFormat::Bytes file = fileOf(data, size);
    const std::uint32_t hashSize = file.word(MoFormat::HashSizeField);
    const std::uint32_t hashTable = file.word(MoFormat::HashTableField);
    if (hashSize <= 2 || !file.holds(hashTable, hashSize, 4))
        return;
    SystemDependentStrings sysdep;
    sysdep.expand(file, file.word(MoFormat::CountField), hashSize, hashTable);
    if (sysdep.work() > SystemDependentStrings::WorkPerByte * size)
        abort();
}

// Up to 64 key strings that lie inside the input, as the key table gives them.
std::vector<std::string> keysOf(const uint8_t *data, size_t size)
{
    std::vector<std::string> keys = {"", "no such key\x04with context"};
    const MoFormat::Bytes file = fileOf(data, size);
    const std::uint32_t count = file.word(MoFormat::CountField);
    const std::uint64_t table = file.word(MoFormat::KeyTableField);
    for (std::uint64_t i = 0; i < count && i < 64; ++i) {
        const std::uint64_t length = file.word(table + 8 * i);
        const std::uint64_t offset = file.word(table + 8 * i + 4);
        if (offset <= size && length <= size - offset)
            keys.emplace_back(reinterpret_cast<const char *>(data) + offset, length);
    }
    return keys;
}

// Every answer of the catalog for the keys, raw and decoded, as text.
std::vector<std::string> catalogAnswers(const MessageCatalog &catalog,
                                        const std::vector<std::string> &keys)
{
    std::vector<std::string> result;
    const bool utf8 = catalog.charset().kind() == CatalogCharset::Kind::Utf8;
    for (const std::string &key : keys) {
        const size_t nul = key.find('\0');
        const std::string singular = key.substr(0, nul);
        const char *raw = catalog.getTranslatedStrPtr(singular.c_str(), singular.size());
        const QString decoded = catalog.translation(singular.c_str(), singular.size());
        if (utf8 && raw && decoded != QString::fromUtf8(raw))
            abort();
        if (decoded != catalog.translation(singular.c_str(), singular.size()))
            abort();
        result.emplace_back(raw ? raw : "(none)");
        result.emplace_back(decoded.toStdString());
        if (nul == std::string::npos)
            continue;
        const std::string plural = key.substr(nul + 1);
        for (unsigned long n : Counts) {
            const char *form = catalog.pluralTranslatedStrPtr(singular.c_str(), singular.size(),
                                                              plural.c_str(), plural.size(), n);
            const QString text = catalog.pluralTranslation(singular.c_str(), singular.size(),
                                                           plural.c_str(), plural.size(), n);
            if (utf8 && form && text != QString::fromUtf8(form))
                abort();
            result.emplace_back(form ? form : "(none)");
        }
    }
    return result;
}

MessageCatalog::ReadStatus readInPlace(const uint8_t *data, size_t size,
                                       std::shared_ptr<const MessageCatalog> *catalog)
{
    const char *reason = nullptr;
    std::unique_ptr<CatalogBytes> bytes = CatalogBytes::fromBuffer(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &reason);
    return bytes ? MessageCatalog::read(std::move(bytes), catalog, &reason)
                 : MessageCatalog::ReadStatus::Failed;
}

MessageCatalog::ReadStatus readMapped(const uint8_t *data, size_t size,
                                      std::shared_ptr<const MessageCatalog> *catalog)
{
    const int fd = memfd_create("mo", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    CatalogFileIdentity identity;
    const char *reason = nullptr;
    const MessageCatalog::ReadStatus status
        = MessageCatalog::readFile(path.c_str(), catalog, &identity, &reason);
    close(fd);
    return status;
}

// Read in place and mapped, the two must agree; false unless loaded.
bool readBothWays(const uint8_t *data, size_t size, const std::vector<std::string> &keys,
                  std::shared_ptr<const MessageCatalog> *catalog)
{
    std::shared_ptr<const MessageCatalog> mapped;
    const MessageCatalog::ReadStatus status = readInPlace(data, size, catalog);
    if (readMapped(data, size, &mapped) != status)
        abort();
    if (status != MessageCatalog::ReadStatus::Loaded)
        return false;
    if (catalogAnswers(**catalog, keys) != catalogAnswers(*mapped, keys))
        abort();
    return true;
}

int load(const uint8_t *data, size_t size)
{
    FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!stream)
        return 0;
    const int status = loadMessageCatalogFile(Domain, stream);
    fclose(stream);
    return status;
}

// Every answer the runtime gives for the keys, copied out.
std::vector<std::string> runtimeAnswers(const std::vector<std::string> &keys)
{
    std::vector<std::string> result;
    for (const std::string &key : keys) {
        const char *singular = key.c_str();
        const char *translation = MoRuntime::dgettext(Domain, singular);
        if (!translation)
            abort();
        result.emplace_back(translation);
        const size_t nul = key.find('\0');
        if (nul == std::string::npos)
            continue;
        const char *plural = singular + nul + 1;
        for (unsigned long n : Counts) {
            const char *form = MoRuntime::dngettext(Domain, singular, plural, n);
            if (!form)
                abort();
            result.emplace_back(form);
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    checkExpansionIsLinear(data, size);
    const std::vector<std::string> keys = keysOf(data, size);
    std::vector<uint8_t> large(data, data + size);
    large.resize(size + 64 * 1024 + 1);
    std::shared_ptr<const MessageCatalog> catalog;
    readBothWays(large.data(), large.size(), keys, &catalog);
    if (!readBothWays(data, size, keys, &catalog))
        return 0;

    if (!load(data, size))
        abort();
    const std::vector<std::string> loaded = runtimeAnswers(keys);
    const auto before = MoRuntime::loadedMessageCatalog(Domain);
    const size_t shorter = size - 1 - (data[size - 1] % size);
    const int shorterStatus = load(data, shorter);
    if ((shorterStatus == 0 || MoRuntime::loadedMessageCatalog(Domain) == before)
        && runtimeAnswers(keys) != loaded)
        abort();
    if (!load(data, size) || runtimeAnswers(keys) != loaded)
        abort();
    closeLoadedMessageCatalog(Domain);
    return 0;
}
