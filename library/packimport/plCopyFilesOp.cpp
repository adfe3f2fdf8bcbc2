// plCopyFilesOp: reading and checking the operation that copies files of the pack into a folder of the data folder.
#include "plCopyFilesOp.h"

#include "plFiles.h"
#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkFileZipDirTable.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstring>

namespace {

// A pack's element is a plain relative name: one sub-folder at most and a bounded length (what the name may
// not hold at all, the confinement refuses).
bool IsPlainElement(const qkString& element)
{
    const char* text = element.c_str();
    const size_t length = std::strlen(text);
    if (length == 0 || length > plCopyFilesOp::s_MaxElementLength)
        return false;
    uint32_t separators = 0;
    for (size_t at = 0; at < length; ++at)
        if (text[at] == '\\' || text[at] == '/')
            ++separators;
    return separators <= 1;
}

} // namespace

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
    {
        if (result != plResult_Success)
            break;
        result = ConfineTarget(&element, false, target);
        if (result == plResult_Success && !IsPlainElement(element))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plCopyFilesOp: [%s] the element <%s> is no plain relative name",
                     m_Section.c_str(), element.c_str());
            SetCurrentFile(target);
            result = plResult_CorruptedPack;
        }
    }
    if (result != plResult_Success)
        return result;
    // One question per operation: the first element whose target exists on the disk.
    for (const qkString& element : m_Elements)
    {
        ConfineTarget(&element, false, target);
        if (FileExists(target))
        {
            SetCurrentFile(target);
            return plResult_FileAlreadyExists;
        }
    }
    return plResult_Success;
}

int32_t plCopyFilesOp::Apply(const qkString& packFolder)
{
    // Every target is confined again: a write never trusts what the check saw.
    int32_t result = ConfineTarget(nullptr, true, m_Target);
    if (result != plResult_Success)
        return result;
    qkString folder = m_Target;
    folder.Append("/");
    CreateDirectories(folder);

    const qkFileZipDirTable* table = qkGetZipDirTable();
    qkString target;
    for (const qkString& element : m_Elements)
    {
        qkString source = packFolder;
        source.Append(element);
        qkNormalizeFull(source);
        const qkFileZipDirTable::Entry* entry = table != nullptr ? table->Find(source) : nullptr;
        if (entry == nullptr || entry->m_Info.m_UncompressedSize > s_MaxElementBytes)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plCopyFilesOp: [%s] the pack has no element <%s> of at most %u bytes",
                     m_Section.c_str(), element.c_str(), s_MaxElementBytes);
            return plResult_CorruptedPack;
        }
        qkStreamBin stream;
        if (!table->ExtractTo(source, stream, true))
            return plResult_CorruptedPack;
        stream.Seek(0, qkSEEK_SET);
        result = ConfineTarget(&element, false, target);
        if (result != plResult_Success || !IsPlainElement(element))
            return plResult_CorruptedPack;
        if (!SaveStreamToFile(target, stream))
        {
            SetCurrentFile(target);
            return plResult_CantWriteFile;
        }
    }
    return plResult_Success;
}
