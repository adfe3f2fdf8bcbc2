// gmoChoiceMapMediterraneanModule: the map choice screen of the mediterranean region.
#include "gmoChoiceMapMediterraneanModule.h"

// Feeds the mediterranean row of four maps to the shared screen code and tracks the current
// instance; numbers and names match by position, so slot 2 is map 20, SAND_LINK.
const gmoChoiceMapModule::Row& gmoChoiceMapMediterraneanModule::GetRegionRow()
{
    static const Row row = {gmoIntroBriefScreen::REGION_MEDITERRANEAN,
                            "REGIONSCREEN_MEDITERRANEAN",
                            "MED",
                            4,
                            {18, 19, 20, 21},
                            {"QUIET_LAGUNA", "ROCK_COAST", "SAND_LINK", "SIX_ISLANDS"}};
    return row;
}

gmoChoiceMapMediterraneanModule::gmoChoiceMapMediterraneanModule(wdControllerBase* controller)
    : gmoChoiceMapModule(controller, GetRegionRow())
{
    s_Instance = this;
}

gmoChoiceMapMediterraneanModule::~gmoChoiceMapMediterraneanModule()
{
    // If a newer screen has taken over the pointer, destroying this one must leave it alone.
    if (s_Instance == this)
        s_Instance = nullptr;
}
