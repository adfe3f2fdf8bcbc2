// plImportOperation: the base of the import operations: reading Path, the confinement and the target check.
#include "plImportOperation.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkUniString.h"

#include <sys/stat.h>

void plImportOperation::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    m_Kind = kind;
    m_Section = section;
    m_Path = ReadText(ini, section, "Path", "");
}

int32_t plImportOperation::Check()
{
    return plResult_Success;
}

int32_t plImportOperation::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return plResult_Success;
}

int32_t plImportOperation::CheckTarget()
{
    const int32_t confined = ConfineTarget(nullptr, false, m_Target);
    if (confined != plResult_Success)
        return confined;
    // The target is looked at on the disk alone: the pack's table never stands in for a data file.
    struct stat info;
    if (stat(m_Target.c_str(), &info) != 0)
    {
        SetCurrentFile(m_Target);
        return plResult_NecessaryFileNotFound;
    }
    if (!pfIsWritable(m_Target.c_str()))
    {
        SetCurrentFile(m_Target);
        return plResult_ReadOnlyFile;
    }
    return plResult_Success;
}

int32_t plImportOperation::ConfineTarget(const qkString* element, bool allowEmpty, qkString& out)
{
    const qkString dataFolder = m_Context != nullptr ? m_Context->m_DataFolder : qkString();
    if (dataFolder.IsEmpty() || !plTargetPath::Confine(dataFolder, m_Path, element, allowEmpty, out))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plImportOperation: [%s] the target <%s> lies outside the data folder",
                 m_Section.c_str(), out.c_str());
        SetCurrentFile(out);
        return plResult_CorruptedPack;
    }
    return plResult_Success;
}

void plImportOperation::SetCurrentFile(const qkString& path)
{
    if (m_Context != nullptr && m_Context->m_Host != nullptr)
        qkToWide(path, m_Context->m_Host->GetCurrentFile());
}

qkString plImportOperation::ReadText(qkINI& ini, const qkString& section, const char* key, const char* defaultText)
{
    ini.GetValue(section.c_str(), key, defaultText);
    return ini.GetCurrentValue();
}

int32_t plImportOperation::NotYetApplied(const char* operation)
{
    qkREPORT(qkERR_FAILED, "%s: [%s] this kind of operation cannot be applied yet; nothing written", operation,
             m_Section.c_str());
    return plResult_Failed;
}
