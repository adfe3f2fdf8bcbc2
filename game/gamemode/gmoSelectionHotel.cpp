// gmoSelectionHotel: the hotel selection panel: a hotel's guests, budget and attractivity.
#include "gmoSelectionHotel.h"

gmoSelectionHotel::gmoSelectionHotel()
{
    s_Instance = this;
}

gmoSelectionHotel::~gmoSelectionHotel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionHotel::Init()
{
    FindCommon("gmoSelectionHotel", "BOX_INTERFACE_HOTEL", "BUT_INT_HOTEL_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_HOT_HINTDETAIL", "WID_INTERF_FLOT_HOT_HINTDETAIL");
    return true;
}

void gmoSelectionHotel::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}
