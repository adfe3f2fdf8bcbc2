// gmoChoiceMapTemperateModule: the map choice screen of the temperate region.
#include "gmoChoiceMapTemperateModule.h"

// Describes the temperate region's five maps for the shared screen code and records the live
// instance; position ties number to name, so slot 3 is map 7, ROCK_LAKE.
const gmoChoiceMapModule::Row& gmoChoiceMapTemperateModule::GetRegionRow()
{
    static const Row row = {gmoIntroBriefScreen::REGION_TEMPERATE,
                            "REGIONSCREEN_TEMPERATE",
                            "TEM",
                            5,
                            {4, 5, 6, 7, 8},
                            {"CLIFF_COAST", "DIRTY_CLIFF_COAST", "ESTUARY", "ROCK_LAKE", "SWAMP"}};
    return row;
}

gmoChoiceMapTemperateModule::gmoChoiceMapTemperateModule(wdControllerBase* controller)
    : gmoChoiceMapModule(controller, GetRegionRow())
{
    s_Instance = this;
}

gmoChoiceMapTemperateModule::~gmoChoiceMapTemperateModule()
{
    // A later instance may own the pointer by now; it is reset just when it is this one's.
    if (s_Instance == this)
        s_Instance = nullptr;
}
