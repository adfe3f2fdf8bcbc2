// gmoChoiceMapMontainModule: the map choice screen of the mountain region, so far its root widget.
#include "gmoChoiceMapMontainModule.h"

gmoChoiceMapMontainModule::gmoChoiceMapMontainModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceMapMontainModule::~gmoChoiceMapMontainModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceMapMontainModule::InitScreen()
{
    FindRoot("REGIONSCREEN_MOUNTAIN");
    return true;
}
