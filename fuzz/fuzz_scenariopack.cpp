// Fuzz target of the scenario pack's extraction: any bytes as a map archive, its entries extracted into a work
// folder of a fresh temporary folder. Nothing may be written outside the work folder, and the work folder holds
// only plain files, each of them listed once.
#include "genModuleScenario.h"
#include "pfDeleteTree.h"
#include "qkString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "fuzz_scenariopack_XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    const fs::path root = pattern;
    const fs::path archive = root / "map.vhs";
    const fs::path work = root / "work";
    {
        std::ofstream file(archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Check(fs::create_directory(work, error));
    std::vector<std::string> names;
    genModuleScenario::ExtractMap(qkString(archive.string().c_str()), work.string().c_str(), false, names);
    // The temporary folder holds the archive and the work folder, nothing else.
    size_t top = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error))
    {
        Check(entry.path() == archive || entry.path() == work);
        ++top;
    }
    Check(top == 2);
    // The work folder: plain files only, each a listed name; every name listed once.
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(work, error))
    {
        Check(entry.is_regular_file(error) && !entry.is_symlink(error));
        Check(std::count(names.begin(), names.end(), entry.path().filename().string()) == 1);
        ++files;
    }
    Check(files == names.size());
    pfDeleteTree(root.string().c_str());
    return 0;
}
