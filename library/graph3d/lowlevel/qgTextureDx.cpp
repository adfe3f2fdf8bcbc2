// qgTextureDx: creation of the device texture and its levels, regions, saves, level of detail and locks.
#include "qgTextureDx.h"

#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgDDSFile.h"
#include "qgDXTCoder.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgUtils.h"
#include "qkCString.h"
#include "qkFile.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <algorithm>
#include <cstring>

namespace {

// Used to choose the 32-bit fallback in MakeTexture. Formats not listed, DXT1 among them, count as
// having alpha, so the fallback does not drop an alpha channel that may be there.
bool HasAlpha(uint32_t format)
{
    switch (format)
    {
    case qgSurface::Format_X8R8G8B8:
    case qgSurface::Format_R8G8B8:
    case qgSurface::Format_R5G6B5:
    case qgSurface::Format_X1R5G5B5:
    case qgSurface::Format_X4R4G4B4:
    case qgSurface::Format_L8:
        return false;
    default:
        return true;
    }
}

// The rows of a level in memory: block rows for the DXT formats.
uint32_t TextureLevelRows(uint32_t format, uint32_t height)
{
    // The division rounds up, as a partly filled block still takes a whole row: a height of 5
    // gives 2 rows, and a height of 1 gives 1.
    return qgDXTCoder::IsDXTFormat(format) ? (height + 3) / 4 : height;
}

// Picks the pixels of a region: a ready surface first, then a colour file alone, then colour and
// alpha files together. The filter that fits the case is returned alongside. The region is not
// const because the size of a loaded colour image is written back to it.
qgTextureUtils::Surface RegionSource(qgTextureRegion& region, uint32_t& filter)
{
    filter = qgTextureUtils::Filter_Triangle;
    if (region.m_Surface)
        return region.m_Surface;
    if (region.m_AlphaName.IsEmpty())
    {
        qgTextureUtils::Surface colour = qgTextureUtils::LoadSurfaceFromFile(region.m_ColorName.c_str());
        // Combining with white sets full alpha, so a colour image used alone is opaque.
        qgTextureUtils::Surface merged =
            qgTextureUtils::CombineColorAndAlpha(colour, qgTextureUtils::CreateColorSurface(0xFFFFFFFFu));
        if (colour)
        {
            region.m_Width = colour->GetWidth();
            region.m_Height = colour->GetHeight();
        }
        return merged;
    }
    filter = qgTextureUtils::Filter_Default;
    // The same file named for both means that the image carries its own alpha, so it is loaded
    // once and used as it is. The names are compared without regard to case.
    if (!region.m_ColorName.IsEmpty() && qkStrICmp(region.m_ColorName.c_str(), region.m_AlphaName.c_str()) == 0)
        return qgTextureUtils::LoadSurfaceFromFile(region.m_ColorName.c_str());
    return qgUtils::CreateSurfaceFromColorAndAlpha(region.m_ColorName, region.m_AlphaName, region.m_Width,
                                                   region.m_Height);
}

} // namespace

qgTextureDx::~qgTextureDx()
{
    qkPROBASE_SCOPE("qgTextureDx::Destroy");
    Release();
}

