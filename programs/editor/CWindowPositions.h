// CWindowPositions: the window places read from windowsusers.ini, applied to windows attached by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class pfDesktopWindow;

// One section per window name with the integer keys x, y, w and h (absent keys read 0). The editor reads the
// file once and never writes it; a window attached under a stored name moves to its x and y, keeping its size.
// A place that would leave the window off the screen is brought back onto it.
class CWindowPositions
{
public:
    struct Rect
    {
        int32_t m_X = 0;
        int32_t m_Y = 0;
        int32_t m_W = 0;
        int32_t m_H = 0;
    };

    // The sections of the file; false when it cannot be read (nothing stored).
    bool Load(const char* fileName);
    void Attach(pfDesktopWindow* window, const std::string& name);
    bool Find(const std::string& name, Rect& rect) const;
    pfDesktopWindow* FindWindow(const std::string& name) const;
    // The screen the places are kept on (by default 1024 x 768 at the origin).
    void SetScreen(int32_t width, int32_t height);

private:
    std::map<std::string, Rect> m_Rects;
    std::map<std::string, pfDesktopWindow*> m_Windows;
    int32_t m_ScreenWidth = 1024;
    int32_t m_ScreenHeight = 768;
};
