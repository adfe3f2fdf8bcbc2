// gmoVideoScreen: the video screen, so far its root widget.
#include "gmoVideoScreen.h"

gmoVideoScreen::gmoVideoScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoVideoScreen::~gmoVideoScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoVideoScreen::InitScreen()
{
    FindRoot("VIDEOSCREEN");
    return true;
}

void gmoVideoScreen::Show()
{
    // Nothing brings this screen up by its state yet: showing it changes nothing.
}
