// gmoChoiceRegionModule: the region choice screen, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The region choice screen (game state 16). So far it finds its root widget "REGIONSCREEN" and is shown and hidden by
// the game state; its widgets and buttons come with the screen itself.
class gmoChoiceRegionModule : public gmoScreenModule
{
public:
    explicit gmoChoiceRegionModule(wdControllerBase* controller);
    ~gmoChoiceRegionModule() override;

    // The one screen, or null.
    static gmoChoiceRegionModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceRegionModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceRegionModule* s_Instance = nullptr;
};
