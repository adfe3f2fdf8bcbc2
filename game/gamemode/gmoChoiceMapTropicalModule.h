// gmoChoiceMapTropicalModule: the map choice screen of the tropical region, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map choice screen of the tropical region (game state 21). So far it finds its root widget "REGIONSCREEN_TROPICAL"
// and is shown and hidden by the game state; its widgets and buttons come with the screen itself.
class gmoChoiceMapTropicalModule : public gmoScreenModule
{
public:
    explicit gmoChoiceMapTropicalModule(wdControllerBase* controller);
    ~gmoChoiceMapTropicalModule() override;

    // The one screen, or null.
    static gmoChoiceMapTropicalModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceMapTropicalModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceMapTropicalModule* s_Instance = nullptr;
};
