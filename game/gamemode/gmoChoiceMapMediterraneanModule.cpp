// gmoChoiceMapMediterraneanModule: the map choice screen of the Mediterranean region, so far its root widget.
#include "gmoChoiceMapMediterraneanModule.h"

gmoChoiceMapMediterraneanModule::gmoChoiceMapMediterraneanModule(wdControllerBase* controller)
    : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceMapMediterraneanModule::~gmoChoiceMapMediterraneanModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceMapMediterraneanModule::InitScreen()
{
    FindRoot("REGIONSCREEN_MEDITERRANEAN");
    return true;
}
