// gmoIntroBriefScreen: the map briefing (objectives) screen, so far its root widget.
#include "gmoIntroBriefScreen.h"

gmoIntroBriefScreen::gmoIntroBriefScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoIntroBriefScreen::~gmoIntroBriefScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoIntroBriefScreen::InitScreen()
{
    FindRoot("MAPSCREEN_DETAIL");
    return true;
}
