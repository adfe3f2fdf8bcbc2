// LowInterfaceDomain_NewPopulation: the population panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The population panel, owned by the panel manager, which opens and closes it from the lower interface. So far it is an
// empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class LowInterfaceDomain_NewPopulation : public gmoInterfacePanel
{
public:
    LowInterfaceDomain_NewPopulation();
    ~LowInterfaceDomain_NewPopulation() override;

    static LowInterfaceDomain_NewPopulation* Get() { return s_Instance; }

    // Closes the panel (its Hide).
    void Close() { Hide(); }
    // Hides the panel's sub-windows.
    void HideWindows() { HideSubPanels(); }
    // Clears the overlay the panel put on the city; it puts none so far.
    void ClearOverlay() {}
    // The panel's per-frame step of the information bar; nothing to refresh so far.
    void ProcessFrame() {}

private:
    static inline LowInterfaceDomain_NewPopulation* s_Instance = nullptr;
};
