// gmoVictoryEndModule: the victory and end screen, so far its root widget.
#include "gmoVictoryEndModule.h"

gmoVictoryEndModule::gmoVictoryEndModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoVictoryEndModule::~gmoVictoryEndModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoVictoryEndModule::InitScreen()
{
    FindRoot("WID_END");
    return true;
}
