// qgScreenshooter: the high-resolution screenshot, a picture of N x N screens rendered one tile a frame.
#include "qgScreenshooter.h"

#include "pfDiskPath.h"
#include "pfRenderDevice.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qkPath.h"
#include "qkReportError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The right-handed off-centre perspective of a near-plane window (left, right, bottom, top).
qmMatrix PerspectiveOffCenterRH(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    // With row vectors, At(2, 3) = -1 makes w equal to -z, and At(2, 0) and At(2, 1) are 0 for a
    // centred window. Depth runs from 0 to 1: z = -nearZ gives (-farZ * nearZ + nearZ * farZ) /
    // (nearZ - farZ) = 0. An empty window or equal depths would divide by zero.
    qmMatrix m;
    m.SetIdentity();
    m.At(0, 0) = 2.0f * nearZ / (right - left);
    m.At(1, 1) = 2.0f * nearZ / (top - bottom);
    m.At(2, 0) = (left + right) / (right - left);
    m.At(2, 1) = (top + bottom) / (top - bottom);
    m.At(2, 2) = farZ / (nearZ - farZ);
    m.At(2, 3) = -1.0f;
    m.At(3, 2) = nearZ * farZ / (nearZ - farZ);
    m.At(3, 3) = 0.0f;
    return m;
}

bool Fits(uint64_t tiles, uint32_t width, uint32_t height)
{
    // The sides are multiplied in 64 bits, so a large scale cannot wrap round and seem to fit.
    // Four tiles of 1000 x 500 make 4000 x 2000, or 32,000,000 bytes.
    const uint64_t w = tiles * width, h = tiles * height;
    return w <= qgSurface::MaxSide && h <= qgSurface::MaxSide && w * h * 4 <= qgSurface::MaxBytes;
}

} // namespace

qgScreenshooter::qgScreenshooter() = default;

// Defined where qgSurface is a complete type: the header only declares it, and the unique_ptr
// needs the definition to delete the picture.
qgScreenshooter::~qgScreenshooter() = default;

uint32_t qgScreenshooter::FitTilesPerSide(uint32_t tilesPerSide, uint32_t width, uint32_t height)
{
    uint32_t tiles = tilesPerSide == 0 ? 1 : tilesPerSide;
    if (width == 0 || height == 0)
        return tiles;
    // The side limit bounds the scale directly; the byte limit then lowers it step by step.
    tiles = std::min(tiles, std::max(1u, qgSurface::MaxSide / std::max(width, height)));
    // A single tile is not tested, so a screen that is itself past the limits is left to Create in
    // Start.
    while (tiles > 1 && !Fits(tiles, width, height))
        --tiles;
    return tiles;
}

