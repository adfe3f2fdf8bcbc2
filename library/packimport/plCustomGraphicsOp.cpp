// plCustomGraphicsOp: reading and checking the operation that merges customization records of the pack into the
// custom-graphics file.
#include "plCustomGraphicsOp.h"

#include "plFiles.h"
#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkFileZipDirTable.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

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

void plCustomGraphicsOp::AddRecord(const qkString& name, plCustomizeRecord record)
{
    std::string key = name.c_str();
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    m_Records[key] = std::move(record);
}

int32_t plCustomGraphicsOp::Apply(const qkString& packFolder)
{
    m_Records.clear();
    int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    std::vector<uint8_t> old;
    {
        struct stat info;
        std::ifstream file(m_Target.c_str(), std::ios::binary);
        if (!file || stat(m_Target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > s_MaxFileBytes)
        {
            SetCurrentFile(m_Target);
            return plResult_CantOpenFile;
        }
        old.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string error;
    plCustomizeRecords records;
    if (!plCustomizeCodec::ReadFile(old.data(), old.size(), records, error))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] <%s> is no custom-graphics file (%s); left as it is",
                 m_Section.c_str(), m_Target.c_str(), error.c_str());
        SetCurrentFile(m_Target);
        return plResult_CorruptedPack;
    }
    for (auto& [name, record] : records)
        AddRecord(name.c_str(), std::move(record));

    const qkFileZipDirTable* table = qkGetZipDirTable();
    for (const qkString& element : m_Elements)
    {
        qkString source = packFolder;
        source.Append(element);
        qkNormalizeFull(source);
        const qkFileZipDirTable::Entry* entry = table != nullptr ? table->Find(source) : nullptr;
        qkStreamBin stream;
        if (entry == nullptr || entry->m_Info.m_UncompressedSize > s_MaxFileBytes ||
            !table->ExtractTo(source, stream, true))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] the pack has no record file <%s>", m_Section.c_str(),
                     element.c_str());
            m_Records.clear();
            return plResult_CorruptedPack;
        }
        std::string name;
        plCustomizeRecord record;
        if (!plCustomizeCodec::ReadPackRecord(stream.GetBuffer(), stream.GetLength(), name, record, error))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plCustomGraphicsOp: [%s] the record file <%s> is broken (%s)",
                     m_Section.c_str(), element.c_str(), error.c_str());
            m_Records.clear();
            return plResult_CorruptedPack;
        }
        AddRecord(name.c_str(), std::move(record));
    }

    // The old file is kept beside the new one; both are written whole or not at all, never through a link.
    const std::vector<uint8_t> merged = plCustomizeCodec::WriteFile(m_Records);
    m_Records.clear();
    const qkString path = m_Path;
    m_Path.Append(".bak");
    qkString backup;
    result = ConfineTarget(nullptr, false, backup);
    m_Path = path;
    if (result != plResult_Success)
        return result;
    qkStreamBin oldStream;
    qkStreamBin newStream;
    oldStream.CreateCopy(old.data(), uint32_t(old.size()));
    newStream.CreateCopy(merged.data(), uint32_t(merged.size()));
    if (!SaveStreamToFile(backup, oldStream) || !SaveStreamToFile(m_Target, newStream))
    {
        SetCurrentFile(m_Target);
        return plResult_CantWriteFile;
    }
    return plResult_Success;
}
