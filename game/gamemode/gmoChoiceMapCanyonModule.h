// gmoChoiceMapCanyonModule: the map choice screen of the canyon region, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map choice screen of the canyon region (game state 18). So far it finds its root widget "REGIONSCREEN_CANYON" and
// is shown and hidden by the game state; its widgets and buttons come with the screen itself.
class gmoChoiceMapCanyonModule : public gmoScreenModule
{
public:
    explicit gmoChoiceMapCanyonModule(wdControllerBase* controller);
    ~gmoChoiceMapCanyonModule() override;

    // The one screen, or null.
    static gmoChoiceMapCanyonModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceMapCanyonModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceMapCanyonModule* s_Instance = nullptr;
};
