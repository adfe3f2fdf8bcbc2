// qgTextureCacheSet: the texture manager's cache archives, one per cache folder.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"

class qgTextureCache;
class qgTextureDx;
class qkDateTime;

// The archives of every cache folder used in the run, by archive path; one of them is current. Archives
// stay open until the set goes (with the texture manager), also after another folder was selected.
class qgTextureCacheSet
{
public:
    qgTextureCacheSet();
    virtual ~qgTextureCacheSet();
    qgTextureCacheSet(const qgTextureCacheSet&) = delete;
    qgTextureCacheSet& operator=(const qgTextureCacheSet&) = delete;

    // The folder with a backslash for every slash, made to end in one, then "Cache.pak": "TextureCacheHigh/"
    // gives TextureCacheHigh\Cache.pak.
    static qkString ArchivePath(const qkString& folder);
    bool IsKnown(const qkString& folder) const;
    // Makes the folder's archive current, opening it (for reading, when it exists) the first time.
    void Select(const qkString& folder);
    qgTextureCache* GetCurrent() const { return m_Current; }
    uint32_t GetCount() const { return m_Caches.Size(); }

    // The current archive's operations; false (and nothing done) while none is current.
    bool Has(const qkString& entry) const;
    bool GetDate(const qkString& entry, qkDateTime& date) const;
    bool Get(const qkString& entry, qgTextureDx& texture);
    bool Put(const qkString& entry, qgTextureDx& texture, const qkDateTime& date);

private:
    qkStringHashTable<boost::shared_ptr<qgTextureCache>> m_Caches{100};
    qgTextureCache* m_Current = nullptr;
    boost::shared_ptr<qgTextureCache> m_CurrentReference;
};
