// fvSituationFile: the safe save of a situation archive through a temporary file, and the load.
#include "fvSituationFile.h"

#include "pfFile.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"
#include "wdWorldInstanceBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut == 0 ? 1 : cut);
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

bool fvSaveSituationFile(wdWorldInstanceBase& world, const char* path)
{
    const std::string target = path != nullptr ? path : "";
    const std::string temporary = pfGetTempFileName(FolderOf(target).c_str(), "vhs");
    if (target.empty() || temporary.empty())
    {
        qkREPORT(wdMSG_ERROR, "[fvSaveSituationFile] no temporary file beside %s; the save is not written",
                 target.c_str());
        return false;
    }
    bool ok = false;
    {
        qkFileZipDir archive;
        if (archive.OpenZip(temporary.c_str(), "wb"))
        {
            ok = world.m_bSaveSituation(archive);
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
        qkREPORT(wdMSG_ERROR, "[fvSaveSituationFile] %s could not be saved; the previous save is kept", target.c_str());
    return ok;
}

bool fvLoadSituationFile(wdWorldInstanceBase& world, const char* path)
{
    qkFileZipDir archive;
    if (path == nullptr || !archive.OpenZip(path, "rb"))
    {
        world.Reset();
        qkREPORT(wdMSG_ERROR, "[fvLoadSituationFile] %s can not be opened; the world is reset",
                 path != nullptr ? path : "");
        return false;
    }
    return world.m_bLoadSituation(archive);
}
