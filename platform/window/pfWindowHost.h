// pfWindowHost: a window of the layer shown by another toolkit (the editor's GL canvas), and its way in of input.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>
#include <functional>
#include <string>

// A host shows a top-level window of the layer inside another toolkit's window and gives it an OpenGL context;
// the layer keeps the window's record, messages and input as for its own windows. While a host maker is set,
// the layer draws no window of its own (no SDL): every top-level window it makes is hosted, and the host's
// events come in through the calls below, as the SDL form's do.
class pfWindowHost
{
public:
    virtual ~pfWindowHost() = default;
    virtual void HostShow(bool shown) = 0;
    // The window's client area at that place on the screen.
    virtual void HostMove(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void HostSetTitle(const std::string& title) = 0;
    // The host's OpenGL 3.3 core context made current on this thread; false when it cannot be.
    virtual bool HostMakeCurrent() = 0;
    virtual void HostReleaseCurrent() = 0;
    // Shows the drawn back buffer.
    virtual void HostSwap() = 0;
    virtual void HostDrawableSize(int32_t& width, int32_t& height) const = 0;
    // The layer's window is gone: the host lets go of it (and may delete itself).
    virtual void HostDetach() = 0;
};

// Makes the host of a new top-level window (its handle, title and place); null refuses the window.
using pfWindowHostMaker = std::function<pfWindowHost*(pfWnd window, const std::string& title, int32_t x, int32_t y,
                                                      int32_t width, int32_t height)>;
// Set before the first window is made (null ends hosting for windows made later).
void pfSetWindowHostMaker(pfWindowHostMaker maker);
bool pfIsWindowHosted();
// The host of a window, null for a window of the layer's own.
pfWindowHost* pfGetWindowHost(pfWnd window);

// The host's events, in the window's client coordinates; false for a handle that is no hosted window.
// A key by its virtual key (the generic or the left/right one), down or up; a repeat keeps the key down.
bool pfHostKey(pfWnd window, uint8_t virtualKey, bool down, bool repeat);
bool pfHostText(pfWnd window, const char* utf8);
bool pfHostMouseMove(pfWnd window, int32_t x, int32_t y);
// 0 left, 1 middle, 2 right.
bool pfHostMouseButton(pfWnd window, int32_t button, bool down);
bool pfHostMouseLeave(pfWnd window);
// The wheel's delta (120 a notch).
bool pfHostWheel(pfWnd window, int32_t delta);
bool pfHostFocus(pfWnd window, bool gained);
// The host's window was sized (by a person, or the toolkit's layout): pfWM_SIZE.
bool pfHostSized(pfWnd window, int32_t width, int32_t height);
bool pfHostClose(pfWnd window);
bool pfHostExposed(pfWnd window);
