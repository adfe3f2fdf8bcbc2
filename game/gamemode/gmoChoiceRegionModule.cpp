// gmoChoiceRegionModule: the region choice screen, so far its root widget.
#include "gmoChoiceRegionModule.h"

gmoChoiceRegionModule::gmoChoiceRegionModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceRegionModule::~gmoChoiceRegionModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceRegionModule::InitScreen()
{
    FindRoot("REGIONSCREEN");
    return true;
}
