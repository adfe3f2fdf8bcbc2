// gmoChoiceMapCanyonModule: the map choice screen of the canyon region, so far its root widget.
#include "gmoChoiceMapCanyonModule.h"

gmoChoiceMapCanyonModule::gmoChoiceMapCanyonModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceMapCanyonModule::~gmoChoiceMapCanyonModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceMapCanyonModule::InitScreen()
{
    FindRoot("REGIONSCREEN_CANYON");
    return true;
}
