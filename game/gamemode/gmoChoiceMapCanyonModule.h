// gmoChoiceMapCanyonModule: the map choice screen of the canyon region.
#pragma once

#include "gmoChoiceMapModule.h"

// The map choice screen of the canyon region (game state 18, root "REGIONSCREEN_CANYON"): the screen of its row.
class gmoChoiceMapCanyonModule : public gmoChoiceMapModule
{
public:
    explicit gmoChoiceMapCanyonModule(wdControllerBase* controller);
    ~gmoChoiceMapCanyonModule() override;

    // The one screen, or null.
    static gmoChoiceMapCanyonModule* Get() { return s_Instance; }
    // The region's row: root, abbreviation, maps and their name parts.
    static const Row& GetRegionRow();

    const char* GetName() override { return "gmoChoiceMapCanyonModule"; }

private:
    static inline gmoChoiceMapCanyonModule* s_Instance = nullptr;
};
