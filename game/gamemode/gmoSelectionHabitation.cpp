// gmoSelectionHabitation: the house selection panel: a housing entity's culture, inhabitants, budget and attractivity.
#include "gmoSelectionHabitation.h"

gmoSelectionHabitation::gmoSelectionHabitation()
{
    s_Instance = this;
}

gmoSelectionHabitation::~gmoSelectionHabitation()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionHabitation::Init()
{
    FindCommon("gmoSelectionHabitation", "BOX_INTERFACE_HABITATION", "BUT_INT_HABITATION_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_RES_HINTDETAIL", "WID_INTERF_FLOT_RES_HINTDETAIL");
    return true;
}

void gmoSelectionHabitation::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}
