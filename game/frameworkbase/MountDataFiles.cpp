// MountDataFiles: mounting the data archives and reading or building the virtual file table.
#include "MountDataFiles.h"

#include "cVirtualTable.h"
#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkFileZipDirTable.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "wdWorkFolder.h"

namespace {

const char* const s_DataFolder = "../DATA";
const char* const s_ShaderArchive = "DATA\\SHADER.PAK";
const char* const s_CacheFile = "virtual.vit";

} // namespace

bool MountDataFiles(bool rebuild)
{
    // A table that already exists is reused, so archives mounted earlier stay in it.
    qkFileZipDirTable* archives = qkGetZipDirTable();
    if (archives == nullptr)
        archives = qkGlobals::AddSingleton(qkNEW(0, qkFileZipDirTable));
    if (archives == nullptr)
        return false;

    qkVString list;
    qkListFiles(list, qkString(s_DataFolder), qkString("*.pak"), false, true, false);
    // Added after the listing so that it is mounted last, behind the sorted archives.
    if (qkPathExists(qkString(s_ShaderArchive), true))
        list.push_back(qkString(s_ShaderArchive));
    for (const qkString& path : list)
    {
        // Archives mounted before the failing one stay mounted; the return only skips the
        // remaining ones and the tables below.
        if (!archives->AddArchive(path.c_str()))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Archive <%s> is corrupt.\nPlease reinstall the game.",
                     pfDisplayPath(path.c_str()).c_str());
            return false;
        }
    }

    cVirtualTable* table = cVirtualTable::Create();
    wdWorkFolder::Create();
    if (table == nullptr)
        return false;
    const qkString folder(s_DataFolder);
    const qkString cache(s_CacheFile);
    // Set on both paths, so the table knows its folder and cache file even when it is read from
    // the cache.
    table->SetRebuildSource(folder, cache);
    if (!rebuild && qkFileExists(cache, false))
    {
        table->SetRebuilt(false);
        table->Load(cache);
    }
    else
    {
        // Emptied first so that entries from an earlier fill do not mix with the scan. Saving
        // comes last, when the table is complete, and the next start without rebuild can read it.
        table->Clear();
        table->AddFolder(folder);
        table->SetRebuilt(true);
        table->Save(cache);
    }
    return true;
}
