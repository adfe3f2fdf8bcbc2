// qkFile: the generic file over an archive entry in memory or a disk file, and the archive hooks.
#include "qkFile.h"

#include "qkBoost.h"
#include "qkHDFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstring>
#include <new>

namespace {

// One hook pair serves the whole process. Both pointers start null, so every Open goes to the disk
// until hooks are installed.
qkFileArchiveHooks s_ArchiveHooks;

} // namespace

void qkSetFileArchiveHooks(const qkFileArchiveHooks* hooks)
{
    // Assigning a default pair clears both pointers. A qkFile already open on an entry is not
    // touched, since it reads its own memory copy.
    s_ArchiveHooks = hooks != nullptr ? *hooks : qkFileArchiveHooks();
}

bool qkFileArchivesMounted()
{
    // A pair with only one function set counts as not mounted, so the two wrappers below can call
    // either pointer after this single test.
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

// The shared references of qkFile: the disk file and the memory copy of an archive entry.
struct qkFile::Sources
{
    boost::shared_ptr<qkHDFile> m_Disk;
    boost::shared_ptr<qkStreamBin> m_Memory;
};

qkFile::Sources& qkFile::GetSources()
{
    // m_Sources is declared as raw bytes, so std::launder is needed to reach the Sources object
    // that the constructor built there.
    return *std::launder(reinterpret_cast<Sources*>(m_Sources));
}

qkFile::qkFile()
{
    // Stops the build if the two shared pointers outgrow the four pointer-sized slots reserved in
    // the header.
    static_assert(sizeof(Sources) <= sizeof(m_Sources) && alignof(Sources) <= alignof(void*));
    new (m_Sources) Sources();
}

// Delegating builds Sources first, which Open needs because it starts with Close. The result of
// Open is dropped here, so callers ask IsOpen.
qkFile::qkFile(const char* name, const char* mode) : qkFile()
{
    Open(name, mode);
}

qkFile::~qkFile()
{
    Close();
    // An object built in place is not destroyed automatically. This comes last because Close still
    // uses the references.
    GetSources().~Sources();
}

bool qkFile::Open(const char* name, const char* mode)
{
    // Whatever was open before is let go first, so that a second Open never serves the first file's copy.
    Close();
    if (name == nullptr || mode == nullptr)
        return false;

    // The comparison is exact: "r" or "rb+" goes to the disk even when an archive holds the name.
    const bool archiveMode = std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "rt") == 0;
    if (archiveMode && qkFileArchivesMounted() && qkFileArchiveContains(name))
    {
        GetSources().m_Memory = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qkStreamBin);
        if (!GetSources().m_Memory)
            return false;
        GetSources().m_Memory->SetMode(qkSTREAM_MODE_READ);
        if (!qkFileArchiveExtractTo(name, *GetSources().m_Memory, mode[1] == 'b'))
        {
            // A failed extraction ends the Open without trying the disk. Dropping the copy keeps
            // IsOpen false.
            GetSources().m_Memory.reset();
            return false;
        }
        // m_Current only borrows the pointer; the shared reference keeps the stream alive.
        m_Current = GetSources().m_Memory.get();
        return true;
    }

    GetSources().m_Disk = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qkHDFile);
    if (!GetSources().m_Disk)
        return false;
    if (!GetSources().m_Disk->Open(name, mode))
    {
        GetSources().m_Disk.reset();
        return false;
    }
    m_Current = GetSources().m_Disk.get();
    return true;
}

void qkFile::Close()
{
    // Cleared before the references go, so it never points to a released stream.
    m_Current = nullptr;
    GetSources().m_Disk.reset();
    GetSources().m_Memory.reset();
}

bool qkFile::IsOpen()
{
    if (GetSources().m_Disk)
        return GetSources().m_Disk->IsOpen();
    // A memory copy exists only after a successful extraction, so its presence alone means open.
    return static_cast<bool>(GetSources().m_Memory);
}

uint32_t qkFile::Read(void* buffer, uint32_t elementSize, uint32_t count)
{
    return m_Current != nullptr ? m_Current->Read(buffer, elementSize, count) : 0;
}

void qkFile::SetMode(int32_t mode)
{
    // A mode set while closed stays in the base class; Open does not hand it to the new source.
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
    // At most one source is set, because Open closes first, so the order of these tests does not
    // matter.
    if (GetSources().m_Disk)
        return GetSources().m_Disk->GetLength();
    if (GetSources().m_Memory)
        return GetSources().m_Memory->GetLength();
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
    if (GetSources().m_Disk)
        return GetSources().m_Disk->Seek(offset, origin);
    if (GetSources().m_Memory)
        return GetSources().m_Memory->Seek(offset, origin);
    return 0;
}

uint32_t qkFile::Tell()
{
    if (GetSources().m_Disk)
        return GetSources().m_Disk->Tell();
    if (GetSources().m_Memory)
        return GetSources().m_Memory->Tell();
    return 0;
}

int32_t qkFile::Printf(const char* /*format*/, ...)
{
    // The arguments are ignored and nothing is written, whichever source is open.
    qkREPORT(qkERR_FAILED, "Not implemented. Use a qkHDFile");
    return 0;
}
