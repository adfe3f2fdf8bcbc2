// gmoCitizenHistoryPanel: the citizen history panel of the lower interface, so far its place in the panel manager.
#include "gmoCitizenHistoryPanel.h"

gmoCitizenHistoryPanel::gmoCitizenHistoryPanel()
{
    s_Instance = this;
}

gmoCitizenHistoryPanel::~gmoCitizenHistoryPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
