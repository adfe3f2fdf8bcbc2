// gmoChoiceMapMediterraneanModule: the map choice screen of the mediterranean region.
#pragma once

#include "gmoChoiceMapModule.h"

// The map choice screen of the mediterranean region (game state 20, root "REGIONSCREEN_MEDITERRANEAN"): the screen of
// its row.
class gmoChoiceMapMediterraneanModule : public gmoChoiceMapModule
{
public:
    explicit gmoChoiceMapMediterraneanModule(wdControllerBase* controller);
    ~gmoChoiceMapMediterraneanModule() override;

    // The one screen, or null.
    static gmoChoiceMapMediterraneanModule* Get() { return s_Instance; }
    // The region's row: root, abbreviation, maps and their name parts.
    static const Row& GetRegionRow();

    const char* GetName() override { return "gmoChoiceMapMediterraneanModule"; }

private:
    static inline gmoChoiceMapMediterraneanModule* s_Instance = nullptr;
};
