// pfDesktopTypes: the keys, mouse buttons, rectangles and colours that the desktop windows speak.
#pragma once

#include <cstdint>

// Virtual key numbers, the same as the keyboard layer's, so that code written against either reads alike.
enum : uint32_t
{
    pfDK_BACK = 0x08,
    pfDK_TAB = 0x09,
    pfDK_RETURN = 0x0D,
    pfDK_SHIFT = 0x10,
    pfDK_CONTROL = 0x11,
    pfDK_MENU = 0x12,
    pfDK_ESCAPE = 0x1B,
    pfDK_SPACE = 0x20,
    pfDK_PRIOR = 0x21,
    pfDK_NEXT = 0x22,
    pfDK_END = 0x23,
    pfDK_HOME = 0x24,
    pfDK_LEFT = 0x25,
    pfDK_UP = 0x26,
    pfDK_RIGHT = 0x27,
    pfDK_DOWN = 0x28,
    pfDK_INSERT = 0x2D,
    pfDK_DELETE = 0x2E,
    pfDK_F1 = 0x70,
    pfDK_F2,
    pfDK_F3,
    pfDK_F4,
    pfDK_F5,
    pfDK_F6,
    pfDK_F7,
    pfDK_F8,
    pfDK_F9,
    pfDK_F10,
    pfDK_F11,
    pfDK_F12,
};

// What a key did: went down, came up, or typed a character.
enum class pfDesktopKeyKind
{
    Down,
    Up,
    Char,
};

// One key event: the virtual key for Down and Up (letters and digits as their upper-case ASCII codes), the
// character for Char (control characters as a terminal gives them: Ctrl+O is 15), and the modifiers held.
struct pfDesktopKey
{
    pfDesktopKeyKind m_Kind = pfDesktopKeyKind::Down;
    uint32_t m_Code = 0;
    bool m_Shift = false;
    bool m_Control = false;
    bool m_Alt = false;
};

enum class pfDesktopButton
{
    Left,
    Right,
    Middle,
};

// A rectangle in pixels; a child's place is in its parent's client area.
struct pfDesktopRect
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// Colours are 0x00BBGGRR words, red in the low byte.
inline constexpr uint32_t pfDesktopRGB(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
