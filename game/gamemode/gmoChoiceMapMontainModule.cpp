// gmoChoiceMapMontainModule: the map choice screen of the mountain region.
#include "gmoChoiceMapMontainModule.h"

// Hands the mountain row of four maps to the shared screen code and remembers the live instance;
// numbers and names go together by position, so slot 1 is map 1, MOUNTAIN_LAKE.
const gmoChoiceMapModule::Row& gmoChoiceMapMontainModule::GetRegionRow()
{
    static const Row row = {gmoIntroBriefScreen::REGION_MOUNTAIN,
                            "REGIONSCREEN_MOUNTAIN",
                            "MOU",
                            4,
                            {0, 1, 2, 3},
                            {"HIGH_PLATEAU", "MOUNTAIN_LAKE", "SEQUOIA_MOUNT", "VALLEY_OF_PEACE"}};
    return row;
}

gmoChoiceMapMontainModule::gmoChoiceMapMontainModule(wdControllerBase* controller)
    : gmoChoiceMapModule(controller, GetRegionRow())
{
    s_Instance = this;
}

gmoChoiceMapMontainModule::~gmoChoiceMapMontainModule()
{
    // The test spares the pointer when another screen has replaced this one since.
    if (s_Instance == this)
        s_Instance = nullptr;
}
