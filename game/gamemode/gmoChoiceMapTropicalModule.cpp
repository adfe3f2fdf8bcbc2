// gmoChoiceMapTropicalModule: the map choice screen of the tropical region.
#include "gmoChoiceMapTropicalModule.h"

// Gives the shared screen code the tropical row of four maps and holds the current instance; a
// number and its name share a position, so slot 3 is map 17, VOLCANO_ISLAND.
const gmoChoiceMapModule::Row& gmoChoiceMapTropicalModule::GetRegionRow()
{
    static const Row row = {gmoIntroBriefScreen::REGION_TROPICAL,
                            "REGIONSCREEN_TROPICAL",
                            "TRO",
                            4,
                            {14, 15, 16, 17},
                            {"LAGOON", "PARADISE_HEIGHTS", "TROPICAL_BEACH", "VOLCANO_ISLAND"}};
    return row;
}

gmoChoiceMapTropicalModule::gmoChoiceMapTropicalModule(wdControllerBase* controller)
    : gmoChoiceMapModule(controller, GetRegionRow())
{
    s_Instance = this;
}

gmoChoiceMapTropicalModule::~gmoChoiceMapTropicalModule()
{
    // Leaves the pointer untouched if a screen constructed after this one has claimed it.
    if (s_Instance == this)
        s_Instance = nullptr;
}
