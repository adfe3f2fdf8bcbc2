// gmoOptionsScreen: the options screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The options screen (game state 9). So far it finds its root widget "OPTIONSSCREEN_DETAIL" and is shown and hidden by
// the game state; its widgets and buttons come with the screen itself.
class gmoOptionsScreen : public gmoScreenModule
{
public:
    explicit gmoOptionsScreen(wdControllerBase* controller);
    ~gmoOptionsScreen() override;

    // The one screen, or null.
    static gmoOptionsScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoOptionsScreen"; }
    bool InitScreen() override;

private:
    static inline gmoOptionsScreen* s_Instance = nullptr;
};
