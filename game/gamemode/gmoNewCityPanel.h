// gmoNewCityPanel: the city panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The city panel, owned by the panel manager, which opens and closes it from the lower interface. So far it is an
// empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class gmoNewCityPanel : public gmoInterfacePanel
{
public:
    gmoNewCityPanel();
    ~gmoNewCityPanel() override;

    static gmoNewCityPanel* Get() { return s_Instance; }

    // Closes the panel (its Hide).
    void Close() { Hide(); }
    // Resets the panel's tabs and boxes.
    void ResetTabs() { HideSubPanels(); }
    // Switches off the overlays the panel put on the city; it puts none so far.
    void ResetOverlays() {}

private:
    static inline gmoNewCityPanel* s_Instance = nullptr;
};
