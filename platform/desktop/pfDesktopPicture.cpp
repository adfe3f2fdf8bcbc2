// pfDesktopPicture: the picture's model, its loading through FreeImage and its wx static bitmap.
#include "pfDesktopPicture.h"

#include "pfDesktopImageFile.h"
#include "pfDesktopWxView.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/statbmp.h>

namespace {

// Holds a picture as 32-bit pixels and shows it in a wx static bitmap. LoadFile ends in SetPixels,
// which checks the size, stores the pixels, signals ChangePixels for the view to redraw, and then
// resizes the window to the picture.
class pfDesktopPictureView final : public pfDesktopWxView
{
public:
    pfDesktopPictureView(pfDesktopPicture* model, wxStaticBitmap* bitmap)
        : pfDesktopWxView(model, bitmap), m_Picture(model), m_Bitmap(bitmap)
    {
        ShowPixels();
        ApplyCommon();
    }

protected:
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        if (what != pfDesktopPicture::ChangePixels)
            return pfDesktopWxView::ShowOwnChange(what, first, second);
        ShowPixels();
        return true;
    }
    void ShowText() override {}

private:
    void ShowPixels()
    {
        const int32_t width = m_Picture->GetPictureWidth();
        const int32_t height = m_Picture->GetPictureHeight();
        if (width <= 0 || height <= 0)
        {
            m_Bitmap->SetBitmap(wxNullBitmap);
            return;
        }
        // The false leaves the buffer uncleared, which holds because the loop writes every byte:
        // SetPixels keeps the pixel count equal to width times height.
        wxImage image(width, height, false);
        unsigned char* rgb = image.GetData();
        // The lowest byte is red: 0x00336699 is written as 0x99, 0x66, 0x33.
        for (uint32_t pixel : m_Picture->GetPixels())
        {
            *rgb++ = static_cast<unsigned char>(pixel & 0xFF);
            *rgb++ = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            *rgb++ = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        }
        m_Bitmap->SetBitmap(wxBitmap(image));
    }

    pfDesktopPicture* m_Picture;
    wxStaticBitmap* m_Bitmap;
};

} // namespace

pfDesktopPicture::pfDesktopPicture(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

bool pfDesktopPicture::LoadFile(const char* name)
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    const bool loaded = pfDesktopReadImageFile(name, width, height, pixels);
    // Done after a failed read too, so the former picture does not remain.
    SetPixels(width, height, std::move(pixels));
    return loaded;
}

void pfDesktopPicture::SetPixels(int32_t width, int32_t height, std::vector<uint32_t> pixels)
{
    // A size that does not match the pixel count empties the picture: 2 by 3 needs exactly 6
    // pixels. The product is taken in size_t because 50000 by 50000 would overflow int32_t.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
    {
        width = 0;
        height = 0;
        pixels.clear();
    }
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(pixels);
    Changed(ChangePixels);
    const pfDesktopRect& rect = GetRect();
    Move(rect.m_X, rect.m_Y, width, height);
}

pfDesktopView* pfDesktopPicture::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopPictureView(this, new wxStaticBitmap(parentView->GetWxWindow(), wxID_ANY, wxNullBitmap));
}