// Counts the halvings of the longer side down to 1, plus the top level: 256 x 64 goes 256, 128,
// 64, 32, 16, 8, 4, 2, 1 and gives 9.
uint32_t qgTextureDx::GetFullMipCount(uint32_t width, uint32_t height)
{
    uint32_t count = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

// Brings the object back to the empty state. It can be called repeatedly, and the functions that
// make or attach a texture call it first, so an old texture does not leak.
void qgTextureDx::Release()
{
    // Has to come first: it needs m_Texture to unlock the level, and the pointer is cleared below.
    UnlockSurface();
    if (m_Texture != nullptr)
    {
        qkPROBASE_SCOPE("Release");
        // A device that is no longer the engine's took its textures with it.
        qgEngineDx* engine = qgEngineDx::Get();
        // The device is only compared by address here and is called only if it is still the
        // current engine's, so a device that is gone is not touched.
        if (m_Device != nullptr && engine != nullptr && &engine->GetDevice() == m_Device)
            m_Device->ReleaseTexture(m_Texture);
    }
    m_Texture = nullptr;
    m_Device = nullptr;
    m_LevelCount = 0;
    m_LOD = 0;
    m_DescStale = true;
}

// Takes over a texture made elsewhere, which the next Release hands back to the given owner. The
// description is not read now but when a getter first asks for it.
void qgTextureDx::AttachDeviceTexture(pfRenderTexture* texture, pfRenderDevice* owner)
{
    Release();
    m_Texture = texture;
    m_Device = owner;
    m_DescStale = true;
}

// The Create functions come through here. The old texture is released before anything is checked,
// so after a failure the object is empty and does not still hold its former texture.
bool qgTextureDx::MakeTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t levels, uint32_t usage)
{
    Release();
    // Release leaves the usage alone, so it is cleared here; CreateDynamic sets it again once its
    // texture exists.
    m_Usage = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx: %s: no engine to make the texture on", GetName().c_str());
        return false;
    }
    pfRenderDevice& device = engine->GetDevice();
    const uint32_t full = GetFullMipCount(width, height);
    // Zero levels means the full chain, and a larger request is cut to it: 20 levels for 256 x 256
    // become 9.
    const uint32_t count = levels == 0 ? full : std::min(levels, full);
    pfRenderTexture* texture = nullptr;
    // Sizes out of range, and formats for which no level size can be worked out, are refused
    // before the device is asked.
    if (width == 0 || height == 0 || width > qgSurface::MaxSide || height > qgSurface::MaxSide ||
        qgSurface::GetLevelBytes(format, width, height) == 0)
        texture = nullptr;
    else if (device.CreateTexture(width, height, count, usage, format, texture) != pfD3D_OK || texture == nullptr)
    {
        // As the device's texture maker does, the closest format the device takes: 32 bits.
        const uint32_t closest = HasAlpha(format) ? qgSurface::Format_A8R8G8B8 : qgSurface::Format_X8R8G8B8;
        // The texture may therefore have another format than the one requested. Callers that copy
        // pixels have to go by GetFormat or by the level's description, not by the format they
        // passed in.
        if (device.CreateTexture(width, height, count, usage, closest, texture) != pfD3D_OK)
            texture = nullptr;
    }
    if (texture == nullptr)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx: %s: no texture of %u x %u in format %u", GetName().c_str(), width, height,
                 format);
        return false;
    }
    m_Texture = texture;
    m_Device = &device;
    RefreshDescription();
    return true;
}

void qgTextureDx::RefreshDescription()
{
    // Without a texture there is nothing to read: m_Desc keeps its last values and stays marked as
    // stale.
    if (m_Texture == nullptr)
        return;
    m_Texture->GetLevelDesc(0, m_Desc);
    m_LevelCount = m_Texture->GetLevelCount();
    m_DescStale = false;
    ++m_DescriptionReads;
}

// Puts a known description in place, so that the getters answer from it without asking the device
// until it is next marked stale.
void qgTextureDx::SetDescription(const pfD3DSURFACE_DESC& desc)
{
    m_Desc = desc;
    m_DescStale = false;
}

// The size and format getters read the description on first use and then answer from m_Desc.
uint32_t qgTextureDx::GetWidth()
{
    if (m_DescStale)
        RefreshDescription();
    return m_Desc.Width;
}

uint32_t qgTextureDx::GetHeight()
{
    if (m_DescStale)
        RefreshDescription();
    return m_Desc.Height;
}

void qgTextureDx::GetSize(uint32_t& width, uint32_t& height)
{
    width = GetWidth();
    height = GetHeight();
}

uint32_t qgTextureDx::GetFormat()
{
    if (m_DescStale)
        RefreshDescription();
    return m_Desc.Format;
}

uint32_t qgTextureDx::GetColorType()
{
    return qgColorTypeDx::ToColorType(GetFormat());
}

// Asks the texture itself and not m_LevelCount, so the answer is right even while the description
// is stale. Zero without a texture also keeps the level loops from running.
uint32_t qgTextureDx::GetLevelCount() const
{
    return m_Texture != nullptr ? m_Texture->GetLevelCount() : 0;
}

