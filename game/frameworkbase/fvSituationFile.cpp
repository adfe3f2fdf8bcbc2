// fvSituationFile: the safe save of a situation archive through a temporary file, and the load.
#include "fvSituationFile.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "pfFileLock.h"
#include "pfFind.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"
#include "wdWorkFolder.h"
#include "wdWorldInstanceBase.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut == 0 ? 1 : cut);
}

std::string NameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The temporary file of a save is "<save's name>.XXXXXX.tmp" beside it, the six characters letters and
// digits; this is the prefix before them. A name longer than 200 bytes gives only its first 200, so that the
// temporary name stays within the 255 bytes a file name may have.
std::string TemporaryPrefix(const std::string& path)
{
    static constexpr size_t MaxNameBytes = 200;
    return NameOf(path).substr(0, MaxNameBytes) + ".";
}

bool IsTemporaryOf(const std::string& entry, const std::string& prefix)
{
    static constexpr size_t UniqueLength = 6;
    static const std::string s_Ending = ".tmp";
    if (entry.size() != prefix.size() + UniqueLength + s_Ending.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(entry[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    for (size_t i = prefix.size(); i < prefix.size() + UniqueLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return entry.compare(prefix.size() + UniqueLength, s_Ending.size(), s_Ending) == 0;
}

// A save that was killed before it could remove its temporary file left it beside the save: the next save or
// load of the same file removes such leftovers, and nothing else of the folder. A save holds the lock of its
// temporary file while it writes, so the temporary file of a save still running in another process, whose
// lock cannot be taken, is left alone; a killed process holds no lock any more.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = TemporaryPrefix(path);
    std::vector<std::string> stale;
    pfFind find;
    for (bool found = find.First((folder + "/*.tmp").c_str()); found; found = find.Next())
        if (!find.IsFolder() && !find.IsLink() && IsTemporaryOf(find.GetName(), prefix))
            stale.push_back(folder + "/" + find.GetName());
    find.Close();
    for (const std::string& name : stale)
    {
        pfFileLock probe;
        if (!probe.TryLock(name.c_str()))
            continue;
        if (!pfDeleteFile(name.c_str()))
            qkREPORT(wdMSG_WARNING, "[fvSituationFile] the leftover temporary file %s could not be removed",
                     pfDisplayPath(name.c_str()).c_str());
    }
}

bool ReadWhole(const std::string& diskPath, std::vector<char>& data)
{
    std::FILE* file = std::fopen(diskPath.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

bool fvSaveSituationFile(wdWorldInstanceBase& world, const char* path, wdWorkFolder* workFiles)
{
    const std::string target = path != nullptr ? path : "";
    if (!target.empty())
        RemoveStaleTemporaries(target);
    const std::string temporary =
        target.empty() ? std::string() : pfGetTempFileName(FolderOf(target).c_str(), TemporaryPrefix(target).c_str());
    if (target.empty() || temporary.empty())
    {
        qkREPORT(wdMSG_ERROR, "[fvSaveSituationFile] no temporary file beside %s; the save is not written",
                 pfDisplayPath(target.c_str()).c_str());
        return false;
    }
    // The lock tells the saves and loads of other processes that this temporary file is still being written.
    pfFileLock inUse;
    inUse.TryLock(temporary.c_str());
    bool ok = false;
    {
        qkFileZipDir archive;
        if (archive.OpenZip(temporary.c_str(), "wb"))
        {
            ok = world.m_bSaveSituation(archive);
            if (ok && workFiles != nullptr)
                workFiles->AddAllFiles(archive);
            ok = archive.Close() && ok;
        }
    }
    std::vector<char> data;
    if (ok)
        ok = ReadWhole(temporary, data);
    if (ok)
        ok = pfReplaceFile(target.c_str(), data.data(), data.size()) == pfREPLACE_DONE;
    pfDeleteFile(temporary.c_str());
    if (!ok)
        qkREPORT(wdMSG_ERROR, "[fvSaveSituationFile] %s could not be saved; the previous save is kept",
                 pfDisplayPath(target.c_str()).c_str());
    return ok;
}

bool fvLoadSituationFile(wdWorldInstanceBase& world, const char* path)
{
    if (path != nullptr && path[0] != 0)
        RemoveStaleTemporaries(path);
    qkFileZipDir archive;
    if (path == nullptr || !archive.OpenZip(path, "rb"))
    {
        world.Reset();
        qkREPORT(wdMSG_ERROR, "[fvLoadSituationFile] %s can not be opened; the world is reset",
                 pfDisplayPath(path).c_str());
        return false;
    }
    if (world.m_bLoadSituation(archive))
        return true;
    // A cut or damaged archive leaves nothing half-read behind.
    world.Reset();
    qkREPORT(wdMSG_ERROR, "[fvLoadSituationFile] %s can not be read; the world is reset", pfDisplayPath(path).c_str());
    return false;
}
