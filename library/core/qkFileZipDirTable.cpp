// qkFileZipDirTable: mounting archives as folders, and the lookups it gives the file functions.
#include "qkFileZipDirTable.h"

#include "qkBoost.h"
#include "qkDateTime.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkFileZipDir.h"
#include "qkIsContainedName.h"
#include "qkMountedArchiveLookup.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkVString.h"

#include <cstring>

// Keeps a map from normalised full file names to the archive and record behind them, and answers
// the file functions from it. AddArchive fills the map in two passes, first collecting and
// checking the entries, then registering them. Queries arrive through plain functions installed by
// the constructor, which forward to the current table through s_Table and give an empty answer
// when there is none. Names are normalised both when stored and when looked up, since a match
// depends on the two forms being equal. Extraction goes back to the archive object shared by its
// entries, making the wanted record current first.
qkSHARED_DECLARE(qkFileZipDir);

namespace {

// The installed functions carry no object argument, so they reach the table through this pointer.
// The constructor sets it and the destructor clears it.
qkFileZipDirTable* s_Table = nullptr;

qkString Normalized(const qkString& name)
{
    qkString out;
    qkNormalizeFull(out, name);
    return out;
}

// The answers the streams and the file functions get while the table exists.
bool StreamContains(const char* name)
{
    // The stream hooks pass plain character pointers, so null is refused here before a qkString is
    // made from it.
    return s_Table != nullptr && name != nullptr && s_Table->Contains(qkString(name));
}

bool StreamExtractTo(const char* name, qkStreamBin& stream, bool binary)
{
    return s_Table != nullptr && name != nullptr && s_Table->ExtractTo(qkString(name), stream, binary);
}

bool LookupContains(const qkString& name)
{
    return s_Table != nullptr && s_Table->Contains(name);
}

uint32_t LookupGetSize(const qkString& name)
{
    return s_Table != nullptr ? s_Table->GetSize(name) : 0;
}

bool LookupGetFileTime(const qkString& name, qkDateTime& out)
{
    return s_Table != nullptr && s_Table->GetFileTime(name, out);
}

void LookupListFiles(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive, bool foldersOnly)
{
    if (s_Table != nullptr)
        s_Table->ListFiles(list, folder, pattern, recursive, foldersOnly);
}

} // namespace

// The pointer is set before the functions are installed, so that they find the table from their
// first call. A table made later takes over as the current one.
qkFileZipDirTable::qkFileZipDirTable()
{
    s_Table = this;
    const qkFileArchiveHooks hooks{StreamContains, StreamExtractTo};
    qkSetFileArchiveHooks(&hooks);
    const qkMountedArchiveLookup lookup{LookupContains, LookupGetSize, LookupGetFileTime, LookupListFiles};
    qkSetMountedArchiveLookup(&lookup);
}

qkFileZipDirTable::~qkFileZipDirTable()
{
    // Only the current table takes the functions out; one that a later table has replaced must
    // leave the newer installation alone.
    if (s_Table == this)
    {
        qkSetFileArchiveHooks(nullptr);
        qkSetMountedArchiveLookup(nullptr);
        s_Table = nullptr;
    }
    m_Files.Clear();
    m_Archives.clear();
}

qkFileZipDirTable* qkGetZipDirTable()
{
    return s_Table;
}

bool qkHasZipDirTable()
{
    return s_Table != nullptr;
}

