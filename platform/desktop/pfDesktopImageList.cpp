// pfDesktopImageList: images cut from a strip, the mask colour made transparent.
#include "pfDesktopImageList.h"

#include "pfDesktopImageFile.h"

// Cuts a strip, given as pixels or read from a file, into equal tiles and appends them to the
// images already held. Opacity is decided here, once per pixel, so readers get finished pixels by
// index.
size_t pfDesktopImageList::AddStrip(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                                    uint32_t maskColour)
{
    if (m_Width <= 0 || m_Height <= 0 || width <= 0 || height < m_Height ||
        pixels.size() < size_t(width) * size_t(height))
        return 0;
    const uint32_t mask = maskColour & 0x00FFFFFFu;
    size_t added = 0;
    // Only whole tiles count: a strip 50 wide with 16-wide images gives left = 0, 16 and 32, and
    // the last two columns are dropped.
    for (int32_t left = 0; left + m_Width <= width; left += m_Width, ++added)
    {
        std::vector<uint32_t> image(size_t(m_Width) * size_t(m_Height));
        for (int32_t y = 0; y < m_Height; ++y)
            for (int32_t x = 0; x < m_Width; ++x)
            {
                const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(left + x)] & 0x00FFFFFFu;
                // A masked pixel loses its colour as well as its alpha.
                image[size_t(y) * size_t(m_Width) + size_t(x)] = pixel == mask ? 0u : pixel | 0xFF000000u;
            }
        m_Images.push_back(std::move(image));
    }
    return added;
}

size_t pfDesktopImageList::LoadStrip(const std::string& file, uint32_t maskColour)
{
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!pfDesktopReadImageFile(file.c_str(), width, height, pixels))
        return 0;
    return AddStrip(width, height, pixels, maskColour);
}

const std::vector<uint32_t>& pfDesktopImageList::GetImage(size_t index) const
{
    // Static, because the returned reference must outlive the call.
    static const std::vector<uint32_t> s_None;
    return index < m_Images.size() ? m_Images[index] : s_None;
}
