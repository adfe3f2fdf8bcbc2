// gmoChoiceMapMontainModule: the map choice screen of the mountain region.
#pragma once

#include "gmoChoiceMapModule.h"

// The map choice screen of the mountain region (game state 17, root "REGIONSCREEN_MOUNTAIN"): the screen of its row.
class gmoChoiceMapMontainModule : public gmoChoiceMapModule
{
public:
    explicit gmoChoiceMapMontainModule(wdControllerBase* controller);
    ~gmoChoiceMapMontainModule() override;

    // The one screen, or null.
    static gmoChoiceMapMontainModule* Get() { return s_Instance; }
    // The region's row: root, abbreviation, maps and their name parts.
    static const Row& GetRegionRow();

    const char* GetName() override { return "gmoChoiceMapMontainModule"; }

private:
    static inline gmoChoiceMapMontainModule* s_Instance = nullptr;
};