// Opens the archive, works out the folder its entries appear under, collects the entries and
// finally registers them. A null path is treated as an empty one.
bool qkFileZipDirTable::AddArchive(const char* archivePath)
{
    const qkString path(archivePath != nullptr ? archivePath : "");
    const qkString normalized = Normalized(path);
    boost::shared_ptr<qkFileZipDir> archive = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qkFileZipDir);
    if (!archive)
        return false;
    try
    {
        m_Archives.push_back(archive);
    }
    catch (const std::exception&)
    {
        return false;
    }
    // The archive is opened by the name as given, whose case the disk keeps.
    if (!archive->Open(path.c_str(), "rb"))
        return false;
    archive->GoToFirstFile();

    qkString directory;
    qkGetDirectory(directory, normalized);
    // For 'x\data\textures.pak' the base becomes 'x\data\' and the title 'textures'. A path
    // without a folder would give a lone backslash, which is emptied so that the names stay
    // relative instead of starting at the root.
    qkString base = Normalized(directory);
    base.Append("\\");
    if (base == "\\")
        base = "";
    qkString title;
    qkGetFileTitle(title, path);

    // The whole directory is walked and checked before anything is registered, so that an archive past the
    // limits leaves the table as it was.
    struct Pending
    {
        qkString m_Name;
        qkZipEntryInfo m_Info;
    };
    qkVector<Pending> pending;
    uint64_t inflated = 0;
    qkZipEntryInfo info;
    qkString entryName;
    do
    {
        if (!archive->GetCurrentFileInfo(info, entryName))
            return false;
        // The sum is 64 bits wide, because two entries of 3 GiB would already wrap a 32-bit one.
        // The current entry is counted before the test, and so are entries skipped below for their
        // names.
        inflated += info.m_UncompressedSize;
        // With m_MaxEntries at 100, the 101st entry finds 100 pending and refuses the archive.
        if ((m_MaxEntries != 0 && pending.size() >= m_MaxEntries) ||
            (m_MaxInflatedBytes != 0 && inflated > m_MaxInflatedBytes))
        {
            qkREPORT(qkERR_CORRUPT_DATA,
                     "qkFileZipDirTable: %s holds more than %u entries or %llu inflated bytes; it is not mounted",
                     path.c_str(), m_MaxEntries, static_cast<unsigned long long>(m_MaxInflatedBytes));
            return false;
        }
        if (!qkIsContainedName(entryName.c_str()))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qkFileZipDirTable: the entry <%s> of %s leaves the archive's folder; skipped",
                     entryName.c_str(), path.c_str());
            // In a do-while loop, continue goes to the condition, so GoToNextFile still moves past
            // the skipped entry.
            continue;
        }
        try
        {
            pending.push_back(Pending{entryName, info});
        }
        catch (const std::exception&)
        {
            return false;
        }
    } while (archive->GoToNextFile());

    for (const Pending& item : pending)
    {
        qkString full = base;
        qkPathAppend(full, title);
        qkAddTrailingBackslash(full);
        full.Append(item.m_Name);
        // The entry name comes with the archive's own case and separators, so the joined name is
        // normalised again to match what Find looks up.
        qkNormalizeFull(full);
        if (!m_DiskFirst || !qkPathExists(full, true))
        {
            if (auto* node = m_Files.FindOrInsert(full))
            {
                // When the name is already registered, the later archive wins. Archive and record
                // are replaced together, as the record only has meaning within its own archive.
                node->m_Value.m_Archive = archive;
                node->m_Value.m_Info = item.m_Info;
            }
        }
    }
    return true;
}

// The result points into the table's own storage, so it must not be kept beyond the table's life.
const qkFileZipDirTable::Entry* qkFileZipDirTable::Find(const qkString& name) const
{
    const auto* node = m_Files.Find(Normalized(name));
    return node != nullptr ? &node->m_Value : nullptr;
}

// An empty entry gives 0 as well; Contains tells it from an absent one.
uint32_t qkFileZipDirTable::GetSize(const qkString& name) const
{
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->m_Info.m_UncompressedSize : 0;
}

bool qkFileZipDirTable::GetFileTime(const qkString& name, qkDateTime& out) const
{
    const Entry* entry = Find(name);
    if (entry == nullptr)
        return false;
    const qkZipEntryInfo& info = entry->m_Info;
    // The record counts months from 0 and Set is given them from 1, so a stored 0 is passed as 1.
    out.Set(info.m_Year, info.m_Month + 1, info.m_Day, info.m_Hour, info.m_Minute, info.m_Second);
    return true;
}

bool qkFileZipDirTable::ExtractTo(const qkString& name, qkStreamBin& stream, bool binary) const
{
    const Entry* entry = Find(name);
    if (entry == nullptr || !stream.Create(entry->m_Info.m_UncompressedSize))
        return false;
    // The archive is shared by all its entries and may stand at another one, so the record is made
    // current before each extraction. The stream already has the entry's full size, so the whole
    // entry is asked for.
    entry->m_Archive->SetCurrentFile(entry->m_Info);
    // The extraction's own result: a broken entry must not pass for a file of zeros.
    const bool ok = entry->m_Archive->ExtractCurrentFile(stream, binary);
    stream.Seek(0, 0);
    return ok;
}

// Walks the whole table, so the names come in the table's order, not sorted, and are added after
// what the list already holds.
void qkFileZipDirTable::ListFiles(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive,
                                  bool foldersOnly) const
{
    qkString prefix = Normalized(folder);
    // Without the trailing backslash, the folder 'x\data' would also match names below
    // 'x\database'.
    qkAddTrailingBackslash(prefix);
    const uint32_t prefixLength = prefix.GetLength();
    for (const auto& node : m_Files)
    {
        const qkString& name = node.m_Key;
        // The names lie below the folder when they begin with it (both are in normal form); what follows is
        // the path relative to the folder.
        if (name.GetLength() <= prefixLength || std::memcmp(name.c_str(), prefix.c_str(), prefixLength) != 0)
            continue;
        const char* relative = name.c_str() + prefixLength;
        // Below 'x\data', the name 'x\data\sub\a.txt' leaves 'sub\a.txt', whose backslash marks it
        // as lying deeper; it is listed only when recursive.
        if (std::strchr(relative, '\\') != nullptr && !recursive)
            continue;
        // The pattern is matched against the full name, not the part below the folder.
        if (!qkMatchSpec(name, pattern) || (foldersOnly && !qkIsDirectoryPath(name)))
            continue;
        try
        {
            list.push_back(name);
        }
        catch (const std::exception&)
        {
            // When the list cannot grow, the names added so far stay in it and the walk ends
            // without an error.
            return;
        }
    }
}
