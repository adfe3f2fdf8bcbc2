// qgEngineDx: images converted to the back buffer's format and copied straight into the back buffer.
#include "qgEngineDx.h"

#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgImageClass.h"

#include <algorithm>
#include <cstring>

// Puts an image into the back buffer by copying its bytes, without a draw call.
// ConvertToBackBufferFormat changes the image in place to the format that CopyImageToBackBuffer
// demands; the copy silently does nothing for another format, inside a scene or when no part is
// visible.
bool qgEngineDx::ConvertToBackBufferFormat(qgImageClass& image)
{
    image.Convert(image, qgColorTypeDx::ToColorType(m_BackBufferDesc.Format));
    return true;
}

void qgEngineDx::CopyImageToBackBuffer(const qgImageClass& image, int32_t x, int32_t y)
{
    const int32_t backWidth = int32_t(m_BackBufferDesc.Width);
    const int32_t backHeight = int32_t(m_BackBufferDesc.Height);
    const uint32_t bytes = image.GetBytesPerPixel();
    if (m_InScene || image.IsEmpty() || bytes == 0 ||
        image.GetColorType() != qgColorTypeDx::ToColorType(m_BackBufferDesc.Format) || x >= backWidth ||
        y >= backHeight)
        return;
    const int32_t width = int32_t(image.GetWidth());
    const int32_t height = int32_t(image.GetHeight());
    // The part of the image inside the back buffer.
    const int32_t firstColumn = std::max(0, -x), firstRow = std::max(0, -y);
    // An image 100 wide at x = -30 on a back buffer 640 wide starts at column 30 and copies
    // min(100, 670) - 30 = 70 columns.
    const int32_t columns = std::min(width, backWidth - x) - firstColumn;
    const int32_t rows = std::min(height, backHeight - y) - firstRow;
    if (columns <= 0 || rows <= 0)
        return;
    pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
    pfD3DLOCKED_RECT locked;
    if (back == nullptr || back->LockRect(locked, nullptr, 0) != pfD3D_OK)
        return;
    // Both sides step by their own row size, since the surface's pitch may be larger than its
    // visible row.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y + firstRow + row) * size_t(locked.Pitch) +
                        size_t(x + firstColumn) * bytes,
                    image.GetRow(uint32_t(firstRow + row)) + size_t(firstColumn) * bytes, size_t(columns) * bytes);
    back->UnlockRect();
}
