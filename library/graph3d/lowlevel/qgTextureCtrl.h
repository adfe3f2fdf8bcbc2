// qgTextureCtrl: the engine's texture controller: the table of textures by name, texture loads and the cache.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"

#include <cstdint>

class qgTextureDx;

// Keeps every texture the engine made under its key, so that a file is loaded once however many users ask
// for it. Image files become DXT1 textures; their compressed form can be kept in a cache folder as DDS files
// and read from there on later runs. Dynamic textures (made empty, filled by their owner) get unique names.
class qgTextureCtrl
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;

    qgTextureCtrl();
    ~qgTextureCtrl();
    qgTextureCtrl(const qgTextureCtrl&) = delete;
    qgTextureCtrl& operator=(const qgTextureCtrl&) = delete;

    // The texture stored under the key, or an empty reference.
    Texture Find(const qkString& key) const;
    // The table's slot for the key, created empty when absent; storing a reference replaces the old one.
    // Null only when the memory manager refuses the slot.
    Texture* GetEntry(const qkString& key);
    uint32_t GetCount() const { return m_Table.Size(); }

    // The DXT1 texture of the image file with that many mip levels (0: the full chain), under the key
    // "<file>_DXT1". A file that cannot be read gives the default texture (the image has reported why), and
    // the key is not stored, so a file that appears later still loads.
    void LoadTexture(Texture& result, const qkString& fileName, uint32_t mipCount);
    // A new empty texture of the size, format and level count, level 0 filled from the data when given,
    // stored under "***Dynamic_[n]" with a counter of the process starting at 0. Empty when the texture
    // cannot be made (reported).
    void CreateDynamicTexture(Texture& result, uint32_t width, uint32_t height, uint32_t format, uint32_t mipCount,
                              const void* initialData);

    // The scale applied to the sides of textures loaded from then on (1.0: full size).
    void SetSizeScale(float scale) { m_SizeScale = scale; }
    float GetSizeScale() const { return m_SizeScale; }
    // A 4 x 4 grey texture, made on the first request, for files that cannot be read.
    const Texture& GetDefaultTexture();

    // The texture cache: a folder of DDS files, used while enabled and named.
    void SetCacheFolder(const qkString& folder) { m_CacheFolder = folder; }
    const qkString& GetCacheFolder() const { return m_CacheFolder; }
    void EnableCache(bool on) { m_CacheEnabled = on; }
    bool IsCacheEnabled() const { return m_CacheEnabled && !m_CacheFolder.IsEmpty(); }
    // The cache file of an image file: the cache folder, then the file's name with its folders kept as '_'
    // (so no name leads out of the folder), its extension replaced by "_dxt1.dds".
    qkString GetCacheName(const qkString& fileName) const;
    // True when the texture was made from the file's DDS form in the cache; the cache name is given back
    // either way (empty while the cache is off). A cache file older than its image is not used.
    bool TryToLoadDDSFile(const qkString& fileName, qgTextureDx& texture, qkString& cacheName);
    // Writes the texture's DDS form to the cache name while the cache is enabled (trace "Generate DDS %s").
    void GenerateDDS(const qkString& fileName, qgTextureDx& texture, const qkString& cacheName);

    // Empties the table (users keep their references).
    void Clear();

    // Sets the counter of dynamic texture names, so that tests can name the next one.
    static void SetDynamicCounterForTests(int32_t next);

private:
    qkStringHashTable<Texture> m_Table;
    Texture m_DefaultTexture;
    qkString m_CacheFolder;
    float m_SizeScale = 1.0f;
    bool m_CacheEnabled = false;
};