// Copies a level into a surface that is created here with the level's own size and format,
// whatever the surface held before.
bool qgTextureDx::ReadLevel(uint32_t level, qgSurface& surface) const
{
    if (m_Texture == nullptr || level >= m_Texture->GetLevelCount())
        return false;
    pfD3DSURFACE_DESC desc;
    m_Texture->GetLevelDesc(level, desc);
    if (!surface.Create(desc.Width, desc.Height, desc.Format))
        return false;
    pfD3DLOCKED_RECT locked;
    if (m_Texture->LockRect(level, locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return false;
    const size_t rowBytes = size_t(qgSurface::GetRowBytes(desc.Format, desc.Width));
    // Copied row by row because the device's pitch can be larger than the row, while the surface's
    // rows lie close together. A 16 x 16 level in DXT1 has 4 block rows of 32 bytes each, 128
    // bytes in all.
    for (uint32_t row = 0; row < TextureLevelRows(desc.Format, desc.Height); ++row)
        std::memcpy(surface.GetData() + row * rowBytes, static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch,
                    rowBytes);
    m_Texture->UnlockRect(level);
    return true;
}

// The reverse of ReadLevel, with no conversion: size and format have to match the level exactly,
// or nothing is written. Callers with other pixels bring them into a matching surface with
// CopySurface first.
bool qgTextureDx::WriteLevel(uint32_t level, const qgSurface& surface)
{
    if (m_Texture == nullptr || level >= m_Texture->GetLevelCount())
        return false;
    pfD3DSURFACE_DESC desc;
    m_Texture->GetLevelDesc(level, desc);
    if (surface.GetWidth() != desc.Width || surface.GetHeight() != desc.Height || surface.GetFormat() != desc.Format)
        return false;
    pfD3DLOCKED_RECT locked;
    if (m_Texture->LockRect(level, locked, nullptr, 0) != pfD3D_OK)
        return false;
    const size_t rowBytes = size_t(qgSurface::GetRowBytes(desc.Format, desc.Width));
    for (uint32_t row = 0; row < TextureLevelRows(desc.Format, desc.Height); ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, surface.GetData() + row * rowBytes,
                    rowBytes);
    m_Texture->UnlockRect(level);
    return true;
}

// Each level is filtered straight from the source and not from the level above, so filtering and
// compression losses do not add up down the chain. CopySurface also converts to the level's
// format, which covers the fallback of MakeTexture.
bool qgTextureDx::FillLevelsFrom(const qgSurface& source, uint32_t firstLevel)
{
    for (uint32_t level = firstLevel; level < GetLevelCount(); ++level)
    {
        pfD3DSURFACE_DESC desc;
        m_Texture->GetLevelDesc(level, desc);
        qgSurface target;
        if (!target.Create(desc.Width, desc.Height, desc.Format) ||
            !qgTextureUtils::CopySurface(target, source, qgTextureUtils::Filter_Triangle, nullptr, nullptr) ||
            !WriteLevel(level, target))
            return false;
    }
    return true;
}

// Makes the texture without filling it. The last parameter is unnamed and has no effect.
bool qgTextureDx::Create(uint32_t width, uint32_t height, uint32_t colourType, uint32_t levels, bool)
{
    return MakeTexture(width, height, qgColorTypeDx::ToD3DFormat(colourType), levels);
}

bool qgTextureDx::CreateWithData(uint32_t width, uint32_t height, uint32_t format, uint32_t levels, const void* data)
{
    if (!MakeTexture(width, height, format, levels))
        return false;
    // No data is a valid request for a texture to be filled later.
    if (data == nullptr)
        return true;
    qgSurface level0;
    if (!level0.Create(width, height, format))
        return false;
    // The data has to hold a whole top level in the given format with its rows close together, as
    // level0.GetSize() bytes are read from it.
    std::memcpy(level0.GetData(), data, level0.GetSize());
    if (GetFormat() == format)
        return WriteLevel(0, level0);
    // Reached when the device took the 32-bit fallback: the pixels then need converting, which
    // FillLevelsFrom does.
    return FillLevelsFrom(level0, 0);
}

bool qgTextureDx::CreateFromSurface(const qgSurface& surface, uint32_t levels)
{
    qkPROBASE_SCOPE("qgTextureDx::CreateFromSurface");
    if (surface.IsEmpty() || !MakeTexture(surface.GetWidth(), surface.GetHeight(), surface.GetFormat(), levels))
        return false;
    // A partly filled texture is not kept: on failure the object is left empty.
    if (!FillLevelsFrom(surface, 0))
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::CreateFromSurface: %s: the levels cannot be filled", GetName().c_str());
        Release();
        return false;
    }
    return true;
}

bool qgTextureDx::CreateFromFile(const char* fileName, uint32_t levels)
{
    qkPROBASE_SCOPE("qgTextureDx::CreateFromFile");
    qkStreamBin stream;
    if (fileName == nullptr || !stream.Open(fileName))
        return false;
    const bool made = CreateFromStream(stream, levels);
    stream.Close();
    return made;
}

// Reads the whole stream into memory and then takes one of two ways: a DDS file is recognised by
// its mark and copied level by level, and anything else is decoded as an image and filtered into
// all the levels.
bool qgTextureDx::CreateFromStream(qkStreamIO& stream, uint32_t levels)
{
    qkPROBASE_SCOPE("qgTextureDx::CreateFromStream");
    Release();
    qkPROBASE_SCOPE("D3DXCreateTextureFromFileInMemoryEx");
    std::vector<uint8_t> bytes(stream.GetLength());
    stream.Seek(0, SEEK_SET);
    if (!bytes.empty() && stream.Read(bytes.data(), 1, uint32_t(bytes.size())) != bytes.size())
        return false;
    // The image decoder below reads the same stream from its start, so the position used up by the
    // read above is set back.
    stream.Seek(0, SEEK_SET);
    qgDDSFile::Info dds;
    if (qgDDSFile::HasMark(bytes.data(), bytes.size()))
    {
        // A DDS file's own levels go in as they are; the levels it lacks are filtered from its top one.
        if (!qgDDSFile::ReadInfo(bytes.data(), bytes.size(), GetName().c_str(), dds) ||
            !MakeTexture(dds.m_Width, dds.m_Height, dds.m_Format, levels))
            return false;
        // Moves through the file's levels, which lie one after another from the largest down. For
        // 8 x 8 in DXT1 they take 32, 8, 8 and 8 bytes, so they start 0, 32, 40 and 48 bytes into
        // the data.
        size_t offset = dds.m_DataOffset;
        qgSurface top;
        for (uint32_t level = 0; level < GetLevelCount(); ++level)
        {
            pfD3DSURFACE_DESC desc;
            m_Texture->GetLevelDesc(level, desc);
            qgSurface source;
            if (level < dds.m_Levels)
            {
                // A side stops at 1 while the other goes on shrinking: 8 x 2 at level 2 is 2 x 1,
                // not 2 x 0.
                const uint32_t w = std::max(1u, dds.m_Width >> level), h = std::max(1u, dds.m_Height >> level);
                source.Create(w, h, dds.m_Format);
                std::memcpy(source.GetData(), bytes.data() + offset, source.GetSize());
                offset += source.GetSize();
                // The top level is kept apart because source lasts for one turn of the loop, and
                // later levels that the file lacks are filtered from it.
                if (level == 0 && top.Create(w, h, dds.m_Format))
                    std::memcpy(top.GetData(), source.GetData(), source.GetSize());
            }
            const qgSurface& from = level < dds.m_Levels ? source : top;
            qgSurface target;
            // Matching levels go in byte for byte, which spares compressed data a second
            // compression. The rest, such as those of a texture in the fallback format, are
            // resampled and converted.
            if (desc.Format == from.GetFormat() && desc.Width == from.GetWidth() && desc.Height == from.GetHeight())
                WriteLevel(level, from);
            else if (target.Create(desc.Width, desc.Height, desc.Format) &&
                     qgTextureUtils::CopySurface(target, from, qgTextureUtils::Filter_Triangle, nullptr, nullptr))
                WriteLevel(level, target);
        }
        return true;
    }
    // The image's description and pixels come from one decoding of its bytes.
    qgImageInfo info;
    qgTextureUtils::Surface picture = qgUtils::LoadImage(stream, GetName().c_str(), &info);
    if (!picture || !MakeTexture(info.m_Width, info.m_Height, info.m_Format, levels))
        return false;
    FillLevelsFrom(*picture, 0);
    return true;
}

// Composes each level from the regions anew, with their positions scaled to it, and does not
// shrink the finished top level. Sources given by name are therefore loaded again for every level.
bool qgTextureDx::CreateFromRegions(uint32_t width, uint32_t height, uint32_t colourType,
                                    std::vector<qgTextureRegion>& regions, uint32_t levels)
{
    if (!Create(width, height, colourType, levels, false))
        return false;
    for (uint32_t level = 0; level < GetLevelCount(); ++level)
    {
        // Reading the level first gives a surface of the right size and format, and the parts that
        // no region covers are written back as they were.
        qgSurface surface;
        if (!ReadLevel(level, surface))
            return false;
        const uint32_t w = surface.GetWidth(), h = surface.GetHeight();
        for (qgTextureRegion& region : regions)
        {
            pfRECT destination;
            // Scales the region from the full size to this level, dropping fractions. In a texture
            // 256 wide, level 1 is 128 wide, so a region at 64 with a width of 32 runs from 32 to
            // 48.
            destination.left = int32_t(float(region.m_X) * float(w) / float(width));
            destination.right = destination.left + int32_t(float(w) * float(region.m_Width) / float(width));
            destination.top = int32_t(float(region.m_Y) * float(h) / float(height));
            destination.bottom = destination.top + int32_t(float(h) * float(region.m_Height) / float(height));
            uint32_t filter = 0;
            qgTextureUtils::Surface source = RegionSource(region, filter);
            // A region whose source cannot be loaded is skipped and the others are still drawn.
            if (source)
                qgTextureUtils::CopySurface(surface, *source, filter, nullptr, &destination);
        }
        WriteLevel(level, surface);
    }
    return true;
}

// Changes part of the top level only; the smaller levels keep their pixels. The level is read,
// drawn on and written back whole, because CopySurface works on surfaces and not on the device
// texture.
bool qgTextureDx::LoadRegionFromFile(const char* fileName, const qgRect& source, const qgRect& destination)
{
    qkStreamBin stream;
    if (m_Texture == nullptr || fileName == nullptr || !stream.Open(fileName))
        return false;
    qgTextureUtils::Surface picture = qgUtils::LoadSurfaceFromStreamBin(stream, fileName);
    qgSurface level;
    if (!picture || !ReadLevel(0, level))
        return false;
    // Turns position and size into edges, the right and bottom ones lying just past the area: 10,
    // 20 with a size of 30 x 40 becomes 10, 20, 40, 60.
    const pfRECT from{int32_t(source.m_X), int32_t(source.m_Y), int32_t(source.m_X + source.m_Width),
                      int32_t(source.m_Y + source.m_Height)};
    const pfRECT to{int32_t(destination.m_X), int32_t(destination.m_Y), int32_t(destination.m_X + destination.m_Width),
                    int32_t(destination.m_Y + destination.m_Height)};
    return qgTextureUtils::CopySurface(level, *picture, qgTextureUtils::Filter_Triangle, &from, &to) &&
           WriteLevel(0, level);
}

// Works on a copy of the level, so the texture is not locked while the file is written. A level
// that does not exist gives false through ReadLevel.
bool qgTextureDx::SaveLevelAsBmp(const char* fileName, const pfRECT* rect, uint32_t level)
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    return surface && ReadLevel(level, *surface) && qgTextureUtils::SaveSurfaceAsBmp(fileName, surface, rect);
}

