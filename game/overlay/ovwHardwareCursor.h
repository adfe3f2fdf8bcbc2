// ovwHardwareCursor: the cursor shown by the window system as a colour cursor of the selected image.
#pragma once

#include "ovwCursor.h"

// The selected image becomes the system's colour cursor with its hotspot; the window's set-cursor call (the
// focus or the pointer coming in) puts it back and shows it, and a device reset selects the image again.
class ovwHardwareCursor : public ovwCursor
{
public:
    void OnResetDevice() override;
    void Hide() override;
    void Select(int32_t image) override;
    bool OnSetCursor() override;
};
