// gmoChoiceMapTropicalModule: the map choice screen of the tropical region, so far its root widget.
#include "gmoChoiceMapTropicalModule.h"

gmoChoiceMapTropicalModule::gmoChoiceMapTropicalModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceMapTropicalModule::~gmoChoiceMapTropicalModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceMapTropicalModule::InitScreen()
{
    FindRoot("REGIONSCREEN_TROPICAL");
    return true;
}
