// gmoVictoryEndModule: the victory and end screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The victory and end screen (game state 7). So far it finds its root widget "WID_END" and is shown and hidden by the
// game state; its widgets and buttons come with the screen itself.
class gmoVictoryEndModule : public gmoScreenModule
{
public:
    explicit gmoVictoryEndModule(wdControllerBase* controller);
    ~gmoVictoryEndModule() override;

    // The one screen, or null.
    static gmoVictoryEndModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoVictoryEndModule"; }
    bool InitScreen() override;

private:
    static inline gmoVictoryEndModule* s_Instance = nullptr;
};