bool qgTextureDx::SaveLevelAsDds(const char* fileName, const pfRECT* rect, uint32_t level)
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    return surface && ReadLevel(level, *surface) && qgTextureUtils::SaveSurfaceAsDds(fileName, surface, rect);
}

// Writes all the levels as one DDS file in the texture's own format. The result is true even when
// there was nothing to write, so a caller that needs to know looks at the stream's length, as
// SaveToFile does.
bool qgTextureDx::SaveToStream(qkStreamIO& stream)
{
    if (m_Texture == nullptr)
        return true;
    std::vector<qgSurface> levels(GetLevelCount());
    std::vector<const uint8_t*> data;
    for (uint32_t level = 0; level < levels.size(); ++level)
    {
        if (!ReadLevel(level, levels[level]))
            return true;
        // The pointers lead into the surfaces in levels. That vector has its full size from the
        // start and does not grow, so they stay valid until the write.
        data.push_back(levels[level].GetData());
    }
    std::vector<uint8_t> bytes;
    qgDDSFile::Write(bytes, levels[0].GetWidth(), levels[0].GetHeight(), levels[0].GetFormat(), data);
    stream.Write(bytes.data(), 1, uint32_t(bytes.size()));
    return true;
}

bool qgTextureDx::SaveToFile(const char* fileName)
{
    if (m_Texture == nullptr || fileName == nullptr)
        return false;
    qkStreamBin bytes;
    // The file is put together in memory first, so that nothing is opened on disk when there are
    // no bytes to save.
    SaveToStream(bytes);
    qkFile file;
    if (bytes.GetLength() == 0 || !file.Open(fileName, "wb"))
        return false;
    // A short write, on a full disk for instance, is reported as failure.
    const bool whole = file.Write(bytes.GetBuffer(), 1, bytes.GetLength()) == bytes.GetLength();
    file.Close();
    return whole;
}

