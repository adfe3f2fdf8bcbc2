// qgTextureCache: opening the cache archive, looking entries up, reading them into textures and appending.
#include "qgTextureCache.h"

#include "qgTextureDx.h"
#include "qkDateTime.h"
#include "qkFileSystem.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

namespace {

// The archive holds entries by file name only.
qkString EntryFileName(const qkString& entry)
{
    // The folder part is dropped, so sources of equal file name in different folders share one
    // entry. Each lookup and the append go through here and so agree on the name.
    qkString name;
    qkGetFileName(name, entry);
    return name;
}

} // namespace

qgTextureCache::qgTextureCache() = default;

// Defined here because the unique_ptr must see the complete qkFileZipDir to delete it; the header
// only declares that class.
qgTextureCache::~qgTextureCache() = default;

bool qgTextureCache::SetPath(const qkString& path)
{
    m_Path = path;
    Open(true);
    return true;
}

bool qgTextureCache::Open(bool read)
{
    // A cache that was never written is a normal state, so it counts as success and is not
    // reported.
    if (read && !qkFileExists(m_Path, false))
        return true;
    // The old archive lets go of its file before the same path is opened in another mode.
    if (m_Archive)
        m_Archive->Close();
    m_Archive.reset();
    m_Opened = false;
    m_Archive = std::make_unique<qkFileZipDir>();
    bool opened = m_Archive->Open(m_Path.c_str(), read ? "r" : "wa");
    if (opened && read)
        m_Archive->BuildEntryTable();
    if (!opened)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open texture cache archive : <%s>", m_Path.c_str());
        return false;
    }
    // Set only for reading, so Has, and with it GetDate and Get, answer false while the archive is
    // open for appending.
    m_Opened = read;
    return true;
}

bool qgTextureCache::Has(const qkString& entry) const
{
    return m_Archive && m_Opened && m_Archive->HasFile(EntryFileName(entry).c_str());
}

bool qgTextureCache::GetDate(const qkString& entry, qkDateTime& date) const
{
    if (!Has(entry))
        return false;
    date = m_Archive->GetFileTime(EntryFileName(entry).c_str());
    return true;
}

bool qgTextureCache::Get(const qkString& entry, qgTextureDx& texture)
{
    qkPROBASE_SCOPE("qgTextureCache::Get");
    if (!Has(entry))
        return false;
    qkStreamBin stream;
    if (!m_Archive->OpenEntry(EntryFileName(entry).c_str(), stream))
        return false;
    // The DDS data is read from its start, wherever the extraction left the position.
    stream.Seek(0, SEEK_SET);
    return texture.CreateFromStream(stream, 0);
}

bool qgTextureCache::Put(const qkString& entry, qgTextureDx& texture, const qkDateTime& date)
{
    // The texture is written to memory first, so one that yields no bytes leaves the archive
    // untouched and still open for reading.
    qkStreamBin bytes;
    bytes.SetMode(qkSTREAM_MODE_WRITE);
    texture.SaveToStream(bytes);
    if (bytes.GetLength() == 0)
        return true;
    if (!Open(false))
        return true;
    qkDateTime when = date;
    // Only a date with both parts zero counts as empty; midnight of a real day is kept.
    if (when.m_DayNumber == 0 && when.m_SecondsOfDay == 0)
        when.NowLocal();
    // Saving left the position at the end, and the entry must be copied from the first byte.
    bytes.Seek(0, SEEK_SET);
    m_Archive->AddFile(EntryFileName(entry).c_str(), bytes, bytes.GetLength(), when, true);
    // The append handle is closed before the file is opened again, and the reopening reads the
    // entry table anew with the added entry.
    m_Archive->Close();
    m_Opened = false;
    if (qkFileExists(m_Path, false))
        Open(true);
    return true;
}
