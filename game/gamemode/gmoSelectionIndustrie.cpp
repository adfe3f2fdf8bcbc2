// gmoSelectionIndustrie: the industry selection panel: a workplace's workers, budget and energy.
#include "gmoSelectionIndustrie.h"

gmoSelectionIndustrie::gmoSelectionIndustrie()
{
    s_Instance = this;
}

gmoSelectionIndustrie::~gmoSelectionIndustrie()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionIndustrie::Init()
{
    FindCommon("gmoSelectionIndustrie", "BOX_INTERFACE_INDUSTRIE", "BUT_INT_INDUSTRIE_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_ENT_HINTDETAIL", "WID_INTERF_FLOT_ENT_HINTDETAIL");
    return true;
}

void gmoSelectionIndustrie::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}
