// Fuzz target of the building-pack import: the input (after its first byte) is a pack's Main.ini, or with the
// first byte 'Z' the pack's own bytes; it is imported against a scratch data folder (its copies and edits applied),
// and nothing outside that folder may change.
#include "FuzzPackFolders.h"
#include "plImporter.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using namespace fuzzpack;

// The data folder as every input finds it: the file to edit and the link out, nothing an earlier input wrote.
void ResetData(const Folders& folders)
{
    ClearData(folders);
    std::error_code ignored;
    fs::create_directories(folders.m_Data / "Config", ignored);
    std::ofstream(folders.m_Data / "Config" / "Lists.ini") << "[LARGEBUILDINGS]\nKeep0 = farm\n";
}

bool WritePack(const fs::path& path, const uint8_t* data, size_t size)
{
    qkFileZipDir zip(path.c_str(), "wb");
    qkDateTime time;
    qkStreamBin mainIni;
    mainIni.CreateCopy(data, static_cast<uint32_t>(size));
    if (!zip.AddFile("main.ini", mainIni, size, time, false))
        return false;
    const char note[] = "pack file";
    qkStreamBin file;
    file.CreateCopy(note, sizeof note - 1);
    zip.AddFile("f.txt", file, sizeof note - 1, time, false);
    return zip.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size == 0 || size > 256 * 1024)
        return 0;
    const Folders& folders = MakeFolders("fuzz_packmanifest");
    const fs::path pack = folders.m_Packs / "fuzz.pkb";
    if (data[0] == 'Z')
    {
        if (!FuzzWriteFile(pack.string(), data + 1, size - 1))
            return 0;
    }
    else if (!WritePack(pack, data + 1, size - 1))
        return 0;

    ResetData(folders);
    const std::string before = TreeText(folders.m_Root, pack, folders.m_Data);
    FuzzHost host;
    {
        plImporter importer(host);
        importer.SetDataFolder(folders.m_Data.c_str());
        const int32_t result = importer.Import(qkToWideString(qkString("fuzz.pkb")));
        FUZZ_REQUIRE(result >= plResult_Success && result <= plResult_Failed);
    }
    // Whatever the pack wrote lies in the data folder: everything outside it stays as it was.
    FUZZ_REQUIRE(TreeText(folders.m_Root, pack, folders.m_Data) == before);
    FUZZ_REQUIRE(fs::is_symlink(folders.m_Data / "link"));
    return 0;
}
