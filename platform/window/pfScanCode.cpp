// pfScanCode: the tables from SDL's scancodes to the keyboard's scan codes and to virtual keys.
#include "pfScanCode.h"

#include <SDL.h>

namespace {

// Translates keys between SDL scancodes, PC scan codes and virtual keys, starting from one list of
// rows. The first lookup expands the rows into two arrays indexed by SDL scancode, so the forward
// lookups are a single array read, while the way back from a virtual key searches the array. Two
// further helpers work without the tables: one folds left and right modifiers into their generic
// key, the other packs the key data of a message.
struct KeyRow
{
    SDL_Scancode m_Sdl;
    // Bit 7 tells an extended key from its plain twin: left control is 0x1D, right control 0x9D.
    // pfMakeKeyData takes the two parts apart again.
    uint8_t m_ScanCode;
    // Need not be unique: Return and the keypad's Enter both carry 0x0D.
    uint8_t m_VirtualKey;
};

// Scan codes are the PC keyboard's set-1 codes, extended keys with bit 7 set; virtual keys as the key
// messages carry them (letters and digits as their characters).
const KeyRow kRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B},
    {SDL_SCANCODE_1, 0x02, '1'},
    {SDL_SCANCODE_2, 0x03, '2'},
    {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'},
    {SDL_SCANCODE_5, 0x06, '5'},
    {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'},
    {SDL_SCANCODE_8, 0x09, '8'},
    {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, 0xBD},
    {SDL_SCANCODE_EQUALS, 0x0D, 0xBB},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08},
    {SDL_SCANCODE_TAB, 0x0F, 0x09},
    {SDL_SCANCODE_Q, 0x10, 'Q'},
    {SDL_SCANCODE_W, 0x11, 'W'},
    {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'},
    {SDL_SCANCODE_T, 0x14, 'T'},
    {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'},
    {SDL_SCANCODE_I, 0x17, 'I'},
    {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D},
    {SDL_SCANCODE_LCTRL, 0x1D, 0xA2},
    {SDL_SCANCODE_A, 0x1E, 'A'},
    {SDL_SCANCODE_S, 0x1F, 'S'},
    {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'},
    {SDL_SCANCODE_G, 0x22, 'G'},
    {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'},
    {SDL_SCANCODE_K, 0x25, 'K'},
    {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0},
    {SDL_SCANCODE_LSHIFT, 0x2A, 0xA0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC},
    {SDL_SCANCODE_Z, 0x2C, 'Z'},
    {SDL_SCANCODE_X, 0x2D, 'X'},
    {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'},
    {SDL_SCANCODE_B, 0x30, 'B'},
    {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, 0xBC},
    {SDL_SCANCODE_PERIOD, 0x34, 0xBE},
    {SDL_SCANCODE_SLASH, 0x35, 0xBF},
    {SDL_SCANCODE_RSHIFT, 0x36, 0xA1},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A},
    {SDL_SCANCODE_LALT, 0x38, 0xA4},
    {SDL_SCANCODE_SPACE, 0x39, 0x20},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14},
    {SDL_SCANCODE_F1, 0x3B, 0x70},
    {SDL_SCANCODE_F2, 0x3C, 0x71},
    {SDL_SCANCODE_F3, 0x3D, 0x72},
    {SDL_SCANCODE_F4, 0x3E, 0x73},
    {SDL_SCANCODE_F5, 0x3F, 0x74},
    {SDL_SCANCODE_F6, 0x40, 0x75},
    {SDL_SCANCODE_F7, 0x41, 0x76},
    {SDL_SCANCODE_F8, 0x42, 0x77},
    {SDL_SCANCODE_F9, 0x43, 0x78},
    {SDL_SCANCODE_F10, 0x44, 0x79},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91},
    {SDL_SCANCODE_KP_7, 0x47, 0x67},
    {SDL_SCANCODE_KP_8, 0x48, 0x68},
    {SDL_SCANCODE_KP_9, 0x49, 0x69},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61},
    {SDL_SCANCODE_KP_2, 0x50, 0x62},
    {SDL_SCANCODE_KP_3, 0x51, 0x63},
    {SDL_SCANCODE_KP_0, 0x52, 0x60},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2},
    {SDL_SCANCODE_F11, 0x57, 0x7A},
    {SDL_SCANCODE_F12, 0x58, 0x7B},
    {SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D},
    {SDL_SCANCODE_RCTRL, 0x9D, 0xA3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, 0x2C},
    {SDL_SCANCODE_RALT, 0xB8, 0xA5},
    {SDL_SCANCODE_PAUSE, 0xC5, 0x13},
    {SDL_SCANCODE_HOME, 0xC7, 0x24},
    {SDL_SCANCODE_UP, 0xC8, 0x26},
    {SDL_SCANCODE_PAGEUP, 0xC9, 0x21},
    {SDL_SCANCODE_LEFT, 0xCB, 0x25},
    {SDL_SCANCODE_RIGHT, 0xCD, 0x27},
    {SDL_SCANCODE_END, 0xCF, 0x23},
    {SDL_SCANCODE_DOWN, 0xD0, 0x28},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, 0x22},
    {SDL_SCANCODE_INSERT, 0xD2, 0x2D},
    {SDL_SCANCODE_DELETE, 0xD3, 0x2E},
    {SDL_SCANCODE_LGUI, 0xDB, 0x5B},
    {SDL_SCANCODE_RGUI, 0xDC, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0xDD, 0x5D},
};