void qgTextureDx::SetLOD(uint32_t level)
{
    // Repeated requests for the same level do not reach the device. Release sets m_LOD back to 0,
    // so the comparison starts afresh with the next texture.
    if (m_Texture == nullptr || level == m_LOD)
        return;
    m_Texture->SetLOD(level);
    m_LOD = level;
}

// Without an engine nothing happens; without a texture the stage is given a null pointer.
void qgTextureDx::Activate(uint32_t stage)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().SetTexture(stage, m_Texture);
}

// Gives direct access to one level until UnlockSurface is called. The outputs are cleared first,
// so after a failure the caller finds a null pointer and an empty description, not old values.
bool qgTextureDx::LockSurface(uint32_t level, void*& bits, int32_t& pitch, pfD3DSURFACE_DESC& desc)
{
    desc = pfD3DSURFACE_DESC();
    bits = nullptr;
    pitch = 0;
    // Only one level can be locked at a time, as m_LockedLevel holds a single number, with -1 for
    // none. A second request fails until the first lock is given back.
    if (m_Texture == nullptr || m_LockedLevel >= 0 || level >= GetLevelCount())
        return false;
    pfD3DLOCKED_RECT locked;
    if (m_Texture->LockRect(level, locked, nullptr, 0) != pfD3D_OK)
        return false;
    m_Texture->GetLevelDesc(level, desc);
    m_LockedLevel = int32_t(level);
    bits = locked.pBits;
    pitch = locked.Pitch;
    return true;
}

