// qgEngineDxDraw: the engine's list of draws, its debug font, the loading picture, its rectangles and screenshots.
#include "pfDiskPath.h"
#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Keeps a bounded list of what was drawn and draws rectangles in screen space on the render
// device. DrawLoadingPicture records its picture, has the texture made for the current device and
// passes it to DrawScreenQuad, which sets the states for one quad or shares those of an open
// BeginScreenQuads and EndScreenQuads pair. Screenshots take two steps: RequestScreenshot stores
// name, area and mode, and CaptureScreenshot uses that request up once, copying back buffer rows
// into an image that is saved or queued in m_CapturedImages.
void qgEngineDx::RecordDraw(const qgDrawRecord& record)
{
    // A program that runs for hours on the null device must not grow without bound: past the limit draws
    // are only counted.
    if (m_Draws.size() >= MaxRecordedDraws)
    {
        ++m_DroppedDraws;
        return;
    }
    m_Draws.push_back(record);
}

void qgEngineDx::RecordDraw(qgDrawRecord&& record)
{
    // The limit is tested before the move, so a dropped record keeps its contents.
    if (m_Draws.size() >= MaxRecordedDraws)
    {
        ++m_DroppedDraws;
        return;
    }
    m_Draws.push_back(std::move(record));
}

// Lets a caller skip building a record that would only be counted; DrawTxt of the font does so to
// save copying its text.
bool qgEngineDx::IsDrawListFull() const
{
    return m_Draws.size() >= MaxRecordedDraws;
}

void qgEngineDx::ClearDrawList()
{
    m_Draws.clear();
    // The dropped count belongs to the list just cleared, so both start again together.
    m_DroppedDraws = 0;
}

// The engine owns the font: the previous one is deleted here, and null just removes it. Passing
// the current font again must not delete it, hence the comparison.
void qgEngineDx::SetDebugFont(qgFontDx* font)
{
    if (m_DebugFont != font)
        qkDELETE(m_DebugFont);
    m_DebugFont = font;
}

// Only the pointer is kept, so the picture has to outlive its use here. An empty picture counts as
// none, which spares the later code a texture of size zero.
void qgEngineDx::SetLoadingPicture(const qgImageClass* picture)
{
    const qgImageClass* taken = picture != nullptr && !picture->IsEmpty() ? picture : nullptr;
    // A texture may be released only through the device that made it; one from another device is
    // merely forgotten below.
    if (taken != m_LoadingPicture && m_LoadingTexture != nullptr && m_LoadingTextureDevice == m_Device)
        m_Device->ReleaseTexture(m_LoadingTexture);
    if (taken != m_LoadingPicture)
        m_LoadingTexture = nullptr;
    m_LoadingPicture = taken;
}

// Needs m_LoadingPicture to be set, which DrawLoadingPicture checks first. Every failure leaves
// m_LoadingTexture null, so the next draw of the picture tries again.
void qgEngineDx::MakeLoadingTexture()
{
    // The texture belongs to the device it was made on; a new device needs its own.
    if (m_LoadingTexture != nullptr && m_LoadingTextureDevice == m_Device)
        return;
    m_LoadingTexture = nullptr;
    const qgImageClass& picture = *m_LoadingPicture;
    pfRenderTexture* texture = nullptr;
    if (m_Device->CreateTexture(picture.GetWidth(), picture.GetHeight(), 1, 0, pfD3DFMT_A8R8G8B8, texture) != pfD3D_OK)
        return;
    pfD3DLOCKED_RECT locked;
    if (texture->LockRect(0, locked, nullptr, 0) != pfD3D_OK)
    {
        // The texture is not yet stored in a member, so it would be lost if it were not released
        // here.
        m_Device->ReleaseTexture(texture);
        return;
    }
    // Any source format is turned into 32-bit ARGB. The bytes lie blue first: 0x10, 0x20, 0x30
    // become 0xFF302010. A palette index without an entry falls through to the grey case, where
    // 0x40 gives 0xFF404040, and a pixel size not handled below stays mid grey.
    const uint32_t bytes = picture.GetBytesPerPixel();
    for (uint32_t y = 0; y < picture.GetHeight(); ++y)
    {
        const uint8_t* row = picture.GetRow(y);
        uint32_t* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch));
        for (uint32_t x = 0; x < picture.GetWidth(); ++x)
        {
            const uint8_t* p = row + size_t(x) * bytes;
            uint32_t argb = 0xFF808080u;
            if (bytes >= 3)
                argb = (bytes == 4 && picture.GetFormat() == qgImageClass::PixelFormat_32Alpha ? uint32_t(p[3]) << 24
                                                                                               : 0xFF000000u) |
                       (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            else if (bytes == 1 && picture.GetFormat() == qgImageClass::PixelFormat_8Palette &&
                     picture.GetPalette().GetCount() > p[0])
            {
                const uint32_t c = picture.GetPalette()[p[0]];
                // The palette entry's top byte is replaced, so palette pictures are opaque.
                argb = 0xFF000000u | (c & 0x00FFFFFFu);
            }
            else if (bytes == 1)
                argb = 0xFF000000u | (uint32_t(p[0]) * 0x010101u);
            out[x] = argb;
        }
    }
    texture->UnlockRect(0);
    // Stored only once it is filled, together with its device, which the reuse test at the top
    // compares.
    m_LoadingTexture = texture;
    m_LoadingTextureDevice = m_Device;
}

