// gmoScoringPanel: the scoring panel of the lower interface, so far its place in the panel manager.
#pragma once

#include "gmoInterfacePanel.h"

// The scoring panel, owned by the panel manager, which opens and closes it from the lower interface. So far it is an
// empty panel with the operations the panel manager calls; its widgets and figures come with the panel itself.
class gmoScoringPanel : public gmoInterfacePanel
{
public:
    gmoScoringPanel();
    ~gmoScoringPanel() override;

    static gmoScoringPanel* Get() { return s_Instance; }

private:
    static inline gmoScoringPanel* s_Instance = nullptr;
};
