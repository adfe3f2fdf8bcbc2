// qgEngineDxDraw: the engine's list of draws, its debug font, the loading picture, its rectangles and screenshots.
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cstring>
#include <vector>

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

void qgEngineDx::ClearDrawList()
{
    m_Draws.clear();
    m_DroppedDraws = 0;
}

void qgEngineDx::SetDebugFont(qgFontDx* font)
{
    if (m_DebugFont != font)
        qkDELETE(m_DebugFont);
    m_DebugFont = font;
}

void qgEngineDx::SetLoadingPicture(const qgImageClass* picture)
{
    m_LoadingPicture = picture != nullptr && !picture->IsEmpty() ? picture : nullptr;
}

void qgEngineDx::DrawLoadingPicture(int32_t x, int32_t y)
{
    if (m_LoadingPicture == nullptr)
        return;
    ++m_Counters.m_Pictures;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Picture;
    record.m_X = float(x);
    record.m_Y = float(y);
    record.m_Width = float(m_LoadingPicture->GetWidth());
    record.m_Height = float(m_LoadingPicture->GetHeight());
    RecordDraw(record);
}

void qgEngineDx::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float depth)
{
    ++m_Counters.m_Rects;
    m_LastRect[0] = x;
    m_LastRect[1] = y;
    m_LastRect[2] = width;
    m_LastRect[3] = height;
    m_LastRectColour = colour;
    m_QuadRenderer->DrawRect(float(x), float(y), float(width), float(height), colour, depth);
}

void qgEngineDx::RequestScreenShot(const char* fileName)
{
    m_ScreenShotName = fileName != nullptr ? fileName : "";
    m_ScreenShotPending = !m_ScreenShotName.IsEmpty();
}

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

void qgEngineDx::TakeScreenShot()
{
    // A one-frame screenshot: the back buffer as it stands after the scene, before it is presented, in a
    // 24-bit BMP (rows bottom up, padded to four bytes).
    m_ScreenShotPending = false;
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    if (!ReadBackBuffer(pixels, width, height))
    {
        qkREPORT(0x80000142, "screenshot: the back buffer cannot be read");
        return;
    }
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&header](uint32_t at, uint32_t value) {
        for (uint32_t i = 0; i < 4; ++i)
            header[at + i] = uint8_t(value >> (8 * i));
    };
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    put32(34, imageBytes);
    std::vector<uint8_t> image(imageBytes, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t* row = image.data() + size_t(height - 1 - y) * rowBytes;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t(y) * width + x];
            row[3 * x + 0] = uint8_t(p);
            row[3 * x + 1] = uint8_t(p >> 8);
            row[3 * x + 2] = uint8_t(p >> 16);
        }
    }
    qkFile file;
    if (!file.Open(m_ScreenShotName.c_str(), "wb") || file.Write(header, 1, 54) != 54 ||
        file.Write(image.data(), 1, imageBytes) != imageBytes)
        qkREPORT(0x80000142, "screenshot: cannot write %s", m_ScreenShotName.c_str());
}
