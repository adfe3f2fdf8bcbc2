// gmoSelectionServices: the services selection panel: a service building's bands, efficiency and helicopters.
#include "gmoSelectionServices.h"

gmoSelectionServices::gmoSelectionServices()
{
    s_Instance = this;
}

gmoSelectionServices::~gmoSelectionServices()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionServices::Init()
{
    FindCommon("gmoSelectionServices", "BOX_INTERFACE_SERVICES", "BUT_INT_SERVICES_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_SER_HINTDETAIL", "WID_INTERF_FLOT_SER_HINTDETAIL");
    return true;
}

void gmoSelectionServices::Show(entBase* entity)
{
    ShowBuilding(entity, true);
}
