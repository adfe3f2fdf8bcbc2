// qgCubeTextureDx: creation of cube textures, reading and writing DDS cubes, and the faces' turns.
#include "qgCubeTextureDx.h"

#include "pfRenderDevice.h"
#include "qgDDSFile.h"
#include "qgDXTCoder.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <algorithm>
#include <cstring>

namespace {

// Owns one device cube texture and moves pixels between it and qgSurface objects, face by face and
// level by level. Both builders, from a DDS stream and from six pictures, first call Create, which
// drops the former cube, then fill the faces through WriteFace, the counterpart of ReadFace, on
// which saving relies. Missing or scaled levels come from qgTextureUtils::CopySurface, which
// targets a surface of the level's own size and format. The device that made the cube is
// remembered with it, because Release hands the cube back to that device alone.
uint32_t LevelRows(uint32_t format, uint32_t height)
{
    return qgDXTCoder::IsDXTFormat(format) ? (height + 3) / 4 : height;
}

} // namespace

qgCubeTextureDx::~qgCubeTextureDx()
{
    // Needed here although the base class has a Release too: once the base destructor runs, this
    // override is no longer reached.
    Release();
}

void qgCubeTextureDx::Release()
{
    if (m_Cube != nullptr)
    {
        qgEngineDx* engine = qgEngineDx::Get();
        // The remembered device is compared by address before it is used. When the engine is gone
        // or runs on another device, the cube pointer is merely dropped.
        if (m_CubeDevice != nullptr && engine != nullptr && &engine->GetDevice() == m_CubeDevice)
            m_CubeDevice->ReleaseCubeTexture(m_Cube);
    }
    m_Cube = nullptr;
    m_CubeDevice = nullptr;
    qgTextureDx::Release();
}

uint32_t qgCubeTextureDx::GetLevelCount() const
{
    // With no cube the count is 0, so loops over the levels do nothing.
    return m_Cube != nullptr ? m_Cube->GetLevelCount() : 0;
}

bool qgCubeTextureDx::Create(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t)
{
    // The old cube goes before the arguments are checked, so a failed Create leaves the object
    // empty rather than with its former picture.
    Release();
    qgEngineDx* engine = qgEngineDx::Get();
    // A format for which GetLevelBytes gives 0 is refused before the device is asked, since the
    // faces pass through surfaces of that format.
    if (engine == nullptr || edge == 0 || edge > qgSurface::MaxSide ||
        qgSurface::GetLevelBytes(format, edge, edge) == 0)
    {
        qkREPORT(qkERR_FAILED, "qgCubeTextureDx: %s: no cube of edge %u in format %u", GetName().c_str(), edge, format);
        return false;
    }
    pfRenderDevice& device = engine->GetDevice();
    pfRenderCubeTexture* cube = nullptr;
    if (device.CreateCubeTexture(edge, levels, usage, format, cube) != pfD3D_OK || cube == nullptr)
    {
        qkREPORT(qkERR_FAILED, "qgCubeTextureDx: %s: the device makes no cube of edge %u in format %u",
                 GetName().c_str(), edge, format);
        return false;
    }
    m_Cube = cube;
    m_CubeDevice = &device;
    // Level 0's description is kept because SaveToStream takes the edge and format of the file
    // from it.
    m_Cube->GetLevelDesc(0, m_Level0);
    SetDescription(m_Level0);
    return true;
}

