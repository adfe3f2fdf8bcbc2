// pfAsyncInput: the asynchronous key state and the cursor's place, warp and display count, in the SDL and headless
// forms.
#include "pfAsyncInput.h"

#include "pfScanCode.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <SDL.h>

using namespace pfWindowInternal;

namespace {

// The top-level window whose client area holds the screen point, the last made first; null when none.
WindowRecord* TopLevelAt(int32_t x, int32_t y)
{
    // Later matches overwrite earlier ones, so the last window in the map's order wins.
    WindowRecord* found = nullptr;
    for (auto& entry : Get().m_Windows)
    {
        WindowRecord& w = *entry.second;
        if (w.m_Parent != 0 || w.m_Destroying)
            continue;
        // The right and bottom edges are exclusive, so two windows side by side never both claim a
        // point.
        if (x >= w.m_X && y >= w.m_Y && x < w.m_X + w.m_Width && y < w.m_Y + w.m_Height)
            found = &w;
    }
    return found;
}

} // namespace

int16_t pfGetAsyncKeyState(uint32_t virtualKey)
{
    if (virtualKey == 0 || virtualKey > 255)
        return 0;
    State& state = Get();
    const uint8_t* keys = state.m_HeadlessKeys;
    // The length of the headless array; SDL_GetKeyboardState replaces it with its own count in the
    // SDL form.
    int count = 512;
    if (!pfWindowIsHeadless() && state.m_SdlVideo)
        keys = SDL_GetKeyboardState(&count);
    if (keys == nullptr)
        return 0;
    for (int sdl = 0; sdl < count && sdl < 512; ++sdl)
    {
        if (keys[sdl] == 0)
            continue;
        const uint8_t key = pfVirtualKeyFromSdl(sdl);
        // Either the exact key or its generic form matches, so the left Shift answers both for
        // itself and for pfVK_SHIFT. The result is negative as a signed 16-bit value, so callers
        // can test for < 0.
        if (key != 0 && (key == virtualKey || pfGenericVirtualKey(key) == virtualKey))
            return static_cast<int16_t>(0x8000);
    }
    return 0;
}

bool pfSetCursorPos(int32_t x, int32_t y)
{
    WindowRecord* window = TopLevelAt(x, y);
    if (window == nullptr)
        return false;
    // From screen to client coordinates: the point (130, 70) over a window at (100, 50) becomes
    // (30, 20).
    const int32_t cx = x - window->m_X;
    const int32_t cy = y - window->m_Y;
    if (!pfWindowIsHeadless() && window->m_Sdl != nullptr)
    {
        SDL_WarpMouseInWindow(window->m_Sdl, cx, cy);
        return true;
    }
    // Without a real mouse the move is fed in directly, with its delta taken from the window's
    // last known position.
    const pfPoint last = window->m_Mouse;
    MouseMoveEvent(window->m_Id, cx, cy, cx - last.m_X, cy - last.m_Y);
    return true;
}

bool pfGetCursorPos(pfPoint& out)
{
    State& state = Get();
    WindowRecord* window = nullptr;
    // The position comes from what mouse events recorded, not from SDL, so it is as recent as the
    // last event handled.
    for (auto& entry : state.m_Windows)
        if (entry.second->m_MouseInside && entry.second->m_Parent == 0)
            window = entry.second.get();
    if (window == nullptr)
        window = FindWindowById(state.m_MainWindow);
    if (window == nullptr)
        return false;
    out.m_X = window->m_X + window->m_Mouse.m_X;
    out.m_Y = window->m_Y + window->m_Mouse.m_Y;
    return true;
}

int32_t pfShowCursor(bool show)
{
    State& state = Get();
    // The count has no limits: after two hides it is -2, and the cursor returns only with the
    // second show.
    state.m_CursorCount += show ? 1 : -1;
    // Both conditions must allow the cursor, so raising the count does not reveal it while
    // m_CursorHidden is set.
    if (!pfWindowIsHeadless() && state.m_SdlVideo)
        SDL_ShowCursor(state.m_CursorCount >= 0 && !state.m_CursorHidden ? SDL_ENABLE : SDL_DISABLE);
    return state.m_CursorCount;
}

bool pfIsCursorShown()
{
    return Get().m_CursorCount >= 0;
}

bool pfHasColorCursor()
{
    return pfWindowIsHeadless() || Get().m_SdlVideo;
}

bool pfSetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX, int32_t hotY)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 256 || height > 256)
        return false;
    State& state = Get();
    // Built aside and moved into the state at the very end, so each failure return leaves the
    // previous cursor in place.
    pfColorCursorImage image;
    image.m_Set = true;
    image.m_Width = width;
    image.m_Height = height;
    // The hotspot is pulled inside the image: with a width of 32, a hotX of 40 becomes 31.
    image.m_HotX = hotX < 0 ? 0 : (hotX >= width ? width - 1 : hotX);
    image.m_HotY = hotY < 0 ? 0 : (hotY >= height ? height - 1 : hotY);
    image.m_Pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    if (!pfWindowIsHeadless() && state.m_SdlVideo)
    {
        // The surface borrows the pixels of image without copying them, so image must stay alive
        // and unmoved until the surface is freed.
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(image.m_Pixels.data(), width, height, 32, width * 4,
                                                        0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
        if (surface == nullptr)
            return false;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.m_HotX, image.m_HotY);
        SDL_FreeSurface(surface);
        if (cursor == nullptr)
            return false;
        // The new cursor is made current before the old one is freed, so the cursor in use is
        // never the one released.
        SDL_SetCursor(cursor);
        if (state.m_SdlColorCursor != nullptr)
            SDL_FreeCursor(state.m_SdlColorCursor);
        state.m_SdlColorCursor = cursor;
    }
    state.m_ColorCursor = std::move(image);
    return true;
}

void pfClearColorCursor()
{
    State& state = Get();
    if (state.m_SdlColorCursor != nullptr)
    {
        // The default arrow takes over first, for the same reason as in pfSetColorCursor.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(state.m_SdlColorCursor);
        state.m_SdlColorCursor = nullptr;
    }
    state.m_ColorCursor = pfColorCursorImage();
}

// The reference is to the live state, so a later set or clear changes what the caller sees; copy
// the image to keep it.
const pfColorCursorImage& pfGetColorCursor()
{
    return Get().m_ColorCursor;
}

void pfSetCursorHidden(bool hidden)
{
    State& state = Get();
    state.m_CursorHidden = hidden;
    // Ending the hiding does not force the cursor on: with a count below 0 it stays unseen.
    if (!pfWindowIsHeadless() && state.m_SdlVideo)
        SDL_ShowCursor(state.m_CursorCount >= 0 && !hidden ? SDL_ENABLE : SDL_DISABLE);
}

bool pfIsCursorHidden()
{
    return Get().m_CursorHidden;
}
