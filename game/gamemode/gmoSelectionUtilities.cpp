// gmoSelectionUtilities: the utilities selection panel: a power or waste plant's workers, efficiency and output.
#include "gmoSelectionUtilities.h"

gmoSelectionUtilities::gmoSelectionUtilities()
{
    s_Instance = this;
}

gmoSelectionUtilities::~gmoSelectionUtilities()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionUtilities::Init()
{
    FindCommon("gmoSelectionUtilities", "BOX_INTERFACE_UTILITIES", "BUT_INT_UTILITIES_DESTRUCTION", nullptr, nullptr);
    return true;
}

void gmoSelectionUtilities::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}