// Opens a batch: saves the device's states and sets those shared by screen quads. Calls don't
// nest; a second one does nothing, and the first EndScreenQuads closes the batch.
void qgEngineDx::BeginScreenQuads()
{
    if (m_ScreenQuads.m_Open)
        return;
    pfRenderDevice& device = *m_Device;
    ScreenQuadStates& kept = m_ScreenQuads;
    kept.m_FVF = device.GetFVF();
    kept.m_Texture = device.GetTexture(0);
    kept.m_Blend = device.GetRenderState(pfD3DRS_ALPHABLENDENABLE);
    kept.m_Source = device.GetRenderState(pfD3DRS_SRCBLEND);
    kept.m_Destination = device.GetRenderState(pfD3DRS_DESTBLEND);
    // The state cache's default culls clockwise triangles, which a screen quad's first one is.
    kept.m_Cull = device.GetRenderState(pfD3DRS_CULLMODE);
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    device.SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA);
    device.SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA);
    // These two follow what is on the device now, starting from the values just read, so that
    // DrawScreenQuad can skip a set that would change nothing.
    kept.m_SetTexture = kept.m_Texture;
    kept.m_SetBlend = kept.m_Blend;
    kept.m_Open = true;
}

// Gives back the states that BeginScreenQuads saved; without an open batch there is nothing valid
// to restore, so it returns.
void qgEngineDx::EndScreenQuads()
{
    if (!m_ScreenQuads.m_Open)
        return;
    pfRenderDevice& device = *m_Device;
    const ScreenQuadStates& kept = m_ScreenQuads;
    device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, kept.m_Blend);
    device.SetRenderState(pfD3DRS_SRCBLEND, kept.m_Source);
    device.SetRenderState(pfD3DRS_DESTBLEND, kept.m_Destination);
    device.SetRenderState(pfD3DRS_CULLMODE, kept.m_Cull);
    device.SetTexture(0, kept.m_Texture);
    device.SetFVF(kept.m_FVF);
    m_ScreenQuads.m_Open = false;
}

void qgEngineDx::DrawScreenQuad(float x, float y, float width, float height, uint32_t colour, float depth,
                                const void* texture)
{
    struct Vertex
    {
        // The order and sizes must match the vertex format set in BeginScreenQuads: position with
        // rhw, then colour, then one pair of texture coordinates.
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    // Direct3D's pixel centres lie on whole coordinates: the edges of pixel x are at x - 0.5 and x + 0.5.
    const float left = x - 0.5f, top = y - 0.5f, right = x + width - 0.5f, bottom = y + height - 0.5f;
    // Strip order: the two triangles share the edge from right top to left bottom.
    const Vertex quad[4] = {{left, top, depth, 1.0f, colour, 0.0f, 0.0f},
                            {right, top, depth, 1.0f, colour, 1.0f, 0.0f},
                            {left, bottom, depth, 1.0f, colour, 0.0f, 1.0f},
                            {right, bottom, depth, 1.0f, colour, 1.0f, 1.0f}};
    // The screen drawing sets what it needs and gives the states back as they were: once for a whole batch.
    const bool single = !m_ScreenQuads.m_Open;
    if (single)
        BeginScreenQuads();
    pfRenderDevice& device = *m_Device;
    ScreenQuadStates& set = m_ScreenQuads;
    if (single || set.m_SetTexture != texture)
    {
        device.SetTexture(0, texture);
        set.m_SetTexture = texture;
    }
    // Blending depends on the colour's alpha alone: 0x80FFFFFF blends, while 0xFFFFFFFF is drawn
    // opaque even if the texture holds alpha.
    const uint32_t blend = (colour >> 24) != 0xFF ? 1 : 0;
    if (single || set.m_SetBlend != blend)
    {
        device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, blend);
        set.m_SetBlend = blend;
    }
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    AddPrimitives(2);
    if (single)
        EndScreenQuads();
}

void qgEngineDx::DrawLoadingPicture(int32_t x, int32_t y)
{
    if (m_LoadingPicture == nullptr)
        return;
    // The picture is counted and recorded before the texture is tried, so it appears in the list
    // even when the device can't make one.
    ++m_Counters.m_Pictures;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Picture;
    record.m_X = float(x);
    record.m_Y = float(y);
    record.m_Width = float(m_LoadingPicture->GetWidth());
    record.m_Height = float(m_LoadingPicture->GetHeight());
    RecordDraw(record);
    MakeLoadingTexture();
    if (m_LoadingTexture != nullptr)
        DrawScreenQuad(float(x), float(y), record.m_Width, record.m_Height, 0xFFFFFFFFu, 0.05f, m_LoadingTexture);
}

