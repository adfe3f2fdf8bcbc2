// gmoChoiceMapTemperateModule: the map choice screen of the temperate region, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map choice screen of the temperate region (game state 19). So far it finds its root widget
// "REGIONSCREEN_TEMPERATE" and is shown and hidden by the game state; its widgets and buttons come with the screen
// itself.
class gmoChoiceMapTemperateModule : public gmoScreenModule
{
public:
    explicit gmoChoiceMapTemperateModule(wdControllerBase* controller);
    ~gmoChoiceMapTemperateModule() override;

    // The one screen, or null.
    static gmoChoiceMapTemperateModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceMapTemperateModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceMapTemperateModule* s_Instance = nullptr;
};
