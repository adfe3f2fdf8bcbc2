// qxtpCommandWindow: a window that takes command ids and has a parent, as a drop climbs the window chain.
#pragma once

#include <cstdint>

// A dragged property is dropped by sending command 29 to the window under the cursor, then to its parent and
// so on, until one handles it.
class qxtpCommandWindow
{
public:
    virtual ~qxtpCommandWindow() = default;
    // True when the window handled the command.
    virtual bool OnCommand(uint32_t id) = 0;
    virtual qxtpCommandWindow* GetParentWindow() const = 0;
};
