// ovwSoftwareCursor: the cursor drawn by the overlay at the mouse, the system cursor hidden.
#pragma once

#include "ovwCursor.h"

// Used where the window system shows no colour cursor, or the mouse settings turn it off: the system cursor is
// hidden on the window's set-cursor call, and the selected image is drawn at the mouse over the overlay.
class ovwSoftwareCursor : public ovwCursor
{
public:
    bool OnSetCursor() override;
    void Draw(qoGraphicCtrl& graphics) override;
};
