// pfAsyncInput: the keyboard as it is now, outside the message queue, and the system cursor's place, warp and
// display count.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>
#include <vector>

// Whether the virtual key is physically down now, as the high bit of a 16-bit value: read from SDL's keyboard
// state in the SDL form and from the headless keys otherwise, whatever messages still wait in the queue. The
// generic keys (pfVK_SHIFT, pfVK_CONTROL, pfVK_MENU) are down while either of their two keys is.
int16_t pfGetAsyncKeyState(uint32_t virtualKey);
// The system cursor in screen pixels: a top-level window's client area starts at its position. Warping moves
// the cursor to the point: the window under it gets the mouse move a person's move would give (the SDL form
// warps the real mouse, whose motion event follows). False when no window lies under the point.
bool pfSetCursorPos(int32_t x, int32_t y);
// The last cursor position, from the window the mouse is in (else the main window); false without a window.
bool pfGetCursorPos(pfPoint& out);
// The system cursor's display count: showing adds one, hiding takes one away, and the cursor is shown while the
// count is 0 or more (it starts at 0, shown), so that nested hides need as many shows. The new count; the SDL
// form shows or hides the real cursor as the count crosses 0.
int32_t pfShowCursor(bool show);
// Whether the count lets the cursor be seen.
bool pfIsCursorShown();

// A colour cursor: its 32-bit pixels (0xAARRGGBB words, the top row first), size and hotspot.
struct pfColorCursorImage
{
    bool m_Set = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_HotX = 0;
    int32_t m_HotY = 0;
    std::vector<uint32_t> m_Pixels;
};
// Whether the layer can show a colour cursor: the SDL form with its video running, and the headless form (which
// keeps the image for its callers to read).
bool pfHasColorCursor();
// Makes the image the system cursor (the SDL form makes a colour cursor of it and frees the one before); false,
// with nothing changed, for an image of no pixels or of fewer pixels than its size, or when SDL refuses it.
bool pfSetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX, int32_t hotY);
// Gives the system its own arrow back and frees the colour cursor.
void pfClearColorCursor();
// The colour cursor last set (m_Set false when there is none).
const pfColorCursorImage& pfGetColorCursor();
// The window's own hiding of the system cursor, apart from the display count: while hidden, the cursor is not
// seen whatever the count (the game draws its own).
void pfSetCursorHidden(bool hidden);
bool pfIsCursorHidden();
