// gmoChoiceMapTemperateModule: the map choice screen of the temperate region, so far its root widget.
#include "gmoChoiceMapTemperateModule.h"

gmoChoiceMapTemperateModule::gmoChoiceMapTemperateModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceMapTemperateModule::~gmoChoiceMapTemperateModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceMapTemperateModule::InitScreen()
{
    FindRoot("REGIONSCREEN_TEMPERATE");
    return true;
}
