// qkFile: the generic file over an archive entry in memory or a disk file, and the archive hooks.
#include "qkFile.h"

#include "qkBoost.h"
#include "qkHDFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstring>

namespace {

qkFileArchiveHooks s_ArchiveHooks;

} // namespace

void qkSetFileArchiveHooks(const qkFileArchiveHooks* hooks)
{
    s_ArchiveHooks = hooks != nullptr ? *hooks : qkFileArchiveHooks();
}

bool qkFileArchivesMounted()
{
    return s_ArchiveHooks.m_Contains != nullptr && s_ArchiveHooks.m_ExtractTo != nullptr;
}

bool qkFileArchiveContains(const char* name)
{
    return qkFileArchivesMounted() && name != nullptr && s_ArchiveHooks.m_Contains(name);
}

bool qkFileArchiveExtractTo(const char* name, qkStreamBin& stream, bool binary)
{
    return qkFileArchivesMounted() && name != nullptr && s_ArchiveHooks.m_ExtractTo(name, stream, binary);
}

qkFile::qkFile() = default;

qkFile::qkFile(const char* name, const char* mode)
{
    Open(name, mode);
}

qkFile::~qkFile()
{
    Close();
}

bool qkFile::Open(const char* name, const char* mode)
{
    // Whatever was open before is let go first, so that a second Open never serves the first file's copy.
    Close();
    if (name == nullptr || mode == nullptr)
        return false;

    const bool archiveMode = std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "rt") == 0;
    if (archiveMode && qkFileArchivesMounted() && qkFileArchiveContains(name))
    {
        m_Memory = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qkStreamBin);
        if (!m_Memory)
            return false;
        m_Memory->SetMode(qkSTREAM_MODE_READ);
        if (!qkFileArchiveExtractTo(name, *m_Memory, mode[1] == 'b'))
        {
            m_Memory.reset();
            return false;
        }
        m_Current = m_Memory.get();
        return true;
    }

    m_Disk = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qkHDFile);
    if (!m_Disk)
        return false;
    if (!m_Disk->Open(name, mode))
    {
        m_Disk.reset();
        return false;
    }
    m_Current = m_Disk.get();
    return true;
}

void qkFile::Close()
{
    m_Current = nullptr;
    m_Disk.reset();
    m_Memory.reset();
}

bool qkFile::IsOpen()
{
    if (m_Disk)
        return m_Disk->IsOpen();
    return static_cast<bool>(m_Memory);
}

uint32_t qkFile::Read(void* buffer, uint32_t elementSize, uint32_t count)
{
    return m_Current != nullptr ? m_Current->Read(buffer, elementSize, count) : 0;
}

void qkFile::SetMode(int32_t mode)
{
    if (m_Current != nullptr)
        m_Current->SetMode(mode);
    else
        qkStreamIO::SetMode(mode);
}

int32_t qkFile::GetMode()
{
    return m_Current != nullptr ? m_Current->GetMode() : qkStreamIO::GetMode();
}

uint32_t qkFile::GetLength()
{
    if (m_Disk)
        return m_Disk->GetLength();
    if (m_Memory)
        return m_Memory->GetLength();
    return 0;
}

uint32_t qkFile::Write(const void* buffer, uint32_t elementSize, uint32_t count)
{
    return m_Current != nullptr ? m_Current->Write(buffer, elementSize, count) : 0;
}

uint32_t qkFile::Serialize(void* buffer, uint32_t elementSize, uint32_t count)
{
    return m_Current != nullptr ? m_Current->Serialize(buffer, elementSize, count) : 0;
}

int32_t qkFile::Seek(int32_t offset, int32_t origin)
{
    if (m_Disk)
        return m_Disk->Seek(offset, origin);
    if (m_Memory)
        return m_Memory->Seek(offset, origin);
    return 0;
}

uint32_t qkFile::Tell()
{
    if (m_Disk)
        return m_Disk->Tell();
    if (m_Memory)
        return m_Memory->Tell();
    return 0;
}

int32_t qkFile::Printf(const char* /*format*/, ...)
{
    qkREPORT(qkERR_FAILED, "Not implemented. Use a qkHDFile");
    return 0;
}
