// pfScanCode: the keyboard's scan codes and virtual keys, and their tables from SDL's scancodes.
#pragma once

#include <cstdint>

// Scan codes of the keyboard state (the PC keyboard's set-1 codes; keys sent with the extended prefix have
// bit 7 set). Only the names the system uses are listed; the others are the table's numbers.
enum : uint8_t
{
    pfDIK_ESCAPE = 0x01,
    pfDIK_1 = 0x02,
    pfDIK_0 = 0x0B,
    pfDIK_BACK = 0x0E,
    pfDIK_TAB = 0x0F,
    pfDIK_Q = 0x10,
    pfDIK_RETURN = 0x1C,
    pfDIK_LCONTROL = 0x1D,
    pfDIK_A = 0x1E,
    pfDIK_LSHIFT = 0x2A,
    pfDIK_Z = 0x2C,
    pfDIK_RSHIFT = 0x36,
    pfDIK_LMENU = 0x38,
    pfDIK_SPACE = 0x39,
    pfDIK_F1 = 0x3B,
    pfDIK_NUMPAD5 = 0x4C,
    pfDIK_NUMPADENTER = 0x9C,
    pfDIK_RCONTROL = 0x9D,
    pfDIK_RMENU = 0xB8,
    pfDIK_UP = 0xC8,
    pfDIK_LEFT = 0xCB,
    pfDIK_RIGHT = 0xCD,
    pfDIK_DOWN = 0xD0,
    pfDIK_DELETE = 0xD3,
};

// Virtual keys (of the key messages): letters and digits are their upper-case characters.
enum : uint8_t
{
    pfVK_BACK = 0x08,
    pfVK_TAB = 0x09,
    pfVK_RETURN = 0x0D,
    pfVK_SHIFT = 0x10,
    pfVK_CONTROL = 0x11,
    pfVK_MENU = 0x12,
    pfVK_PAUSE = 0x13,
    pfVK_CAPITAL = 0x14,
    pfVK_ESCAPE = 0x1B,
    pfVK_SPACE = 0x20,
    pfVK_LEFT = 0x25,
    pfVK_UP = 0x26,
    pfVK_RIGHT = 0x27,
    pfVK_DOWN = 0x28,
    pfVK_DELETE = 0x2E,
    pfVK_F1 = 0x70,
    pfVK_F4 = 0x73,
    pfVK_F10 = 0x79,
    pfVK_LSHIFT = 0xA0,
    pfVK_RSHIFT = 0xA1,
    pfVK_LCONTROL = 0xA2,
    pfVK_RCONTROL = 0xA3,
    pfVK_LMENU = 0xA4,
    pfVK_RMENU = 0xA5,
};

// The scan code of an SDL scancode (an SDL_Scancode value); 0 for a key without one.
uint8_t pfScanCodeFromSdl(int32_t sdlScancode);
// The virtual key of an SDL scancode; 0 for a key without one. Modifier keys give their left or right form
// (pfVK_LSHIFT ...); the key messages carry the generic form (pfVK_SHIFT ...) as first value.
uint8_t pfVirtualKeyFromSdl(int32_t sdlScancode);
// The SDL scancode of a virtual key (a generic shift, control or alt as its left key); -1 for none.
int32_t pfSdlFromVirtualKey(uint8_t virtualKey);
// The generic virtual key of a left or right one (pfVK_LSHIFT -> pfVK_SHIFT); others unchanged.
uint8_t pfGenericVirtualKey(uint8_t virtualKey);
// The key data of a key message: repeat count 1, the scan code's low 7 bits at bit 16, its bit 7 as the
// extended bit 24, alt down at bit 29, the previous state at bit 30, releasing at bit 31.
intptr_t pfMakeKeyData(uint8_t scanCode, bool wasDown, bool releasing, bool altDown);
