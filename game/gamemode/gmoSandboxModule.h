// gmoSandboxModule: the sandbox screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The sandbox screen (game state 23). So far it finds its root widget "SANDBOXSCREEN" and is shown and hidden by the
// game state; its widgets and buttons come with the screen itself.
class gmoSandboxModule : public gmoScreenModule
{
public:
    explicit gmoSandboxModule(wdControllerBase* controller);
    ~gmoSandboxModule() override;

    // The one screen, or null.
    static gmoSandboxModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoSandboxModule"; }
    bool InitScreen() override;

private:
    static inline gmoSandboxModule* s_Instance = nullptr;
};
