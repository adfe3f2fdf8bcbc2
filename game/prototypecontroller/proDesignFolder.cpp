// proDesignFolder: reading one folder of INI design files into a prototype manager.
#include "proDesignFolder.h"

#include "proPrototype.h"
#include "proPrototypeList.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkVString.h"

namespace {

bool IsSkipped(const proDesignFolder& folder, const qkString& fileName)
{
    if (folder.m_Skipped == nullptr)
        return false;
    for (const char* const* name = folder.m_Skipped; *name != nullptr; ++name)
        if (fileName.IsEqual(*name))
            return true;
    return false;
}

} // namespace

bool proLoadDesignFolder(const proDesignFolder& folder, proPrototypeList& list)
{
    qkVString paths;
    qkListFiles(paths, qkString(folder.m_Folder), qkString("*.ini"), folder.m_Recursive, folder.m_Sorted, false);
    // Only an empty listing gives false; a folder whose files are all skipped, unreadable or
    // refused still gives true.
    if (paths.empty())
        return false;
    for (const qkString& path : paths)
    {
        qkString fileName;
        qkGetFileName(fileName, path);
        if (IsSkipped(folder, fileName) || qkIsDirectoryPath(path))
            continue;
        qkINI ini;
        // An unreadable file is passed over without a report, even when the folder keeps refused
        // designs, since no prototype exists for it yet.
        if (!ini.Load(path, false, true))
            continue;
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        qkString title;
        qkGetFileTitle(title, path);
        title.MakeLower();
        // The name is set before LoadIni runs, so the report of a refused design can print it.
        prototype->SetName(title);
        prototype->m_DesignFile = path;
        // LoadIni stands first in the condition, so the design is read even where m_KeepRefused
        // already decides that it is kept.
        if (prototype->LoadIni(ini) || folder.m_KeepRefused)
            list.AddPrototype(prototype);
        else
        {
            qkREPORT(qkERR_FAILED, "I Can't load the prototype %s", prototype->m_Name.c_str());
            qkDELETE(prototype);
        }
    }
    return true;
}