struct Tables
{
    // Entries start at 0, which stands for a key without a code; scancodes that have no row keep
    // it.
    uint8_t m_ScanCode[SDL_NUM_SCANCODES] = {};
    uint8_t m_VirtualKey[SDL_NUM_SCANCODES] = {};
    Tables()
    {
        for (const KeyRow& row : kRows)
        {
            // The SDL scancode is the index, so a second row for the same scancode would overwrite
            // the first.
            m_ScanCode[row.m_Sdl] = row.m_ScanCode;
            m_VirtualKey[row.m_Sdl] = row.m_VirtualKey;
        }
    }
};

const Tables& GetTables()
{
    // Built once, at the first call, and constant afterwards.
    static const Tables s_Tables;
    return s_Tables;
}

} // namespace

uint8_t pfScanCodeFromSdl(int32_t sdlScancode)
{
    // The number comes from outside and is used as an index, so values beyond the array are
    // answered like a key without a code.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return GetTables().m_ScanCode[sdlScancode];
}

uint8_t pfVirtualKeyFromSdl(int32_t sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return GetTables().m_VirtualKey[sdlScancode];
}

uint8_t pfGenericVirtualKey(uint8_t virtualKey)
{
    switch (virtualKey)
    {
    case pfVK_LSHIFT:
    case pfVK_RSHIFT:
        return pfVK_SHIFT;
    case pfVK_LCONTROL:
    case pfVK_RCONTROL:
        return pfVK_CONTROL;
    case pfVK_LMENU:
    case pfVK_RMENU:
        return pfVK_MENU;
    default:
        return virtualKey;
    }
}

// The fields do not overlap, so they are simply joined with OR. Releasing right control (0x9D)
// with alt up and wasDown true gives 1, 0x1D0000, 0x1000000, bit 30 and bit 31, together
// 0xC11D0001.
intptr_t pfMakeKeyData(uint8_t scanCode, bool wasDown, bool releasing, bool altDown)
{
    uint32_t data = 1;
    data |= static_cast<uint32_t>(scanCode & 0x7F) << 16;
    if ((scanCode & 0x80) != 0)
        data |= 1u << 24;
    if (altDown)
        data |= 1u << 29;
    if (wasDown)
        data |= 1u << 30;
    if (releasing)
        data |= 1u << 31;
    // The value is unsigned before the cast, so with a 64-bit intptr_t a release stays positive;
    // test bit 31 rather than the sign.
    return static_cast<intptr_t>(data);
}

int32_t pfSdlFromVirtualKey(uint8_t virtualKey)
{
    // The rows hold only left and right modifiers, so a generic one would never be found without
    // this step.
    if (virtualKey == pfVK_SHIFT)
        virtualKey = pfVK_LSHIFT;
    else if (virtualKey == pfVK_CONTROL)
        virtualKey = pfVK_LCONTROL;
    else if (virtualKey == pfVK_MENU)
        virtualKey = pfVK_LMENU;
    // Unused table entries are 0 as well, so without this test the search would return the first
    // of them as a match.
    if (virtualKey == 0)
        return -1;
    const Tables& tables = GetTables();
    // The lowest scancode wins when keys share a virtual key: 0x0D gives the main Return key,
    // which SDL numbers below the keypad's Enter.
    for (int32_t sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
        if (tables.m_VirtualKey[sdl] == virtualKey)
            return sdl;
    return -1;
}
