// qscProjectFiles: reads a project file's lines and finds each file relative to the current or the data folder.
#include "qscProjectFiles.h"

#include "pfDiskPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Turns a project file into a list of disk paths that open. Read checks the project, gets its data
// folder, then takes each line through slash conversion, a lookup relative to the current folder,
// a second one under the data folder, and a test by Opens. Slashes are converted first because the
// folder splitting looks only for '/'. The first listed file that fails ends the reading.
std::string WithSlashes(const char* name)
{
    std::string path(name != nullptr ? name : "");
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string FolderOf(const std::string& path)
{
    const size_t cut = path.find_last_of('/');
    // A file directly under the root keeps "/" as its folder, since an empty string stands for the
    // current folder.
    return cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
}

// Whether the file opens for reading and is a file (a folder opens too, but is no script); the reason when it
// does not.
bool Opens(const std::string& path, std::string& reason)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info;
    const bool isFile = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    std::fclose(file);
    if (!isFile)
        reason = "it is not a file";
    return isFile;
}

} // namespace

std::string qscProjectFiles::GetDataFolder(const char* project)
{
    const std::string folder = FolderOf(pfDiskPath(WithSlashes(project).c_str()));
    const size_t cut = folder.find_last_of('/');
    const std::string last = cut == std::string::npos ? folder : folder.substr(cut + 1);
    // The case of the folder name does not matter. A disk path "data/scripts/a.spj" gives "data",
    // "scripts/a.spj" gives "." and "/scripts/a.spj" gives "/".
    if (strcasecmp(last.c_str(), "scripts") == 0)
        return cut == std::string::npos ? std::string(".") : folder.substr(0, cut == 0 ? 1 : cut);
    return folder;
}

bool qscProjectFiles::Read(const char* project, qkVString& files, qkString& error)
{
    const std::string projectPath = pfDiskPath(WithSlashes(project).c_str());
    std::string reason;
    if (!Opens(projectPath, reason))
    {
        error.Sprintf("cannot read %s: %s", project, reason.c_str());
        return false;
    }
    const std::string dataFolder = GetDataFolder(project);
    std::ifstream in(projectPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        // The stream is binary, so the '\r' of a "\r\n" ending is still on the line; leading
        // blanks are kept as part of the name.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        const std::string name = WithSlashes(line.c_str());
        std::string path;
        // An absolute name is not tried again, nor is any name when the data folder is empty, as
        // that is the current folder already searched.
        if (!pfDiskPathExists(name.c_str(), &path) && name[0] != '/' && !dataFolder.empty())
            pfDiskPathExists((dataFolder + "/" + name).c_str(), &path);
        if (!Opens(path, reason))
        {
            error.Sprintf("%s names %s, which cannot be opened (%s): %s", project, line.c_str(), path.c_str(),
                          reason.c_str());
            return false;
        }
        files.emplace_back(path.c_str());
    }
    return true;
}
