// pfDesktopPicture: a window that shows a picture, loaded from an image file, at its own size.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// The picture's pixels are its model (0x00BBGGRR words, rows from the top); its place takes the picture's
// size when one is loaded. Headless it keeps the pixels and its size all the same.
class pfDesktopPicture final : public pfDesktopWindow
{
public:
    pfDesktopPicture(pfDesktopWindow* parent, int32_t id);

    // Loads the image file (any kind the image library reads; the name is turned into a disk path) and takes
    // its size; false, with the picture left empty, when it cannot be read.
    bool LoadFile(const char* name);
    void SetPixels(int32_t width, int32_t height, std::vector<uint32_t> pixels);
    int32_t GetPictureWidth() const { return m_Width; }
    int32_t GetPictureHeight() const { return m_Height; }
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }

    // Layer use: the change number of the pixels.
    enum : uint32_t
    {
        ChangePixels = 100,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint32_t> m_Pixels;
};
