// gmoCreditsScreen: the credits screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The credits screen (game state 8). So far it finds its root widget "CREDITSSCREEN" and is shown and hidden by the
// game state; its widgets and buttons come with the screen itself.
class gmoCreditsScreen : public gmoScreenModule
{
public:
    explicit gmoCreditsScreen(wdControllerBase* controller);
    ~gmoCreditsScreen() override;

    // The one screen, or null.
    static gmoCreditsScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoCreditsScreen"; }
    bool InitScreen() override;

private:
    static inline gmoCreditsScreen* s_Instance = nullptr;
};
