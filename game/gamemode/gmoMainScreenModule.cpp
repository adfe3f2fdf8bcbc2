// gmoMainScreenModule: the main screen and player profiles, so far its root widget.
#include "gmoMainScreenModule.h"

gmoMainScreenModule::gmoMainScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoMainScreenModule::~gmoMainScreenModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoMainScreenModule::InitScreen()
{
    FindRoot("MAINSCREEN");
    return true;
}
