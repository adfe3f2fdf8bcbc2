// gmoVideoScreen: the video screen, an empty screen under which the game neither updates nor draws.
#include "gmoVideoScreen.h"

#include "genModuleEvent.h"

gmoVideoScreen::gmoVideoScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoVideoScreen::~gmoVideoScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoVideoScreen::Ignite(const char* name)
{
    const bool result = gmoScreenModule::Ignite(name);
    // A screen ignited again (a new overlay) keeps the action it declared.
    genModuleEvent* events = genModuleEvent::Get();
    if (events != nullptr && events->FindAction("StopVideo") < 0)
        events->SetActionCallback(
            "StopVideo", [](const void*, void*) { return true; }, nullptr);
    return result;
}

bool gmoVideoScreen::InitScreen()
{
    FindRoot("VIDEOSCREEN");
    return true;
}

void gmoVideoScreen::Show()
{
    // The screen shows nothing of its own: the last picture stays on the display.
}
