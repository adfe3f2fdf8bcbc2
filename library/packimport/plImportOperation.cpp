// plImportOperation: the base of the import operations: reading Path, the confinement and the target check.
#include "plImportOperation.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkReportError.h"
#include "qkUniString.h"

#include <cstring>
#include <sys/stat.h>

// Holds what the import operations share: reading the common keys, confining targets to the data
// folder, vetting values and editing a data file. Read stores Path, CheckTarget turns it into
// m_Target, and ApplyIniEdit later builds m_Target afresh before it loads, edits through the
// virtual EditIni and saves. Failures travel as result codes, with the file concerned left in the
// host's current file name.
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
    // Confinement comes first, so a path outside the data folder is refused before the disk is
    // asked about it.
    const int32_t confined = ConfineTarget(nullptr, false, m_Target);
    if (confined != plResult_Success)
        return confined;
    // The target is looked at on the disk alone: the pack's table never stands in for a data file.
    struct stat info;
    // stat follows links, so a link whose destination is missing counts as a missing file.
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
    // An operation without a context gets an empty data folder, which is refused below like a
    // target outside it, before Confine is called.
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
    // Without a context or host the name is dropped, and the result code still reaches the caller.
    if (m_Context != nullptr && m_Context->m_Host != nullptr)
        qkToWide(path, m_Context->m_Host->GetCurrentFile());
}

qkString plImportOperation::ReadText(qkINI& ini, const qkString& section, const char* key, const char* defaultText)
{
    // The text is fetched from the INI's current value, so no other lookup may come between these
    // two calls.
    ini.GetValue(section.c_str(), key, defaultText);
    return ini.GetCurrentValue();
}

int32_t plImportOperation::ApplyIniEdit()
{
    // The target and its backup are confined again: a write never trusts what the check saw.
    int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    qkIniEditable ini;
    if (!ini.Load(m_Target, true, false))
    {
        SetCurrentFile(m_Target);
        return plResult_CantOpenFile;
    }
    // Saving is the default: an EditIni that changes nothing has to clear this itself, as the base
    // version does.
    bool save = true;
    result = EditIni(ini, save);
    if (result != plResult_Success)
    {
        SetCurrentFile(m_Target);
        return result;
    }
    if (!save)
        return plResult_Success;
    // ConfineTarget works on m_Path, so the suffix is lent to it for one call: "a.ini" becomes
    // "a.ini.bak". The old path is put back before the result is tested, so a refusal doesn't
    // leave the suffix behind.
    const qkString path = m_Path;
    m_Path.Append(".bak");
    qkString backup;
    result = ConfineTarget(nullptr, false, backup);
    m_Path = path;
    if (result != plResult_Success)
        return result;
    struct stat info;
    // lstat looks at the name itself, so a link is refused even when it leads to a plain file. A
    // backup that doesn't exist yet makes lstat fail and passes. On refusal the edits are dropped,
    // since they were made only in the loaded INI.
    if (lstat(backup.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        qkREPORT(qkERR_FAILED, "plImportOperation: [%s] the backup <%s> is no plain file", m_Section.c_str(),
                 backup.c_str());
        SetCurrentFile(m_Target);
        return plResult_CantWriteFile;
    }
    if (!ini.Save(true))
    {
        SetCurrentFile(m_Target);
        return plResult_CantWriteFile;
    }
    return plResult_Success;
}

int32_t plImportOperation::EditIni(qkIniEditable& ini, bool& save)
{
    (void)ini;
    save = false;
    return plResult_Success;
}

// An empty value passes, so a caller that needs text must test for that as well. The limit counts
// bytes: 128 pass, 129 don't.
bool plImportOperation::IsSafeValue(const qkString& value)
{
    const char* text = value.c_str();
    const size_t length = std::strlen(text);
    if (length > s_MaxValueLength)
        return false;
    for (size_t at = 0; at < length; ++at)
    {
        // Unsigned, because bytes from 0x80 up could otherwise be negative and be refused as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '=' || c == ';')
            return false;
    }
    return true;
}

// Stricter than IsSafeValue: an empty name, spaces, path separators and bytes outside ASCII are
// refused.
bool plImportOperation::IsPlainName(const qkString& name)
{
    const char* text = name.c_str();
    const size_t length = std::strlen(text);
    if (length == 0 || length > s_MaxValueLength)
        return false;
    for (size_t at = 0; at < length; ++at)
    {
        const char c = text[at];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// m_Target must be filled already, so call this after CheckTarget or ConfineTarget has succeeded.
int32_t plImportOperation::RefuseValue(const char* key, const qkString& value)
{
    qkREPORT(qkERR_CORRUPT_DATA, "plImportOperation: [%s] the value of %s <%s> cannot go into a data file",
             m_Section.c_str(), key, value.c_str());
    SetCurrentFile(m_Target);
    return plResult_CorruptedPack;
}

int32_t plImportOperation::NotYetApplied(const char* operation)
{
    qkREPORT(qkERR_FAILED, "%s: [%s] this kind of operation cannot be applied yet; nothing written", operation,
             m_Section.c_str());
    return plResult_Failed;
}
