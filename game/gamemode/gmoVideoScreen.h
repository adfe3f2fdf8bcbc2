// gmoVideoScreen: the video screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The video screen (game state 2; its Show does nothing). So far it finds its root widget "VIDEOSCREEN" and is shown
// and hidden by the game state; its widgets and buttons come with the screen itself.
class gmoVideoScreen : public gmoScreenModule
{
public:
    explicit gmoVideoScreen(wdControllerBase* controller);
    ~gmoVideoScreen() override;

    // The one screen, or null.
    static gmoVideoScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoVideoScreen"; }
    bool InitScreen() override;
    void Show() override;

private:
    static inline gmoVideoScreen* s_Instance = nullptr;
};