bool qgCubeTextureDx::ReadFace(uint32_t face, uint32_t level, qgSurface& surface) const
{
    if (m_Cube == nullptr || face >= 6 || level >= m_Cube->GetLevelCount())
        return false;
    pfD3DSURFACE_DESC desc;
    m_Cube->GetLevelDesc(level, desc);
    pfD3DLOCKED_RECT locked;
    // The surface is made before the lock is tried, so neither failure leaves a level locked.
    if (!surface.Create(desc.Width, desc.Height, desc.Format) ||
        m_Cube->LockRect(face, level, locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return false;
    const size_t rowBytes = size_t(qgSurface::GetRowBytes(desc.Format, desc.Width));
    // Rows are copied one at a time because the device's pitch may be wider than a packed surface
    // row. For DXT formats a row is a line of 4 x 4 blocks: height 64 gives 16 rows, and height 2
    // still gives (2 + 3) / 4 = 1.
    for (uint32_t row = 0; row < LevelRows(desc.Format, desc.Height); ++row)
        std::memcpy(surface.GetData() + row * rowBytes, static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch,
                    rowBytes);
    m_Cube->UnlockRect(face, level);
    return true;
}

bool qgCubeTextureDx::WriteFace(uint32_t face, uint32_t level, const qgSurface& surface)
{
    if (m_Cube == nullptr || face >= 6 || level >= m_Cube->GetLevelCount())
        return false;
    pfD3DSURFACE_DESC desc;
    m_Cube->GetLevelDesc(level, desc);
    // Nothing is scaled or converted here; a surface that differs in size or format is refused, so
    // callers first prepare one from the level's description.
    if (surface.GetWidth() != desc.Width || surface.GetHeight() != desc.Height || surface.GetFormat() != desc.Format)
        return false;
    pfD3DLOCKED_RECT locked;
    if (m_Cube->LockRect(face, level, locked, nullptr, 0) != pfD3D_OK)
        return false;
    const size_t rowBytes = size_t(qgSurface::GetRowBytes(desc.Format, desc.Width));
    for (uint32_t row = 0; row < LevelRows(desc.Format, desc.Height); ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, surface.GetData() + row * rowBytes,
                    rowBytes);
    m_Cube->UnlockRect(face, level);
    return true;
}

bool qgCubeTextureDx::CreateFromStream(qkStreamIO& stream, uint32_t levels)
{
    qkPROBASE_SCOPE("qgCubeTextureDx::CreateFromStream");
    Release();
    qkPROBASE_SCOPE("D3DXCreateCubeTextureFromFileInMemoryEx");
    std::vector<uint8_t> bytes(stream.GetLength());
    stream.Seek(0, SEEK_SET);
    if (!bytes.empty() && stream.Read(bytes.data(), 1, uint32_t(bytes.size())) != bytes.size())
        return false;
    // After a complete read the stream stands at its start again, whether or not the bytes prove
    // to be a cube.
    stream.Seek(0, SEEK_SET);
    qgDDSFile::Info dds;
    if (!qgDDSFile::IsCube(bytes.data(), bytes.size()))
    {
        qkREPORT(qkERR_FAILED, "qgCubeTextureDx: %s: the stream holds no cube", GetName().c_str());
        return false;
    }
    if (!qgDDSFile::ReadCubeInfo(bytes.data(), bytes.size(), GetName().c_str(), dds) ||
        !Create(dds.m_Width, levels == 0 ? dds.m_Levels : levels, 0, dds.m_Format, pfD3DPOOL_MANAGED))
        return false;
    // ReadCubeInfo has checked that six whole chains follow this offset, which is what the copies
    // below count on.
    size_t offset = dds.m_DataOffset;
    for (uint32_t face = 0; face < 6; ++face)
    {
        qgSurface top;
        for (uint32_t level = 0; level < dds.m_Levels; ++level)
        {
            const uint32_t side = std::max(1u, dds.m_Width >> level);
            qgSurface source;
            source.Create(side, side, dds.m_Format);
            std::memcpy(source.GetData(), bytes.data() + offset, source.GetSize());
            // The offset also moves past levels the cube does not keep, because the next face
            // follows the whole chain. With edge 4, A8R8G8B8 and 3 levels, a face takes 64 + 16 +
            // 4 = 84 bytes, even if the cube was made with one level.
            offset += source.GetSize();
            // The top level outlives its pass because the filtering below starts from it, not from
            // the level above: with 1 level in the stream and 3 in the cube, levels 1 and 2 both
            // come from it.
            if (level == 0 && top.Create(side, side, dds.m_Format))
                std::memcpy(top.GetData(), source.GetData(), source.GetSize());
            if (level < GetLevelCount())
                WriteFace(face, level, source);
        }
        // Levels the stream lacks are filtered from its top one.
        for (uint32_t level = dds.m_Levels; level < GetLevelCount(); ++level)
        {
            pfD3DSURFACE_DESC desc;
            m_Cube->GetLevelDesc(level, desc);
            qgSurface target;
            if (target.Create(desc.Width, desc.Height, desc.Format) &&
                qgTextureUtils::CopySurface(target, top, qgTextureUtils::Filter_Triangle, nullptr, nullptr))
                WriteFace(face, level, target);
        }
    }
    return true;
}

// Walks the destination and looks up the source pixel for each place. With edge 4, destination
// (row 0, column 1) reads source (1, 0) for face 0, (2, 3) for face 1, (3, 1) for faces 2 and 4,
// and (0, 2) for faces 3 and 5. Both surfaces must be packed 32-bit squares of the same edge, and
// distinct, since pixels are read after others have been written.
void qgCubeTextureDx::TransformFace(uint32_t face, const qgSurface& source, qgSurface& destination)
{
    const uint32_t edge = source.GetWidth();
    const auto* from = reinterpret_cast<const uint32_t*>(source.GetData());
    auto* to = reinterpret_cast<uint32_t*>(destination.GetData());
    for (uint32_t row = 0; row < edge; ++row)
        for (uint32_t column = 0; column < edge; ++column)
        {
            uint32_t r = row, c = column;
            switch (face)
            {
            case 0:
                r = column;
                c = row;
                break;
            case 1:
                r = edge - 1 - column;
                c = edge - 1 - row;
                break;
            case 2:
            case 4:
                r = edge - 1 - row;
                break;
            default:
                c = edge - 1 - column;
                break;
            }
            std::memcpy(to + size_t(row) * edge + column, from + size_t(r) * edge + c, 4);
        }
}

bool qgCubeTextureDx::CreateFromFaces(const std::vector<qkString>& faces, uint32_t edge, uint32_t levels,
                                      uint32_t usage, uint32_t format, uint32_t pool)
{
    if (faces.size() != 6 || !Create(edge, levels, usage, format, pool))
        return false;
    qgSurface scratch;
    // 32-bit whatever the cube's format, because TransformFace moves pixels of 4 bytes;
    // CopySurface converts afterwards. One scratch serves all faces, as each turn overwrites every
    // pixel.
    if (!scratch.Create(edge, edge, qgSurface::Format_A8R8G8B8))
    {
        Release();
        return false;
    }
    for (uint32_t face = 0; face < 6; ++face)
    {
        qkStreamBin stream;
        qgTextureUtils::Surface picture;
        if (stream.Open(faces[face].c_str()))
            picture = qgUtils::CreateSurfaceFromStreamBin(stream, edge, edge, qgSurface::Format_A8R8G8B8);
        // A file that does not open leaves the picture empty, so it shares this report with one
        // that cannot be decoded.
        if (!picture)
        {
            qkREPORT(qkERR_FAILED, "qgCubeTextureDx: %s: the face %s cannot be read", GetName().c_str(),
                     faces[face].c_str());
            // Faces already written go too, so a partly filled cube is never kept.
            Release();
            return false;
        }
        TransformFace(face, *picture, scratch);
        // Level 0 takes this path as well, since even at full size the picture may need converting
        // to the cube's format.
        for (uint32_t level = 0; level < GetLevelCount(); ++level)
        {
            pfD3DSURFACE_DESC desc;
            m_Cube->GetLevelDesc(level, desc);
            qgSurface target;
            if (target.Create(desc.Width, desc.Height, desc.Format) &&
                qgTextureUtils::CopySurface(target, scratch, qgTextureUtils::Filter_Triangle, nullptr, nullptr))
                WriteFace(face, level, target);
        }
    }
    return true;
}

bool qgCubeTextureDx::SaveToStream(qkStreamIO& stream)
{
    if (m_Cube == nullptr)
        return true;
    const uint32_t count = GetLevelCount();
    // Sized once, before pointers are taken: growing the vector later could move the surfaces that
    // the entries of data point into.
    std::vector<qgSurface> surfaces(6 * count);
    std::vector<const uint8_t*> data;
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < count; ++level)
        {
            // The order WriteCube expects, each face's chain in turn: with 3 levels, face 2 level
            // 1 is entry 7.
            qgSurface& surface = surfaces[face * count + level];
            if (!ReadFace(face, level, surface))
                return true;
            data.push_back(surface.GetData());
        }
    std::vector<uint8_t> bytes;
    qgDDSFile::WriteCube(bytes, m_Level0.Width, m_Level0.Format, data);
    stream.Write(bytes.data(), 1, uint32_t(bytes.size()));
    return true;
}

void qgCubeTextureDx::Activate(uint32_t stage)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().SetTexture(stage, m_Cube);
}
