// Fuzz target of a whole building pack: the input is the pack's bytes, imported against a scratch data folder
// that holds every list a pack may extend; its copies, edits and merge are applied, and nothing outside the data
// folder may change. An import that succeeds leaves a custom-graphics file that the game reads whole.
#include "CustomizeTemplateFile.h"
#include "FuzzHarness.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The window's part: OK to every question, so that the applies run too.
class FuzzHost : public plImportHost
{
public:
    qkUniString& GetCurrentFile() override { return m_CurrentFile; }
    int32_t ShowResult(int32_t) override { return plAnswer_Ok; }

private:
    qkUniString m_CurrentFile;
};

// <process folder>/downloads holds the pack (the working folder of the import), game/DATA the data folder with
// the lists and a link out of it, outside a file that no import may reach.
struct Folders
{
    fs::path m_Root;
    fs::path m_Packs;
    fs::path m_Data;
};

const Folders& MakeFolders()
{
    static Folders s_Folders;
    if (!s_Folders.m_Root.empty())
        return s_Folders;
    s_Folders.m_Root = fs::canonical(FuzzProcessFolder("fuzz_pack"));
    s_Folders.m_Packs = s_Folders.m_Root / "downloads";
    s_Folders.m_Data = s_Folders.m_Root / "game" / "DATA";
    fs::create_directories(s_Folders.m_Packs);
    fs::create_directories(s_Folders.m_Data);
    fs::create_directories(s_Folders.m_Root / "outside");
    std::ofstream(s_Folders.m_Root / "outside" / "x") << "keep";
    std::error_code ignored;
    fs::create_directory_symlink(s_Folders.m_Root / "outside", s_Folders.m_Data / "link", ignored);
    fs::current_path(s_Folders.m_Packs);
    return s_Folders;
}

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
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folders.m_Data, ignored))
        if (entry.path().filename() != "link")
            fs::remove_all(entry.path(), ignored);
    WriteText(folders.m_Data / "interface" / "tree_root.ini", "[ROOT]\nroot0 = Houses\n[Houses]\nprototype0 = hut\n");
    WriteText(folders.m_Data / "interface" / "ConstructionPanel.ini", "[HUTICON]\nFILENAME = hut.bmp\n");
    WriteText(folders.m_Data / "Config" / "_LargeBuildings.ini", "[LARGEBUILDINGS]\nKeep0 = farm\n");
    WriteText(folders.m_Data / "system" / "cultures.ini", "[SUITS]\nSampleBuildings = hut \n");
    WriteText(folders.m_Data / "customGraphicsTemplate.cg", std::string(4, '\0'));
}

// Names and bytes of every file below the root but the pack itself and the data folder's (links not followed).
std::string TreeText(const fs::path& root, const fs::path& pack, const fs::path& data)
{
    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        if (it->path() == pack)
            continue;
        if (it->path() == data)
        {
            it.disable_recursion_pending();
            continue;
        }
        std::string line = it->path().lexically_relative(root).string();
        if (it->is_regular_file() && !it->is_symlink())
        {
            std::ifstream file(it->path(), std::ios::binary);
            line += "=" + std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size == 0 || size > 256 * 1024)
        return 0;
    const Folders& folders = MakeFolders();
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
