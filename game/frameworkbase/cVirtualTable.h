// cVirtualTable: the virtual file table, which maps a bare data file name to the path of the file.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVirtualBase.h"

#include <cstdint>
#include <deque>
#include <vector>

class qkStreamIO;

// Code asks for "CID.bmp" without knowing its folder: the table maps every file name found below the data
// folder (on the disk or in a mounted archive), lower-cased, to the path it was listed under. The map is
// cached in virtual.vit (tag "VTBL", version 100, a count, then key and value strings). A table read from
// that file may be older than the data folder, so the first lookup that misses scans the folder once more
// and writes the file anew.
//
// The map is chained: a key's hash is h = 0, then h = (h * 2) XOR c for each byte c taken as a signed value,
// its bucket h modulo the bucket count, a prime that grows with the entries (hint 100). Each entry keeps
// its whole hash, so that a lookup compares texts only where the hashes agree. Entries never move: a path
// that Find gave stays valid while the table lives, a rescan included.
class cVirtualTable : public qkVirtualBase
{
public:
    // The longest name the table keys; longer names are not found.
    enum : uint32_t
    {
        MaxNameLength = 259
    };

    cVirtualTable();
    ~cVirtualTable() override;
    cVirtualTable(const cVirtualTable&) = delete;
    cVirtualTable& operator=(const cVirtualTable&) = delete;

    // The program's table (made by the mount step), or null.
    static cVirtualTable* Get();
    static cVirtualTable* Create();
    static void Destroy();

    // The path for a bare file name (compared whole, without regard to case), or null. A miss in a table
    // that was read from its cache file rescans the data folder and rewrites the file, once.
    const qkString* Find(const qkString& name);
    const qkString* Find(const char* name);
    // The path the program's table gives a bare file name, else the name itself (also without a table).
    static qkString PathOrName(const char* name);
    // Adds every file below the folder: key = its file name, normalised; a later file of the same name
    // replaces the earlier one.
    void AddFolder(const qkString& folder);
    // Reads or writes the table in the virtual.vit layout. Reading refuses another tag, an older version, a
    // count larger than the bytes left could hold and a damaged entry, and then changes nothing.
    bool Serialize(qkStreamIO& stream);
    // Writes the file whole (never half); false, with a report, when it cannot be written.
    bool Save(const qkString& path);
    // Reads the file; false, with a report, when it cannot be opened or read (the table keeps its entries).
    bool Load(const qkString& path);

    // Where the one rescan of a miss looks and writes: the data folder and the cache file.
    void SetRebuildSource(const qkString& folder, const qkString& cachePath);
    // Whether the table was filled from the data folder in this run (no rescan is then left to do).
    bool IsRebuilt() const { return m_Rebuilt; }
    void SetRebuilt(bool rebuilt) { m_Rebuilt = rebuilt; }

    uint32_t GetCount() const { return uint32_t(m_Entries.size()); }
    uint32_t GetBucketCount() const { return uint32_t(m_Buckets.size()); }
    // Forgets every entry (before the table is first used: paths given out before become invalid).
    void Clear();

    // The lookup form of a name: lower case, '/' turned into '\'. False, leaving out alone, for a name longer
    // than MaxNameLength.
    static bool NormalizeName(qkString& out, const qkString& name);

private:
    struct Entry
    {
        uint32_t m_Hash = 0;
        Entry* m_Next = nullptr;
        qkString m_Key;
        qkString m_Value;
    };

    Entry* FindEntry(const char* name, uint32_t length, uint32_t hash) const;
    const qkString* FindNormalized(const char* name, uint32_t length, uint32_t hash) const;
    // The entry of the normalised key, made when absent.
    Entry& FindOrInsert(const qkString& key);
    void Grow(uint32_t count);

    std::deque<Entry, qkSTLAllocator<Entry>> m_Entries;
    std::vector<Entry*, qkSTLAllocator<Entry*>> m_Buckets;
    qkString m_Folder;
    qkString m_CachePath;
    bool m_Rebuilt = false;
};

// out = the table's path for the name when it has one, else the name itself (the resolver of the global
// settings' #INCLUDE and #DEFAULT files).
void TranslateDataPath(const qkString& in, qkString& out);
