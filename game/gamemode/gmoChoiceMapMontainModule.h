// gmoChoiceMapMontainModule: the map choice screen of the mountain region, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map choice screen of the mountain region (game state 17). So far it finds its root widget "REGIONSCREEN_MOUNTAIN"
// and is shown and hidden by the game state; its widgets and buttons come with the screen itself.
class gmoChoiceMapMontainModule : public gmoScreenModule
{
public:
    explicit gmoChoiceMapMontainModule(wdControllerBase* controller);
    ~gmoChoiceMapMontainModule() override;

    // The one screen, or null.
    static gmoChoiceMapMontainModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceMapMontainModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceMapMontainModule* s_Instance = nullptr;
};
