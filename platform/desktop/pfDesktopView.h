// pfDesktopView: what a window's model asks of the wx view over it; used by the layer's sources only.
#pragma once

#include <cstdint>

class wxWindow;

// The view shows its model's state and turns what a person does into calls of the model. The model tells the
// view what changed (one of its own change numbers and up to two values); the view reads the rest back from
// the model. A view outlives no model: the model detaches and destroys it first.
class pfDesktopView
{
public:
    virtual ~pfDesktopView() = default;
    // The model changed; what is the model's change number.
    virtual void Update(uint32_t what, int32_t first, int32_t second) = 0;
    // The model goes: the view stops calling it and destroys its window.
    virtual void Detach() = 0;
    // The wx window that children's windows are made in.
    virtual wxWindow* GetWxWindow() = 0;
};

// Change numbers shared by every window; a kind of window numbers its own from pfDesktopChangeOwn on.
enum : uint32_t
{
    pfDesktopChangeText = 1,
    pfDesktopChangeEnabled,
    pfDesktopChangeShown,
    pfDesktopChangeRect,
    pfDesktopChangeFocus,
    pfDesktopChangeToolTip,
    pfDesktopChangeOwn = 100,
};
