// Fuzz target of the virtual file table's cache (virtual.vit): reads the input into a table that already maps
// a file; a refused cache leaves the table as it was, an accepted one writes back entries that read again into
// the same entries, and every lookup answers what the table holds.
#include "FuzzHarness.h"
#include "cVirtualTable.h"
#include "qkStreamBin.h"
#include "qkString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of a table's written form (header, count, then key and value strings), sorted, since the table
// writes them in the order of its buckets.
bool WrittenEntries(cVirtualTable& table, Entries& out)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (!table.Serialize(stream))
        return false;
    const uint8_t* bytes = stream.GetBuffer();
    const uint32_t length = stream.GetLength();
    uint32_t at = 8;
    auto next = [&](uint32_t& value) {
        if (at + 4 > length)
            return false;
        std::memcpy(&value, bytes + at, 4);
        at += 4;
        return true;
    };
    auto text = [&](std::string& value) {
        uint32_t count = 0;
        if (!next(count) || count == 0 || count > length - at)
            return false;
        value.assign(reinterpret_cast<const char*>(bytes + at), count - 1);
        at += count;
        return true;
    };
    uint32_t count = 0;
    FUZZ_REQUIRE(next(count) && count == table.GetCount());
    out.resize(count);
    for (auto& [key, value] : out)
        FUZZ_REQUIRE(text(key) && text(value));
    FUZZ_REQUIRE(at == length);
    std::sort(out.begin(), out.end());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 20))
        return 0;
    cVirtualTable table;
    // A rescan of the data folder would read the disk: the table counts as filled in this run.
    table.SetRebuilt(true);
    qkString held;
    FUZZ_REQUIRE(cVirtualTable::NormalizeName(held, qkString("Held.ini")));
    {
        qkStreamBin seed;
        seed.SetMode(qkSTREAM_MODE_WRITE);
        uint32_t header[3] = {uint32_t('V') | uint32_t('T') << 8 | uint32_t('B') << 16 | uint32_t('L') << 24, 100, 1};
        seed.Write(header, 4, 3);
        qkString path("data\\held.ini");
        held.Serialize(seed);
        path.Serialize(seed);
        seed.Seek(0, qkSEEK_SET);
        seed.SetMode(qkSTREAM_MODE_READ);
        FUZZ_REQUIRE(table.Serialize(seed) && table.GetCount() == 1);
    }
    Entries before;
    FUZZ_REQUIRE(WrittenEntries(table, before));
    if (!table.Serialize(input))
    {
        Entries after;
        FUZZ_REQUIRE(WrittenEntries(table, after) && after == before);
        return 0;
    }
    Entries read;
    FUZZ_REQUIRE(WrittenEntries(table, read));
    FUZZ_REQUIRE(read.size() >= 1 && table.GetBucketCount() > 0);

    // What the table writes reads again into the same entries.
    qkStreamBin copy;
    copy.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(table.Serialize(copy));
    copy.Seek(0, qkSEEK_SET);
    copy.SetMode(qkSTREAM_MODE_READ);
    cVirtualTable again;
    again.SetRebuilt(true);
    FUZZ_REQUIRE(again.Serialize(copy) && copy.Tell() == copy.GetLength());
    Entries reread;
    FUZZ_REQUIRE(WrittenEntries(again, reread) && reread == read);

    // A key in lookup form is found with its value; a name found is a key of the table.
    for (const auto& [key, value] : read)
    {
        const qkString* found = table.Find(key.c_str());
        qkString normal;
        if (cVirtualTable::NormalizeName(normal, qkString(key.c_str())) && std::string(normal.c_str()) == key &&
            key.find('\0') == std::string::npos)
        {
            FUZZ_REQUIRE(found != nullptr && std::string(found->c_str()) == value);
        }
        if (found != nullptr)
            FUZZ_REQUIRE(again.Find(key.c_str()) != nullptr);
    }
    return 0;
}
