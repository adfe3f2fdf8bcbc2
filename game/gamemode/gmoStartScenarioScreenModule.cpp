// gmoStartScenarioScreenModule: the start-scenario (campaign) screen, so far its root widget.
#include "gmoStartScenarioScreenModule.h"

gmoStartScenarioScreenModule::gmoStartScenarioScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoStartScenarioScreenModule::~gmoStartScenarioScreenModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoStartScenarioScreenModule::InitScreen()
{
    FindRoot("PANEL_SELECTION_MISSION");
    return true;
}

void gmoStartScenarioScreenModule::Show()
{
    // Nothing brings this screen up by its state yet: showing it changes nothing.
}
