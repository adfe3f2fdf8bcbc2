// qkFileZipDirTable: the one table of files inside mounted archives, which the file functions consult.
#pragma once

#include "qkForward.h"
#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVector.h"
#include "qkVirtualBase.h"
#include "qkZipEntryInfo.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

// Mounting an archive 'x\data\textures.pak' makes its entries visible as files under 'x\data\textures\'.
// The table maps the normalised full name of every such file to its archive and entry record; while it
// exists, qkFile, qkStreamBin::Open and the file functions (existence, size, time, resolving, listing) find
// those files as if they lay in folders. There is at most one table, a library singleton: its creator
// registers it with the singleton list, and the library's shutdown destroys it.
class qkFileZipDirTable : public qkVirtualBase
{
public:
    // What the table knows of one visible file.
    struct Entry
    {
        boost::shared_ptr<qkFileZipDir> m_Archive;
        qkZipEntryInfo m_Info;
    };

    // Becomes the library's table and installs the lookups of the file functions.
    qkFileZipDirTable();
    // The library has no table any more; the file functions are disk-only again.
    ~qkFileZipDirTable() override;
    qkFileZipDirTable(const qkFileZipDirTable&) = delete;
    qkFileZipDirTable& operator=(const qkFileZipDirTable&) = delete;

    // Mounts one archive; false when it cannot be opened or an entry cannot be read (the entries registered
    // before stay visible). With disk first, a name that exists on disk is not registered. An entry whose name
    // would leave the archive's folder (a "..", a root or a drive) is never registered, and is reported. An
    // archive past the limits is refused whole: nothing of it is registered.
    bool AddArchive(const char* archivePath);
    // With disk first (the default) files on disk hide the entries of the same name of archives added later;
    // without it every entry is registered.
    void SetDiskFirst(bool diskFirst) { m_DiskFirst = diskFirst; }
    // The most entries and inflated bytes that one archive may hold to be mounted; 0 is no limit (the
    // default). An archive from outside the game is mounted with limits.
    void SetLimits(uint32_t maxEntries, uint64_t maxInflatedBytes)
    {
        m_MaxEntries = maxEntries;
        m_MaxInflatedBytes = maxInflatedBytes;
    }
    // The entry of the name (normalised first), or null.
    const Entry* Find(const qkString& name) const;
    bool Contains(const qkString& name) const { return Find(name) != nullptr; }
    // The entry's uncompressed size; 0 when absent.
    uint32_t GetSize(const qkString& name) const;
    // The entry's date-time; false, leaving the record alone, when absent.
    bool GetFileTime(const qkString& name, qkDateTime& out) const;
    // Reads the entry into the stream, rewound to its start; false when absent or when it cannot be read.
    bool ExtractTo(const qkString& name, qkStreamBin& stream, bool binary) const;
    // Appends the registered names below the folder that match the pattern (lower case, normalised); below
    // subfolders too when recursive; with folders only, just the names that are folders.
    void ListFiles(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive,
                   bool foldersOnly) const;

    bool IsDiskFirst() const { return m_DiskFirst; }
    uint32_t GetFileCount() const { return m_Files.Size(); }
    uint32_t GetArchiveCount() const { return uint32_t(m_Archives.size()); }

private:
    qkVector<boost::shared_ptr<qkFileZipDir>> m_Archives;
    qkStringHashTable<Entry> m_Files{100};
    bool m_DiskFirst = true;
    uint32_t m_MaxEntries = 0;
    uint64_t m_MaxInflatedBytes = 0;
};

// The library's table, or null when there is none.
qkFileZipDirTable* qkGetZipDirTable();
// A table exists: archives are mounted.
bool qkHasZipDirTable();
