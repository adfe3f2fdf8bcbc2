// gmoChoiceMapCanyonModule: the map choice screen of the canyon region.
#include "gmoChoiceMapCanyonModule.h"

// Supplies the canyon's row to the shared map choice screen and keeps a pointer to the live
// instance; names pair with map numbers by position, so slot 0 is map 9, CANYON_BAY.
const gmoChoiceMapModule::Row& gmoChoiceMapCanyonModule::GetRegionRow()
{
    static const Row row = {gmoIntroBriefScreen::REGION_CANYON,
                            "REGIONSCREEN_CANYON",
                            "CAN",
                            5,
                            {9, 10, 11, 12, 13},
                            {"CANYON_BAY", "DESERT_BIGRIVER", "ISOLATED_ISLANDS", "OASIS_TEMPLE", "RED_RIVERSIDE"}};
    return row;
}

gmoChoiceMapCanyonModule::gmoChoiceMapCanyonModule(wdControllerBase* controller)
    : gmoChoiceMapModule(controller, GetRegionRow())
{
    s_Instance = this;
}

gmoChoiceMapCanyonModule::~gmoChoiceMapCanyonModule()
{
    // Cleared only while it still points here, so a screen created later keeps its registration.
    if (s_Instance == this)
        s_Instance = nullptr;
}
