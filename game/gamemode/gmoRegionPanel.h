// gmoRegionPanel: the region panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The region panel, owned by the panel manager, which opens and closes it from the lower interface. So far it is an
// empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class gmoRegionPanel : public gmoInterfacePanel
{
public:
    gmoRegionPanel();
    ~gmoRegionPanel() override;

    static gmoRegionPanel* Get() { return s_Instance; }

    // Closes the panel (its Hide).
    void Close() { Hide(); }
    // Resets the panel's hints.
    void ResetHints() {}

private:
    static inline gmoRegionPanel* s_Instance = nullptr;
};
