// plCopyFilesOp: reading and checking the operation that copies files of the pack into a folder of the data folder.
#include "plCopyFilesOp.h"

#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkINI.h"

#include <sys/stat.h>

void plCopyFilesOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_Elements.clear();
    ini.GetStringList(section.c_str(), "Elements", m_Elements);
}

int32_t plCopyFilesOp::Check()
{
    // Every target is confined before any is looked at, so that a refused name ends the import unasked.
    int32_t result = ConfineTarget(nullptr, true, m_Target);
    qkString target;
    for (const qkString& element : m_Elements)
        if (result == plResult_Success)
            result = ConfineTarget(&element, false, target);
    if (result != plResult_Success)
        return result;
    // One question per operation: the first element whose target exists on the disk.
    for (const qkString& element : m_Elements)
    {
        ConfineTarget(&element, false, target);
        struct stat info;
        if (lstat(target.c_str(), &info) == 0)
        {
            SetCurrentFile(target);
            return plResult_FileAlreadyExists;
        }
    }
    return plResult_Success;
}

int32_t plCopyFilesOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plCopyFilesOp::Apply");
}
