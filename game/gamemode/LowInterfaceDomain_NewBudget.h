// LowInterfaceDomain_NewBudget: the budget panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The budget panel, owned by the panel manager, which opens and closes it from the lower interface. So far it is an
// empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class LowInterfaceDomain_NewBudget : public gmoInterfacePanel
{
public:
    LowInterfaceDomain_NewBudget();
    ~LowInterfaceDomain_NewBudget() override;

    static LowInterfaceDomain_NewBudget* Get() { return s_Instance; }

    // Closes the panel (its Hide).
    void Close() { Hide(); }
    // Hides the panel's sub-windows.
    void HideWindows() { HideSubPanels(); }

private:
    static inline LowInterfaceDomain_NewBudget* s_Instance = nullptr;
};
