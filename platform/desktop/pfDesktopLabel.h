// pfDesktopLabel: a line of text that a person reads and does not edit.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>

// The window's text is what it shows.
class pfDesktopLabel final : public pfDesktopWindow
{
public:
    pfDesktopLabel(pfDesktopWindow* parent, int32_t id);

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
};
