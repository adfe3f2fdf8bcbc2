// gmoCreditsScreen: the credits screen, so far its root widget.
#include "gmoCreditsScreen.h"

gmoCreditsScreen::gmoCreditsScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoCreditsScreen::~gmoCreditsScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoCreditsScreen::InitScreen()
{
    FindRoot("CREDITSSCREEN");
    return true;
}
