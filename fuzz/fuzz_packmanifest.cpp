// Fuzz target of the building-pack import: the input (after its first byte) is a pack's Main.ini, or with the
// first byte 'Z' the pack's own bytes; it is imported against a scratch data folder (its copies and edits applied),
// and nothing outside that folder may change.
#include "FuzzHarness.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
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

// <process folder>/downloads holds the pack (the working folder of the import), game/DATA the data folder
// with a file to edit and a link out of it, outside a file that no import may reach.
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
    s_Folders.m_Root = fs::canonical(FuzzProcessFolder("fuzz_packmanifest"));
    s_Folders.m_Packs = s_Folders.m_Root / "downloads";
    s_Folders.m_Data = s_Folders.m_Root / "game" / "DATA";
    fs::create_directories(s_Folders.m_Packs);
    fs::create_directories(s_Folders.m_Data / "Config");
    fs::create_directories(s_Folders.m_Root / "outside");
    std::ofstream(s_Folders.m_Root / "outside" / "x") << "keep";
    std::error_code ignored;
    fs::create_directory_symlink(s_Folders.m_Root / "outside", s_Folders.m_Data / "link", ignored);
    fs::current_path(s_Folders.m_Packs);
    return s_Folders;
}

// The data folder as every input finds it: the file to edit and the link out, nothing an earlier input wrote.
void ResetData(const Folders& folders)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folders.m_Data, ignored))
        if (entry.path().filename() != "link")
            fs::remove_all(entry.path(), ignored);
    fs::create_directories(folders.m_Data / "Config", ignored);
    std::ofstream(folders.m_Data / "Config" / "Lists.ini") << "[LARGEBUILDINGS]\nKeep0 = farm\n";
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
    const Folders& folders = MakeFolders();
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