bool qgTextureDx::CreateDynamic(uint32_t width, uint32_t height, uint32_t levels)
{
    if (!MakeTexture(width, height, qgSurface::Format_A8R8G8B8, levels, pfD3DUSAGE_DYNAMIC))
        return false;
    // Set after the texture is made, because MakeTexture clears the usage.
    m_Usage = pfD3DUSAGE_DYNAMIC;
    return true;
}

// Locks the top level, sharing m_LockedLevel with LockSurface, so the two exclude each other and
// both end with UnlockSurface.
bool qgTextureDx::Lock(void*& bits, int32_t& pitch)
{
    bits = nullptr;
    pitch = 0;
    if (m_Texture == nullptr || m_LockedLevel >= 0 || GetLevelCount() == 0)
        return false;
    pfD3DLOCKED_RECT locked;
    // Discarding lets the device hand out fresh memory without waiting for drawing that still uses
    // the old. The former pixels are then lost, so the caller has to write the whole level.
    // Direct3D allows this flag for dynamic textures only; others are locked with their contents
    // kept.
    if (m_Texture->LockRect(0, locked, nullptr, IsDynamic() ? uint32_t(pfD3DLOCK_DISCARD) : 0u) != pfD3D_OK)
        return false;
    m_LockedLevel = 0;
    bits = locked.pBits;
    pitch = locked.Pitch;
    return true;
}

// Without a lock this leaves the device alone, which lets Release call it every time.
void qgTextureDx::UnlockSurface()
{
    qkPROBASE_SCOPE("qgTextureDx::UnlockSurface");
    if (m_LockedLevel >= 0 && m_Texture != nullptr)
        m_Texture->UnlockRect(uint32_t(m_LockedLevel));
    m_LockedLevel = -1;
}

// The slot that headers free of Boost hold a texture reference in.
template class qkSharedSlot<qgTextureDx>;
