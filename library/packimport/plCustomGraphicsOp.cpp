// plCustomGraphicsOp: reading and checking the operation that merges customization records of the pack into the
// custom-graphics file.
#include "plCustomGraphicsOp.h"

#include "plFiles.h"
#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkFileZipDirTable.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

// Merges record files of the pack into an existing custom-graphics file. Read collects the element
// names and Check tests them and the target; Apply then loads the old file into m_Records, lays
// the pack's records over it through AddRecord and saves the result. Nothing on the disk changes
// until every element has been read.
void plCustomGraphicsOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_Elements.clear();
    ini.GetStringList(section.c_str(), "Elements", m_Elements);
}

int32_t plCustomGraphicsOp::Check()
{
    // The record files are read inside the pack: each must name a file below the pack's folder.
    for (const qkString& element : m_Elements)
        if (!plTargetPath::IsInsideName(element, false))
        {
            SetCurrentFile(element);
            return plResult_CorruptedPack;
        }
    return CheckTarget();
}

void plCustomGraphicsOp::AddRecord(const qkString& name, CustomizeRepro* record)
{
    qkString key = name;
    key.MakeLower();
    // Names that differ only in case meet on one key. The removed record has left the table, so it
    // must be deleted here.
    if (CustomizeRepro* old = m_Records.Remove(key))
        qkDELETE(old);
    m_Records.Insert(key, record);
}

int32_t plCustomGraphicsOp::Apply(const qkString& packFolder)
{
    m_Records.Clear();
    int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    std::vector<uint8_t> old;
    {
        struct stat info;
        std::ifstream file(m_Target.c_str(), std::ios::binary);
        // Opening alone does not prove a regular file, hence the S_ISREG test. The size is tested
        // before loading, so more than 67,108,864 bytes is refused unread.
        if (!file || stat(m_Target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > s_MaxFileBytes)
        {
            SetCurrentFile(m_Target);
            return plResult_CantOpenFile;
        }
        old.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    qkStreamBin oldStream;
    // These bytes serve twice, for parsing now and as the content of the backup later.
    oldStream.CreateCopy(old.data(), uint32_t(old.size()));
    if (!CustomizeTemplateFile::Read(oldStream, m_Records))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] <%s> is no custom-graphics file; left as it is",
                 m_Section.c_str(), m_Target.c_str());
        SetCurrentFile(m_Target);
        return plResult_CorruptedPack;
    }

    const qkFileZipDirTable* table = qkGetZipDirTable();
    for (const qkString& element : m_Elements)
    {
        qkString source = packFolder;
        source.Append(element);
        qkNormalizeFull(source);
        const qkFileZipDirTable::Entry* entry = table != nullptr ? table->Find(source) : nullptr;
        qkStreamBin stream;
        // A null table gives a null entry, so the order of the tests keeps ExtractTo from being
        // called on null. An entry listed as too large is not unpacked.
        if (entry == nullptr || entry->m_Info.m_UncompressedSize > s_MaxFileBytes ||
            !table->ExtractTo(source, stream, true))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] the pack has no record file <%s>", m_Section.c_str(),
                     element.c_str());
            m_Records.Clear();
            return plResult_CorruptedPack;
        }
        qkString name;
        // The record belongs to this loop until AddRecord takes it, so a failed read has to delete
        // it.
        CustomizeRepro* record = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
        if (!CustomizeTemplateFile::ReadNamed(stream, name, *record))
        {
            qkDELETE(record);
            qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] the record file <%s> is broken", m_Section.c_str(),
                     element.c_str());
            m_Records.Clear();
            return plResult_CorruptedPack;
        }
        AddRecord(name, record);
    }

    // The old file is kept beside the new one; both are written whole or not at all, never through a link.
    qkStreamBin newStream;
    CustomizeTemplateFile::Write(newStream, m_Records, true);
    m_Records.Clear();
    // The backup's path passes the same confinement as the target by lengthening m_Path for one
    // call. It is restored before the result is tested, so a refusal leaves m_Path unchanged.
    const qkString path = m_Path;
    m_Path.Append(".bak");
    qkString backup;
    result = ConfineTarget(nullptr, false, backup);
    m_Path = path;
    if (result != plResult_Success)
        return result;
    // SaveStreamToFile writes from the stream's current position to its end, so both streams must
    // be rewound or bytes would be lost.
    oldStream.SetMode(qkSTREAM_MODE_READ);
    oldStream.Seek(0, qkSEEK_SET);
    newStream.SetMode(qkSTREAM_MODE_READ);
    newStream.Seek(0, qkSEEK_SET);
    // The backup comes first, and when it fails the target is not touched.
    if (!SaveStreamToFile(backup, oldStream) || !SaveStreamToFile(m_Target, newStream))
    {
        SetCurrentFile(m_Target);
        return plResult_CantWriteFile;
    }
    return plResult_Success;
}
