// gmoVideoScreen: the video screen, an empty screen under which the game neither updates nor draws.
#pragma once

#include "gmoScreenModule.h"

// The video screen (game state 2, "VIDEOSCREEN"): while the state is 2 the frame's update runs only this screen's
// Process, which does nothing, so the display stays as it was. Its Ignite declares the input action "StopVideo"
// (with an empty callback) so that a binding of that name can exist.
class gmoVideoScreen : public gmoScreenModule
{
public:
    explicit gmoVideoScreen(wdControllerBase* controller);
    ~gmoVideoScreen() override;

    // The one screen, or null.
    static gmoVideoScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoVideoScreen"; }
    // The screen's ignition (hidden), then "StopVideo" declared.
    bool Ignite(const char* name) override;
    bool InitScreen() override;
    void Show() override;
    void Process() override {}

private:
    static inline gmoVideoScreen* s_Instance = nullptr;
};