// Remembers the rectangle as x, y, width and height, not as edges, and leaves the drawing to the
// quad renderer.
void qgEngineDx::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float depth)
{
    ++m_Counters.m_Rects;
    m_LastRect[0] = x;
    m_LastRect[1] = y;
    m_LastRect[2] = width;
    m_LastRect[3] = height;
    m_LastRectColour = colour;
    m_QuadRenderer->DrawRect(qgScreenRect{float(x), float(y), float(width), float(height)}, depth, colour, true);
}

// Replaces a request still waiting. A null rectangle means the whole back buffer, whose size is
// looked up at capture time, and mode 0 cancels.
void qgEngineDx::RequestScreenshot(const char* fileName, const pfRECT* rect, int32_t mode)
{
    m_ScreenShotName = fileName != nullptr ? fileName : "";
    m_ScreenShotWhole = rect == nullptr;
    m_ScreenShotRect = rect != nullptr ? *rect : pfRECT();
    m_ScreenShotMode = mode;
    m_ScreenShotDue = false;
}

// Fills pixels with the back buffer's rows from the top, without padding: with a width of 100 and
// a pitch of 512, 400 bytes of each row are copied. On failure the three outputs are left
// untouched.
bool qgEngineDx::ReadBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height)
{
    pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
    if (back == nullptr)
        return false;
    pfD3DSURFACE_DESC desc;
    back->GetDesc(desc);
    pfD3DLOCKED_RECT locked;
    if (desc.Width == 0 || desc.Height == 0 || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return false;
    width = desc.Width;
    height = desc.Height;
    pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * width,
                    static_cast<const uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch), size_t(width) * 4);
    back->UnlockRect();
    return true;
}

void qgEngineDx::CaptureScreenshot()
{
    // The request is taken before anything can fail, so a failed capture is reported at most once
    // and not repeated every frame.
    const int32_t mode = m_ScreenShotMode;
    m_ScreenShotMode = 0;
    m_ScreenShotDue = false;
    if (mode == 0)
        return;
    pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
    if (back == nullptr)
        return;
    pfD3DSURFACE_DESC desc;
    back->GetDesc(desc);
    // The rectangle is clipped to the back buffer, so that no row is read outside the locked pixels.
    pfRECT rect = m_ScreenShotWhole ? pfRECT{0, 0, int32_t(desc.Width), int32_t(desc.Height)} : m_ScreenShotRect;
    // For an 800 by 600 back buffer, left -10, top 20, right 900, bottom 50 becomes 0, 20, 800,
    // 50, which is 800 by 30 pixels.
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = int32_t(std::min<int64_t>(rect.right, int64_t(desc.Width)));
    rect.bottom = int32_t(std::min<int64_t>(rect.bottom, int64_t(desc.Height)));
    if (rect.right <= rect.left || rect.bottom <= rect.top)
    {
        qkREPORT(qkERR_WARNING, "screenshot: the rectangle of %s lies outside the back buffer",
                 m_ScreenShotName.c_str());
        return;
    }
    const uint32_t width = uint32_t(rect.right - rect.left), height = uint32_t(rect.bottom - rect.top);
    qgImageClass image;
    pfD3DLOCKED_RECT locked;
    // The image takes the back buffer's own format so that rows can be copied as raw bytes. It is
    // sized before the lock, so a failure there leaves nothing to unlock.
    if (!image.SetSize(width, height, qgColorTypeDx::ToColorType(desc.Format)) ||
        back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
    {
        qkREPORT(0x80000142, "screenshot: the back buffer cannot be read");
        return;
    }
    const size_t pixelBytes = image.GetBytesPerPixel();
    // The source offset is row times pitch plus left times pixel size: top 20, y 3, left 5, pitch
    // 3200 and 4 bytes give 23 * 3200 + 20 = 73620.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(image.GetRow(y),
                    static_cast<const uint8_t*>(locked.pBits) +
                        size_t(uint32_t(rect.top) + y) * uint32_t(locked.Pitch) + size_t(rect.left) * pixelBytes,
                    pixelBytes * width);
    back->UnlockRect();
    auto picture = std::make_unique<qgImageClass>();
    if (!picture->Convert(image, qgImageClass::PixelFormat_24))
    {
        qkREPORT(0x80000142, "screenshot: the back buffer's format cannot be converted");
        return;
    }
    // Mode 1 writes the file; any other nonzero mode hands the picture to m_CapturedImages, which
    // then owns it.
    if (mode == 1)
        picture->Save(pfDiskPath(m_ScreenShotName.c_str()).c_str());
    else
        m_CapturedImages.push_back(std::move(picture));
}
