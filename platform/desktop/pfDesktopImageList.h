// pfDesktopImageList: a list of small images of one size, cut from a strip, with a colour that shows through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Images of one width and height, each kept as 0xAABBGGRR pixels row by row from the top: a pixel of the strip's
// mask colour is transparent (alpha 0), every other one opaque. Trees and lists show image i of their list where
// an item names index i.
class pfDesktopImageList
{
public:
    pfDesktopImageList() = default;
    pfDesktopImageList(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}

    // Cuts the strip (0x00BBGGRR pixels, rows from the top) from the left into as many whole images as it holds
    // across, the rows below the image height left out; the number of images appended (0 for a strip lower than
    // an image or pixels that do not fill it).
    size_t AddStrip(int32_t width, int32_t height, const std::vector<uint32_t>& pixels, uint32_t maskColour);
    // The same from an image file (any kind the desktop's image reader reads); 0 when it cannot be read.
    size_t LoadStrip(const std::string& file, uint32_t maskColour);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    size_t GetCount() const { return m_Images.size(); }
    bool IsEmpty() const { return m_Images.empty(); }
    // The image's pixels; an empty list for an index past the end.
    const std::vector<uint32_t>& GetImage(size_t index) const;

    bool operator==(const pfDesktopImageList& other) const = default;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<std::vector<uint32_t>> m_Images;
};
