// gmoStartScenarioScreenModule: the start-scenario (campaign) screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The start-scenario (campaign) screen (game state 5; its Show does nothing). So far it finds its root widget
// "PANEL_SELECTION_MISSION" and is shown and hidden by the game state; its widgets and buttons come with the screen
// itself.
class gmoStartScenarioScreenModule : public gmoScreenModule
{
public:
    explicit gmoStartScenarioScreenModule(wdControllerBase* controller);
    ~gmoStartScenarioScreenModule() override;

    // The one screen, or null.
    static gmoStartScenarioScreenModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoStartScenarioScreenModule"; }
    bool InitScreen() override;
    void Show() override;

private:
    static inline gmoStartScenarioScreenModule* s_Instance = nullptr;
};
