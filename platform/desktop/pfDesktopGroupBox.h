// pfDesktopGroupBox: a frame with a title drawn around the windows placed over it.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>

// Only a picture: the windows it frames are its parent's children placed over it, so a person's clicks reach
// them and not the box.
class pfDesktopGroupBox final : public pfDesktopWindow
{
public:
    pfDesktopGroupBox(pfDesktopWindow* parent, int32_t id);

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
};
