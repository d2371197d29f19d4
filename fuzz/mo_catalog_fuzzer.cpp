// MO loader: the input is an MO file, read through a memory stream. Keys
// taken from its own key table are looked up (plural keys with their counts),
// then two more loads run over the loaded catalog: a cut-down copy, which
// must not change any answer unless it replaced the catalog, and the same
// bytes again, which must give the same answers.
#include "catalogs/messagecatalogruntime_p.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char Domain[] = "fuzz";
const unsigned long Counts[] = {0, 1, 2, 3, 5, 11, 21, 101, 1000000, 4294967295ul, ~0ul};

std::uint32_t wordAt(const uint8_t *data, size_t size, std::uint64_t offset, bool swapped)
{
    if (offset > size || size - offset < 4)
        return 0;
    std::uint32_t word;
    std::memcpy(&word, data + offset, 4);
    return swapped ? __builtin_bswap32(word) : word;
}

// Up to 64 key strings that lie inside the input, as the key table gives them.
std::vector<std::string> keysOf(const uint8_t *data, size_t size)
{
    std::vector<std::string> keys = {"", "no such key\x04with context"};
    const bool swapped = wordAt(data, size, 0, false) == 0xde120495;
    const std::uint32_t count = wordAt(data, size, 8, swapped);
    const std::uint64_t table = wordAt(data, size, 12, swapped);
    for (std::uint64_t i = 0; i < count && i < 64; ++i) {
        const std::uint64_t length = wordAt(data, size, table + 8 * i, swapped);
        const std::uint64_t offset = wordAt(data, size, table + 8 * i + 4, swapped);
        if (offset <= size && length <= size - offset)
            keys.emplace_back(reinterpret_cast<const char *>(data) + offset, length);
    }
    return keys;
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
std::vector<std::string> answers(const std::vector<std::string> &keys)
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
    const std::vector<std::string> keys = keysOf(data, size);
    if (!load(data, size))
        return 0;
    const std::vector<std::string> loaded = answers(keys);

    const auto before = MoRuntime::loadedMessageCatalog(Domain);
    const size_t shorter = size - 1 - (data[size - 1] % size);
    const int status = load(data, shorter);
    if ((status == 0 || MoRuntime::loadedMessageCatalog(Domain) == before)
        && answers(keys) != loaded)
        abort();

    if (!load(data, size) || answers(keys) != loaded)
        abort();
    closeLoadedMessageCatalog(Domain);
    return 0;
}
