// gmoChoiceMapTemperateModule: the map choice screen of the temperate region.
#pragma once

#include "gmoChoiceMapModule.h"

// The map choice screen of the temperate region (game state 19, root "REGIONSCREEN_TEMPERATE"): the screen of its row.
class gmoChoiceMapTemperateModule : public gmoChoiceMapModule
{
public:
    explicit gmoChoiceMapTemperateModule(wdControllerBase* controller);
    ~gmoChoiceMapTemperateModule() override;

    // The one screen, or null.
    static gmoChoiceMapTemperateModule* Get() { return s_Instance; }
    // The region's row: root, abbreviation, maps and their name parts.
    static const Row& GetRegionRow();

    const char* GetName() override { return "gmoChoiceMapTemperateModule"; }

private:
    static inline gmoChoiceMapTemperateModule* s_Instance = nullptr;
};
