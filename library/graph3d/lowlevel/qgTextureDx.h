// qgTextureDx: the engine's 2-D texture: one device texture with its level chain, made and saved several ways.
#pragma once

#include "pfRenderTypes.h"
#include "qgTexture.h"
#include "qgTextureUtils.h"
#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <vector>

class pfRenderDevice;
class pfRenderTexture;
class qgSurface;
class qkStreamIO;

// One picture of a region texture: the colour and alpha image files (or a surface in their place) and the
// rectangle it covers in pixels of the top level.
struct qgTextureRegion
{
    qkString m_ColorName;
    qkString m_AlphaName;
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    qgTextureUtils::Surface m_Surface;
};

// A managed texture of the engine's device. It is made from an image file or stream, an empty description,
// a surface or a list of regions; its level description is read from the device only when a size or format
// is asked after a creation. A failed creation is reported and leaves the object without a device texture.
class qgTextureDx : public qgTexture
{
public:
    explicit qgTextureDx(const char* name) : qgTexture(name) {}
    virtual ~qgTextureDx();
    qgTextureDx(const qgTextureDx&) = delete;
    qgTextureDx& operator=(const qgTextureDx&) = delete;

    // The number of levels of a full chain for that size, down to 1 x 1.
    static uint32_t GetFullMipCount(uint32_t width, uint32_t height);

    // The image file (mounted archives or disk) at its own size and format with the level count (0: the
    // full chain); a DDS file gives its own levels, the others are filtered from the top one.
    virtual bool CreateFromFile(const char* fileName, uint32_t levels);
    virtual bool CreateFromStream(qkStreamIO& stream, uint32_t levels);
    // A level (or its rectangle, null: whole) as a BMP or a DDS file; false without a texture, for a level
    // past the chain, or when the file was not written.
    virtual bool SaveLevelAsBmp(const char* fileName, const pfRECT* rect, uint32_t level);
    virtual bool SaveLevelAsDds(const char* fileName, const pfRECT* rect, uint32_t level);
    // The whole texture as a DDS file appended to the stream (nothing without a texture; true either way).
    virtual bool SaveToStream(qkStreamIO& stream);
    virtual bool SaveToFile(const char* fileName);
    // The most detailed level drawn; the device is told only of a change.
    virtual void SetLOD(uint32_t level);
    virtual uint32_t GetLOD() const { return m_LOD; }
    // The texture on a stage of the device.
    virtual void Activate(uint32_t stage);
    virtual pfRenderTexture* GetD3DTexture() const { return m_Texture; }
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    virtual uint32_t GetTextureType() const { return 0; }

    // An empty texture of the size, colour type and level count (the device's closest format where it lacks
    // the type's own); scratch textures are kept in system memory by the device as any other here.
    bool Create(uint32_t width, uint32_t height, uint32_t colourType, uint32_t levels, bool scratch);
    // A texture of the surface's size and format whose every level is filtered from the whole surface.
    bool CreateFromSurface(const qgSurface& surface, uint32_t levels);
    // A texture of the size and colour type whose levels are assembled from the regions (see the region
    // record); a region with no alpha name takes its image's own size into its record.
    bool CreateFromRegions(uint32_t width, uint32_t height, uint32_t colourType, std::vector<qgTextureRegion>& regions,
                           uint32_t levels);
    // The source rectangle of the image file into the destination rectangle of level 0, both clipped.
    bool LoadRegionFromFile(const char* fileName, const qgRect& source, const qgRect& destination);
    // An empty texture of the size, device format and level count whose level 0 takes the data (the level's
    // bytes in the format) when given.
    bool CreateWithData(uint32_t width, uint32_t height, uint32_t format, uint32_t levels, const void* data);

    uint32_t GetWidth();
    uint32_t GetHeight();
    void GetSize(uint32_t& width, uint32_t& height);
    uint32_t GetColorType();
    uint32_t GetFormat();
    virtual uint32_t GetLevelCount() const;
    uint32_t GetMipCount() const { return GetLevelCount(); }
    bool IsCreated() const { return m_Texture != nullptr; }
    // The times the level description was read from the device.
    uint32_t GetDescriptionReads() const { return m_DescriptionReads; }

    // Locks a whole level: its bits, pitch in bytes and description, until UnlockSurface.
    bool LockSurface(uint32_t level, void*& bits, int32_t& pitch, pfD3DSURFACE_DESC& desc);
    void UnlockSurface();
    // A dynamic texture (the device's dynamic usage) of the size and level count in 32-bit colour with alpha,
    // bytes in memory blue, green, red, alpha (A8R8G8B8); it is rewritten whole through Lock and Unlock.
    bool CreateDynamic(uint32_t width, uint32_t height, uint32_t levels);
    bool IsDynamic() const { return m_Usage == pfD3DUSAGE_DYNAMIC; }
    // Locks level 0 for writing, discarding its contents (a dynamic texture) or keeping them (any other);
    // false without a texture or while a level is locked.
    bool Lock(void*& bits, int32_t& pitch);
    void Unlock() { UnlockSurface(); }
    // A level's pixels as a surface of its size and format, and back; false past the chain.
    bool ReadLevel(uint32_t level, qgSurface& surface) const;
    bool WriteLevel(uint32_t level, const qgSurface& surface);

    // Uses a device texture made elsewhere; the owner device releases it at the end (null: not released).
    void AttachDeviceTexture(pfRenderTexture* texture, pfRenderDevice* owner);
    // Lets the device texture go (on the engine's device; a device that went took its textures with it).
    virtual void Release();

protected:
    // The level description read from the device texture now.
    void RefreshDescription();
    // Takes a size and format in place of a device texture's (render targets without texture, cubes).
    void SetDescription(const pfD3DSURFACE_DESC& desc);

private:
    bool MakeTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t levels, uint32_t usage = 0);
    bool FillLevelsFrom(const qgSurface& source, uint32_t firstLevel);

    pfRenderTexture* m_Texture = nullptr;
    pfRenderDevice* m_Device = nullptr;
    pfD3DSURFACE_DESC m_Desc;
    uint32_t m_LOD = 0;
    uint32_t m_LevelCount = 0;
    uint32_t m_DescriptionReads = 0;
    int32_t m_LockedLevel = -1;
    uint32_t m_Usage = 0;
    bool m_DescStale = true;
};

qkSHARED_DECLARE(qgTextureDx);
