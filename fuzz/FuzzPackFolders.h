// The scratch folders the building-pack fuzz targets import into: a host that answers OK to every question, the
// pack's working folder, a data folder with a link out of it, and the listing that shows what an import changed.
#pragma once

#include "FuzzHarness.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "qkUniString.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fuzzpack {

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

// <process folder>/downloads holds the pack (the working folder of the import), game/DATA the data folder with a
// link out of it, outside a file that no import may reach.
struct Folders
{
    fs::path m_Root;
    fs::path m_Packs;
    fs::path m_Data;
};

// Made once per process under the target's own process folder; the working folder becomes the packs' folder.
inline const Folders& MakeFolders(const char* target)
{
    static Folders s_Folders;
    if (!s_Folders.m_Root.empty())
        return s_Folders;
    s_Folders.m_Root = fs::canonical(FuzzProcessFolder(target));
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

// Removes everything an earlier input wrote to the data folder; the link out stays.
inline void ClearData(const Folders& folders)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folders.m_Data, ignored))
        if (entry.path().filename() != "link")
            fs::remove_all(entry.path(), ignored);
}

// Names and bytes of every file below the root but the pack itself and the data folder's (links not followed).
inline std::string TreeText(const fs::path& root, const fs::path& pack, const fs::path& data)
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

} // namespace fuzzpack