bool qgScreenshooter::Start(const char* folder, const char* baseName, uint32_t tilesPerSide)
{
    qkString path(folder != nullptr ? folder : "");
    qkAddTrailingBackslash(path);
    const std::time_t now = m_Clock ? m_Clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char suffix[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The stamp stops at seconds,
    // so two starts within one second with the same folder and base name share a file name.
    std::snprintf(suffix, sizeof(suffix), " - %04d.%02d.%02d %02d.%02d.%02d.bmp", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    qgEngineDx* engine = qgEngineDx::Get();
    pfRenderSurface* back = engine != nullptr ? engine->GetDevice().GetBackBuffer(0, 0) : nullptr;
    // A picture still in progress is dropped unwritten here, even if this start then fails.
    m_Picture.reset();
    m_Active = false;
    if (back == nullptr)
    {
        qkREPORT(qkERR_WARNING, "qgScreenshooter::Start: there is no back buffer to take a picture of");
        return false;
    }
    pfD3DSURFACE_DESC desc;
    back->GetDesc(desc);
    m_ScreenWidth = desc.Width;
    m_ScreenHeight = desc.Height;
    const uint32_t asked = tilesPerSide == 0 ? 1 : tilesPerSide;
    const uint32_t tiles = FitTilesPerSide(asked, m_ScreenWidth, m_ScreenHeight);
    if (tiles != asked)
        qkREPORT(qkERR_WARNING, "qgScreenshooter::Start: a scale of %u passes the largest picture; %u is taken", asked,
                 tiles);
    m_FileName = path + (baseName != nullptr ? baseName : "") + suffix;
    m_TilesPerSide = tiles;
    m_TileIndex = 0;
    // The picture is held by this screenshooter alone, so it goes as soon as it is written.
    auto picture = std::make_unique<qgSurface>();
    // On failure the name, scale and tile index are already the new ones, but with no picture and
    // m_Active false CaptureTile does nothing.
    if (!picture->Create(tiles * m_ScreenWidth, tiles * m_ScreenHeight, qgSurface::Format_A8R8G8B8))
    {
        qkREPORT(qkERR_WARNING, "qgScreenshooter::Start: no room for a picture of %u x %u", tiles * m_ScreenWidth,
                 tiles * m_ScreenHeight);
        return false;
    }
    m_Picture = std::move(picture);
    m_Active = true;
    return true;
}

// m_Fov is the horizontal angle, and the vertical half-extent t comes to r / m_Aspect. With 90
// degrees, aspect 2 and near 1, r is 1 and t is 0.5; for N = 2, tile 1 (column 1, row 0) gets left
// 0, right 1, top 0.5, bottom 0. The next call overwrites the matrix returned.
const qmMatrix& qgScreenshooter::SetTileProjection(const qgCameraMdl& camera, bool apply)
{
    const uint32_t n = m_TilesPerSide == 0 ? 1 : m_TilesPerSide;
    const float count = float(n);
    const float column = float(m_TileIndex % n);
    const float row = float(m_TileIndex / n);
    const float fovY = 2.0f * std::atan(std::tan(camera.m_Fov / 2.0f) / camera.m_Aspect);
    const float t = camera.m_Near * std::tan(fovY / 2.0f);
    const float r = camera.m_Near * std::tan(camera.m_Fov / 2.0f);
    // A column's right edge is computed just as the next column's left edge is, and rows work the
    // same way, so neighbouring tiles meet without a gap or an overlap.
    const float left = r - 2.0f * r * (count - column) / count;
    const float right = r - 2.0f * r * (count - column - 1.0f) / count;
    const float top = t - 2.0f * t * row / count;
    const float bottom = t - 2.0f * t * (row + 1.0f) / count;
    m_TileProjection = PerspectiveOffCenterRH(left, right, bottom, top, camera.m_Near, camera.m_Far);
    m_FullProjection = PerspectiveOffCenterRH(-r, r, -t, t, camera.m_Near, camera.m_Far);
    if (apply)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->SetProjectionMatrix(m_TileProjection, true);
    return m_TileProjection;
}

// Call it after the tile's frame is drawn and before the next SetTileProjection, because it
// advances the index from which the projection is computed.
void qgScreenshooter::CaptureTile()
{
    if (!m_Active || !m_Picture)
        return;
    const uint32_t n = m_TilesPerSide;
    const uint32_t column = m_TileIndex % n, row = m_TileIndex / n;
    const qgTextureUtils::Surface back = qgTextureUtils::CopyBackBuffer();
    if (back)
    {
        // The back buffer is the size it had at Start; a larger one gives its top left, a smaller one leaves
        // the rest of the tile as it was.
        const pfRECT from{0, 0, int32_t(m_ScreenWidth), int32_t(m_ScreenHeight)};
        const pfRECT to{int32_t(column * m_ScreenWidth), int32_t(row * m_ScreenHeight),
                        int32_t((column + 1) * m_ScreenWidth), int32_t((row + 1) * m_ScreenHeight)};
        pfRECT source = from;
        source.right = std::min(source.right, int32_t(back->GetWidth()));
        source.bottom = std::min(source.bottom, int32_t(back->GetHeight()));
        pfRECT target = to;
        target.right = target.left + (source.right - source.left);
        target.bottom = target.top + (source.bottom - source.top);
        qgTextureUtils::CopySurface(*m_Picture, *back, qgTextureUtils::Filter_Box, &source, &target);
    }
    // The index moves on even when no copy of the back buffer was obtained; that tile stays
    // unfilled and the picture still reaches its end.
    ++m_TileIndex;
    if (m_TileIndex >= n * n)
        Save();
}

bool qgScreenshooter::Save()
{
    // Idle, there is nothing to write.
    if (!m_Picture)
    {
        m_Active = false;
        return false;
    }
    qgImageClass image;
    const bool saved = image.Attach(m_Picture->GetData(), m_Picture->GetWidth(), m_Picture->GetHeight(),
                                    qgImageClass::PixelFormat_32Alpha, false) &&
                       image.Save(pfDiskPath(m_FileName.c_str()).c_str());
    if (!saved)
        qkREPORT(0x80000020, "failed to save screenshoot <%s>", pfDisplayPath(m_FileName.c_str()).c_str());
    // The picture goes whether or not it was written, so a failed save cannot be repeated. The
    // file name stays readable.
    m_Picture.reset();
    m_Active = false;
    return saved;
}

// The column is counted from the right here and the row from the top: for N = 4, tile 4 (column 0,
// row 1) turns u into u / 4 + 0.75 and v into v / 4 + 0.25.
void qgScreenshooter::GetTileTextureMatrix(qmMatrix& matrix) const
{
    const uint32_t n = m_TilesPerSide == 0 ? 1 : m_TilesPerSide;
    const float count = float(n);
    const float column = float(m_TileIndex % n);
    const float row = float(m_TileIndex / n);
    qmMatrix translation, scaling;
    translation.SetTranslationMatrix(P3f((count - 1.0f - column) / count, row / count, 0.0f));
    scaling.SetIdentity();
    scaling.SetScaling(P3f(1.0f / count, 1.0f / count, 1.0f));
    // A coordinate is scaled first, then moved.
    matrix.SetProduct(translation, scaling);
}
