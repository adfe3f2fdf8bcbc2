// gmoRegionPanel: the region panel of the lower interface, so far its place in the panel manager.
#include "gmoRegionPanel.h"

gmoRegionPanel::gmoRegionPanel()
{
    s_Instance = this;
}

gmoRegionPanel::~gmoRegionPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
