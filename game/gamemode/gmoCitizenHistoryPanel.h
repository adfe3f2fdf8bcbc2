// gmoCitizenHistoryPanel: the citizen history panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The citizen history panel, owned by the panel manager, which opens and closes it from the lower interface. So far it
// is an empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class gmoCitizenHistoryPanel : public gmoInterfacePanel
{
public:
    gmoCitizenHistoryPanel();
    ~gmoCitizenHistoryPanel() override;

    static gmoCitizenHistoryPanel* Get() { return s_Instance; }

    // Hides the panel's window.
    void HideWindow() { Hide(); }

private:
    static inline gmoCitizenHistoryPanel* s_Instance = nullptr;
};
