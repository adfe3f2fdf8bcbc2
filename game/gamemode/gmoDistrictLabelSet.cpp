// gmoDistrictLabelSet: the district labels over the city, so far their open and closed state.
#include "gmoDistrictLabelSet.h"

gmoDistrictLabelSet::gmoDistrictLabelSet()
{
    s_Instance = this;
}

gmoDistrictLabelSet::~gmoDistrictLabelSet()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
