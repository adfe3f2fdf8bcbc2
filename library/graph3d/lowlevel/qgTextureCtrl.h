// qgTextureCtrl: the engine's texture manager: shared textures by key, conversions, the cache and creators.
#pragma once

#include "qgTextureLoadOptions.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class qgSurface;
class qgTextureCacheSet;
class qgTextureDx;
class qkStreamIO;
struct qgImageInfo;
struct qgTextureRegion;

// Every texture loaded or created by name goes through the one manager of the engine. A texture is stored
// once under a key made of the file title and a format suffix and shared by reference; source images are
// converted to the format a request asks for and kept in the current cache folder's Cache.pak, from which
// a later request (also of a later run) is served while the entry is not older than its sources. Loading
// is steered by a stack of load-option records. A source that cannot be read gives the magenta missing
// texture, and nothing is stored, so a later request tries again.
class qgTextureCtrl
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;

    qgTextureCtrl();
    virtual ~qgTextureCtrl();
    qgTextureCtrl(const qgTextureCtrl&) = delete;
    qgTextureCtrl& operator=(const qgTextureCtrl&) = delete;

    // The option stack: a push copies the current record (the default one on an empty stack) and makes the
    // copy current; callers pop what they pushed. The setters change the current record.
    void PushLoadOptions();
    void PopLoadOptions();
    qgTextureLoadOptions& GetLoadOptions();
    uint32_t GetLoadOptionDepth() const { return uint32_t(m_Options.size()); }
    void SetSizeScale(float scale) { GetLoadOptions().m_SizeScale = scale; }
    float GetSizeScale() { return GetLoadOptions().m_SizeScale; }
    void SetColorDepth(int32_t depth) { GetLoadOptions().m_ColorDepth = depth; }
    void SetMipSetting(int32_t setting) { GetLoadOptions().m_MipSetting = setting; }
    void SetGenerateDDS(bool on) { GetLoadOptions().m_GenerateDDS = on; }
    void SetUseDDSCache(bool on) { GetLoadOptions().m_UseDDSCache = on; }
    void SetCacheFolder(const qkString& folder);
    const qkString& GetCacheFolder() { return GetLoadOptions().m_CacheFolder; }

    // Lookup and registration.
    Texture Find(const qkString& key) const;
    void SetTexture(const qkString& name, const Texture& texture);
    // Removes the first entry (in table order) that holds the texture.
    void Unregister(const Texture& texture);
    // Erases every entry whose texture only the table holds.
    void RemoveUnused();
    uint32_t GetCount() const { return m_Table.Size(); }
    // The stored textures by key.
    const qkStringHashTable<Texture>& GetTable() const { return m_Table; }
    // Empties the table (users keep their references).
    void Clear();
    // Device loss and reset for every texture of the table (only render-target textures act on them).
    void OnLostDevice();
    void OnResetDevice();
    // The device goes: every texture of the table lets its device texture go with it.
    void OnDeviceEnd();
    // The 4 x 4 opaque magenta stand-in for images that cannot be read (made again on the engine's device).
    void CreateMissingTexture();
    const Texture& GetMissingTexture();
    // Adjusts the description's sides, levels and format to what the engine's device takes; true when
    // nothing changed.
    bool AdjustToDeviceRequirements(qgImageInfo& info) const;

    // Converting loaders (keys and cache entries: key + ".dds" in the cache folder; levels 0: a full chain). A
    // source named as the commercial-at sign and the red, green, blue and alpha bytes in decimal ("@ 255 0 0
    // 255") is a plain colour; LoadTexture gives the colour texture of such a name.
    static bool IsColourName(const qkString& name);
    void LoadTexture(Texture& result, const qkString& name, uint32_t levels);
    void LoadTextureRGBX(Texture& result, const qkString& name, uint32_t levels);
    void LoadTextureDXT5(Texture& result, const qkString& name, uint32_t levels);
    void LoadTextureWithAlphaMap(Texture& result, const qkString& colourName, const qkString& alphaName,
                                 uint32_t levels);
    void LoadTextureWithAlphaMapRGBA(Texture& result, const qkString& colourName, const qkString& alphaName,
                                     uint32_t levels);
    void LoadTextureWithConstantAlpha(Texture& result, const qkString& name, uint32_t alpha, uint32_t levels);
    void LoadTextureWithColor(Texture& result, const qkString& name, uint32_t colour, uint32_t levels);
    void CreateColorTexture(Texture& result, uint32_t colour);
    void CreateColorTexture(Texture& result, float red, float green, float blue, float alpha);
    void LoadNormalMap(Texture& result, const qkString& name, float bumpScale, uint32_t levels, bool unique);
    // Loaders that convert nothing.
    void GetTexture(Texture& result, const qkString& name, uint32_t levels, bool unique);
    void LoadTextureFromStream(Texture& result, qkStreamIO& stream, const qkString& name, uint32_t levels, bool unique);
    void LoadCubeTexture(Texture& result, const std::vector<qkString>& faces, uint32_t levels, uint32_t usage,
                         uint32_t format, uint32_t pool);
    // Creators: a named one gives the stored texture of the name unchanged; the dynamic ones are never shared.
    // Empty when the texture cannot be made (reported).
    void CreateCubeTexture(Texture& result, const qkString& name, uint32_t edge, uint32_t levels, uint32_t usage,
                           uint32_t format, uint32_t pool);
    void CreateTexture(Texture& result, const qkString& name, uint32_t width, uint32_t height, uint32_t colourType,
                       uint32_t levels, bool scratch);
    void CreateDynamicTexture(Texture& result, uint32_t width, uint32_t height, uint32_t colourType, uint32_t levels,
                              bool scratch);
    void CreateTextureFromSurface(Texture& result, const qkString& name, const qgSurface& surface, uint32_t levels);
    void CreateTextureFromRegions(Texture& result, uint32_t width, uint32_t height, uint32_t colourType,
                                  std::vector<qgTextureRegion>& regions, uint32_t levels);

    // The six face names folder + base + suffix + extension, suffixes "_rt", "_lf", "_bk", "_fr", "_up", "_dn".
    static void BuildCubeFaceNames(std::vector<qkString>& names, const qkString& folder, const qkString& base,
                                   const qkString& extension);
    // "%s[%d]" with the program's counter of unique names (from 0, one more at every call).
    static qkString MakeUniqueName(const qkString& name);
    static void SetUniqueCounterForTests(int32_t next);
    // The key text of a colour: "[%d.%d.%d.%d]" of red, green, blue and alpha.
    static qkString ColorKeyText(uint32_t colour);

    // The cache (an empty entry name becomes the default one in the caller's string: cache folder + the
    // sources' titles + ".dds").
    bool TryToLoadDDSFile(const qkString& source, qgTextureDx& texture, qkString& entry);
    bool TryToLoadDDSFileMulti(const std::vector<qkString>& sources, qgTextureDx& texture, qkString& entry);
    void GenerateDDS(const qkString& entry, qgTextureDx& texture, const qkString& source);
    void GenerateDDSMulti(const qkString& entry, qgTextureDx& texture, const std::vector<qkString>& sources);
    qgTextureCacheSet& GetCacheSet() { return *m_CacheSet; }

private:
    // A conversion of the sources' surfaces (all read already) into the texture's surface.
    using Convert = boost::shared_ptr<qgSurface> (*)(float scale, const std::vector<boost::shared_ptr<qgSurface>>& in,
                                                     uint32_t value, float number);
    // The converting loaders' steps: lookup, cache, conversion, texture, cache write, store.
    void LoadConverted(Texture& result, const qkString& key, const std::vector<qkString>& sources, Convert convert,
                       uint32_t value, float number, uint32_t levels, bool lookup);
    qkString CacheEntryOf(const qkString& key);
    void Store(const qkString& key, const Texture& texture);
    Texture NewTexture(const qkString& name);

    Texture m_Empty;
    Texture m_Missing;
    qkStringHashTable<Texture> m_Table{100};
    std::unique_ptr<qgTextureCacheSet> m_CacheSet;
    std::vector<qgTextureLoadOptions> m_Options;
    qgTextureLoadOptions m_Default;
};
