// gmoIntroBriefScreen: the map briefing (objectives) screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map briefing (objectives) screen (game state 15). So far it finds its root widget "MAPSCREEN_DETAIL" and is shown
// and hidden by the game state; its widgets and buttons come with the screen itself.
class gmoIntroBriefScreen : public gmoScreenModule
{
public:
    explicit gmoIntroBriefScreen(wdControllerBase* controller);
    ~gmoIntroBriefScreen() override;

    // The one screen, or null.
    static gmoIntroBriefScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoIntroBriefScreen"; }
    bool InitScreen() override;

private:
    static inline gmoIntroBriefScreen* s_Instance = nullptr;
};
