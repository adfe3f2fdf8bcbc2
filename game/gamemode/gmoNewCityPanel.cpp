// gmoNewCityPanel: the city panel of the lower interface, so far its place in the panel manager.
#include "gmoNewCityPanel.h"

gmoNewCityPanel::gmoNewCityPanel()
{
    s_Instance = this;
}

gmoNewCityPanel::~gmoNewCityPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
