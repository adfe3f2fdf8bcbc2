// shdQKSnowSettings: the snow block's property table.
#include "shdQKSnowSettings.h"

#include "qpValueTypes.h"

// Publishes the snow's three float fields by member pointer, under the names a property set knows
// them by.
void shdQKSnowSettings::DescribeProperties(qpPropertySet<shdQKSnowSettings>& set)
{
    set.AddProperty("Scale", &shdQKSnowSettings::m_Scale, 0, "");
    set.AddProperty("Threshold", &shdQKSnowSettings::m_Threshold, 0, "");
    set.AddProperty("Brightness", &shdQKSnowSettings::m_Brightness, 0, "");
}
