// gmoChoiceMapTropicalModule: the map choice screen of the tropical region.
#pragma once

#include "gmoChoiceMapModule.h"

// The map choice screen of the tropical region (game state 21, root "REGIONSCREEN_TROPICAL"): the screen of its row.
class gmoChoiceMapTropicalModule : public gmoChoiceMapModule
{
public:
    explicit gmoChoiceMapTropicalModule(wdControllerBase* controller);
    ~gmoChoiceMapTropicalModule() override;

    // The one screen, or null.
    static gmoChoiceMapTropicalModule* Get() { return s_Instance; }
    // The region's row: root, abbreviation, maps and their name parts.
    static const Row& GetRegionRow();

    const char* GetName() override { return "gmoChoiceMapTropicalModule"; }

private:
    static inline gmoChoiceMapTropicalModule* s_Instance = nullptr;
};
