// gmoTutorial: the tutorial screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The tutorial screen (game state 22). So far it finds its root widget "TUTORIALSCREEN" and is shown and hidden by the
// game state; its widgets and buttons come with the screen itself.
class gmoTutorial : public gmoScreenModule
{
public:
    explicit gmoTutorial(wdControllerBase* controller);
    ~gmoTutorial() override;

    // The one screen, or null.
    static gmoTutorial* Get() { return s_Instance; }

    const char* GetName() override { return "gmoTutorial"; }
    bool InitScreen() override;

private:
    static inline gmoTutorial* s_Instance = nullptr;
};
