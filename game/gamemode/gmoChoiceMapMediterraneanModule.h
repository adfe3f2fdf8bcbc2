// gmoChoiceMapMediterraneanModule: the map choice screen of the Mediterranean region, so far its root widget.
#pragma once

#include "gmoScreenModule.h"

// The map choice screen of the Mediterranean region (game state 20). So far it finds its root widget
// "REGIONSCREEN_MEDITERRANEAN" and is shown and hidden by the game state; its widgets and buttons come with the screen
// itself.
class gmoChoiceMapMediterraneanModule : public gmoScreenModule
{
public:
    explicit gmoChoiceMapMediterraneanModule(wdControllerBase* controller);
    ~gmoChoiceMapMediterraneanModule() override;

    // The one screen, or null.
    static gmoChoiceMapMediterraneanModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceMapMediterraneanModule"; }
    bool InitScreen() override;

private:
    static inline gmoChoiceMapMediterraneanModule* s_Instance = nullptr;
};
