// wdWorkFolder: emptying the situation work folder and adding its files to a situation archive.
#include "wdWorkFolder.h"

#include "pfFile.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Holds the program's single work folder and does its disk work with std::filesystem calls that
// report failures through an error code instead of throwing. A load goes through Bind, which
// empties the folder before it stores the archive, and ends with Unbind; AddAllFiles takes its
// archive as a parameter and does not use the bound one. The destructor empties the folder too, so
// Destroy also clears the disk.
wdWorkFolder* s_WorkFolder = nullptr;

const char* const s_FolderName = "__MLTempory";

} // namespace

wdWorkFolder::wdWorkFolder()
{
    // The separator is added only where it is missing: "/game" and "/game/" both give
    // "/game/__MLTempory". An empty current folder leaves a relative path, which Empty refuses.
    std::string folder = pfGetCurrentFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    folder += s_FolderName;
    m_Path.Assign(folder.c_str());
}

wdWorkFolder::wdWorkFolder(const qkString& absolutePath) : m_Path(absolutePath) {}

wdWorkFolder::~wdWorkFolder()
{
    Empty();
}

wdWorkFolder* wdWorkFolder::Get()
{
    return s_WorkFolder;
}

wdWorkFolder* wdWorkFolder::Create()
{
    if (s_WorkFolder == nullptr)
        s_WorkFolder = qkNEW(0, wdWorkFolder);
    return s_WorkFolder;
}

void wdWorkFolder::Destroy()
{
    if (s_WorkFolder != nullptr)
        qkDELETE(s_WorkFolder);
    s_WorkFolder = nullptr;
}

void wdWorkFolder::Bind(qkFileZipDir* archive)
{
    Empty();
    m_Archive = archive;
}

void wdWorkFolder::Unbind()
{
    m_Archive = nullptr;
}

uint32_t wdWorkFolder::Empty()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root(m_Path.c_str());
    // Only a real folder at the fixed path is emptied; a link standing there is not followed.
    if (m_Path.IsEmpty() || !root.is_absolute() || !fs::is_directory(fs::symlink_status(root, error)))
        return 0;
    // The walk only collects paths and the deletion comes after it, so no entry disappears under
    // the iterator. Subfolders stay, emptied of their files.
    std::vector<fs::path> files;
    fs::recursive_directory_iterator walk(root, fs::directory_options::none, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error))
    {
        const fs::file_status status = walk->symlink_status(error);
        if (error)
            break;
        if (!fs::is_directory(status))
            files.push_back(walk->path());
    }
    uint32_t deleted = 0;
    // A file that cannot be deleted is not counted and does not stop the others.
    for (const fs::path& file : files)
        if (fs::remove(file, error))
            ++deleted;
    return deleted;
}

uint32_t wdWorkFolder::AddAllFiles(qkFileZipDir& archive)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root(m_Path.c_str());
    if (m_Path.IsEmpty() || !fs::is_directory(fs::symlink_status(root, error)))
        return 0;
    std::vector<qkString> names;
    for (fs::directory_iterator entry(root, error); !error && entry != fs::directory_iterator(); entry.increment(error))
        if (fs::is_regular_file(entry->symlink_status(error)))
            names.push_back(qkString(entry->path().filename().c_str()));
    // Directory iteration has no defined order; sorting makes the order of adding depend on the
    // names alone.
    std::sort(names.begin(), names.end());
    uint32_t added = 0;
    for (const qkString& name : names)
    {
        const std::string path = (root / name.c_str()).string();
        qkStreamBin stream;
        if (!stream.Open(path.c_str()))
            continue;
        stream.Seek(0, qkSEEK_SET);
        stream.SetMode(qkSTREAM_MODE_READ);
        if (archive.AddFile(name.c_str(), stream, stream.GetLength(), false))
            ++added;
        stream.Close();
    }
    return added;
}
