// pfDesktopCapture: the window's client area copied from the screen through wx.
#include "pfDesktopCapture.h"

#include "pfDesktopView.h"
#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

// Copies the window's rectangle of the screen into a bitmap and repacks its bytes as one word a
// pixel. A form other than wx, a missing view, a window not on the screen, an empty client area or
// a failed copy gives false. The results are written after the last of these checks, so a failure
// leaves the caller's values as they were.
bool pfDesktopCapture(const pfDesktopWindow& window, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels)
{
    pfDesktopView* view = window.GetView();
    wxWindow* wx = view != nullptr ? view->GetWxWindow() : nullptr;
    if (!pfDesktopWxRunning() || wx == nullptr || !wx->IsShownOnScreen())
        return false;
    // Pending repaints are carried out first, or the screen could still show the old picture.
    wx->Update();
    const wxSize size = wx->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // The screen's copy, not the window's own drawing: what a person sees, children and their themes included.
    const wxPoint origin = wx->ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        if (!memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y))
            return false;
        // The bitmap has to leave the memory DC before it is converted to an image.
        memory.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return false;
    width = size.x;
    height = size.y;
    pixels.assign(size_t(width) * size_t(height), 0);
    const unsigned char* rgb = image.GetData();
    for (uint32_t& pixel : pixels)
    {
        // Image bytes come as red, green, blue: 0x12, 0x34, 0x56 become 0x00563412.
        pixel = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
        rgb += 3;
    }
    return true;
}
