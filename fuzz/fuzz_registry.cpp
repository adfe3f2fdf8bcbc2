// Fuzz target of the user's settings file: the input is the file; the registry reads a value from it, writes
// a value (a name and bytes cut from the input) under a key of its own, and must then give back that value
// exactly and every value it read before unchanged, whatever the rest of the file held.
#include "FuzzHarness.h"
#include "pfRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

// The file the registry reads, in the folder of the process, named by the registry's setting once.
const std::string& SettingsFile()
{
    static const std::string s_Path = [] {
        const std::string path = FuzzProcessFolder("fuzz_registry") + "/registry.ini";
        setenv(pfREGISTRY_SETTING, path.c_str(), 1);
        return path;
    }();
    return s_Path;
}

// The value under the key and name, or false when there is none.
bool Query(const pfRegKey& key, const char* name, uint32_t& type, std::string& value)
{
    uint32_t size = 0;
    if (pfRegQueryUSValue(key, name, &type, nullptr, &size, false, nullptr, 0) != pfREG_OK)
        return false;
    value.assign(size, '\0');
    uint32_t room = size;
    FUZZ_REQUIRE(pfRegQueryUSValue(key, name, &type, value.data(), &room, false, nullptr, 0) == pfREG_OK);
    FUZZ_REQUIRE(room == size);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string& path = SettingsFile();
    if (!FuzzWriteFile(path, data, size))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A value the file itself may hold: the key and name of its first section and line, when it has them.
    const size_t open = text.find('[');
    const size_t close = open == std::string::npos ? std::string::npos : text.find(']', open);
    const std::string firstKey = close == std::string::npos ? "Fuzz" : text.substr(open + 1, close - open - 1);
    const size_t line = close == std::string::npos ? std::string::npos : text.find('\n', close);
    const size_t equal = line == std::string::npos ? std::string::npos : text.find('=', line);
    const std::string firstName = equal == std::string::npos ? "" : text.substr(line + 1, equal - line - 1);
    const pfRegKey stored(firstKey.c_str());
    uint32_t storedType = 0;
    std::string storedValue;
    const bool hadStored = Query(stored, firstName.c_str(), storedType, storedValue);

    // The new value: a name of the input's first bytes (up to a zero byte) and bytes of the rest.
    const size_t cut = size / 3;
    const std::string name = text.substr(0, cut).c_str();
    const std::string value = text.substr(cut);
    const pfRegKey own("Software\\Varnholm\\Fuzz");
    const uint32_t type = size > 0 ? uint32_t(data[size - 1]) : uint32_t(pfREG_SZ);
    if (pfRegWriteUSValue(own, name.c_str(), type, value.data(), uint32_t(value.size()), pfSHREGSET_FORCE_HKCU) !=
        pfREG_OK)
        return 0;
    uint32_t readType = 0;
    std::string read;
    FUZZ_REQUIRE(Query(own, name.c_str(), readType, read));
    FUZZ_REQUIRE(readType == type && read == value);

    // The value read before the write is still there, unless the write replaced it (keys and names are
    // compared without regard to case).
    const bool replaced = strcasecmp(stored.GetPath().c_str(), own.GetPath().c_str()) == 0 &&
                          strcasecmp(firstName.c_str(), name.c_str()) == 0;
    if (hadStored && !replaced)
    {
        uint32_t againType = 0;
        std::string again;
        FUZZ_REQUIRE(Query(stored, firstName.c_str(), againType, again));
        FUZZ_REQUIRE(againType == storedType && again == storedValue);
    }
    return 0;
}
