// gmoOptionsScreen: the options screen, so far its root widget.
#include "gmoOptionsScreen.h"

gmoOptionsScreen::gmoOptionsScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoOptionsScreen::~gmoOptionsScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoOptionsScreen::InitScreen()
{
    FindRoot("OPTIONSSCREEN_DETAIL");
    return true;
}
