// gmoMainScreenModule: the main screen and player profiles, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The main screen and player profiles (game state 4). So far it finds its root widget "MAINSCREEN" and is shown and
// hidden by the game state; its widgets and buttons come with the screen itself.
class gmoMainScreenModule : public gmoScreenModule
{
public:
    explicit gmoMainScreenModule(wdControllerBase* controller);
    ~gmoMainScreenModule() override;

    // The one screen, or null.
    static gmoMainScreenModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoMainScreenModule"; }
    bool InitScreen() override;

private:
    static inline gmoMainScreenModule* s_Instance = nullptr;
};
