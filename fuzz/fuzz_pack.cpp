// Fuzz target of a whole building pack: the input is the pack's bytes, imported against a scratch data folder
// that holds every list a pack may extend; its copies, edits and merge are applied, and nothing outside the data
// folder may change. An import that succeeds leaves a custom-graphics file that the game reads whole.
#include "CustomizeTemplateFile.h"
#include "FuzzPackFolders.h"
#include "plImporter.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using namespace fuzzpack;

void WriteText(const fs::path& path, const std::string& text)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The data folder as every input finds it: the lists the sample pack extends, an empty custom-graphics file and
// the link out; nothing an earlier input wrote.
void ResetData(const Folders& folders)
{
    ClearData(folders);
    WriteText(folders.m_Data / "interface" / "tree_root.ini", "[ROOT]\nroot0 = Houses\n[Houses]\nprototype0 = hut\n");
    WriteText(folders.m_Data / "interface" / "ConstructionPanel.ini", "[HUTICON]\nFILENAME = hut.bmp\n");
    WriteText(folders.m_Data / "Config" / "_LargeBuildings.ini", "[LARGEBUILDINGS]\nKeep0 = farm\n");
    WriteText(folders.m_Data / "system" / "cultures.ini", "[SUITS]\nSampleBuildings = hut \n");
    WriteText(folders.m_Data / "customGraphicsTemplate.cg", std::string(4, '\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size == 0 || size > 256 * 1024)
        return 0;
    const Folders& folders = MakeFolders("fuzz_pack");
    const fs::path pack = folders.m_Packs / "fuzz.pkb";
    if (!FuzzWriteFile(pack.string(), data, size))
        return 0;

    ResetData(folders);
    const std::string before = TreeText(folders.m_Root, pack, folders.m_Data);
    int32_t result = plResult_Failed;
    FuzzHost host;
    {
        plImporter importer(host);
        importer.SetDataFolder(folders.m_Data.c_str());
        result = importer.Import(qkToWideString(qkString("fuzz.pkb")));
        FUZZ_REQUIRE(result >= plResult_Success && result <= plResult_Failed);
    }
    // Whatever the pack wrote lies in the data folder: everything outside it stays as it was.
    FUZZ_REQUIRE(TreeText(folders.m_Root, pack, folders.m_Data) == before);
    FUZZ_REQUIRE(fs::is_symlink(folders.m_Data / "link"));
    // The merge writes a whole file or none: the custom-graphics file always reads whole.
    std::ifstream file(folders.m_Data / "customGraphicsTemplate.cg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    CustomizeTemplateFile::Templates templates(100);
    FUZZ_REQUIRE(CustomizeTemplateFile::Read(stream, templates));
    return 0;
}
