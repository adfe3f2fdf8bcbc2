// shdQKWaterSettings: the water block's property table.
#include "shdQKWaterSettings.h"

#include "qpValueTypes.h"

// Publishes the water's look under property names that differ in places from the fields:
// "WaterFresnel/Pow" is m_WaterFresnelPower and "Color/Deep" is m_DeepColor. m_AnimationTime is
// left out of the table because it is running state set by the water module, not a tuning value.
void shdQKWaterSettings::DescribeProperties(qpPropertySet<shdQKWaterSettings>& set)
{
    set.AddProperty("Perturbation", &shdQKWaterSettings::m_Perturbation, 0, "");
    set.AddProperty("Speed", &shdQKWaterSettings::m_Speed, 0, "");
    set.AddProperty("Scale", &shdQKWaterSettings::m_Scale, 0, "");
    set.AddProperty("Color/Surface", &shdQKWaterSettings::m_SurfaceColor, 0, "");
    set.AddProperty("Color/Deep", &shdQKWaterSettings::m_DeepColor, 0, "");
    set.AddProperty("WaterFresnel/Bias", &shdQKWaterSettings::m_WaterFresnelBias, 0, "");
    set.AddProperty("WaterFresnel/Pow", &shdQKWaterSettings::m_WaterFresnelPower, 0, "");
    set.AddProperty("ReflFresnel/Bias", &shdQKWaterSettings::m_ReflFresnelBias, 0, "");
    set.AddProperty("ReflFresnel/Pow", &shdQKWaterSettings::m_ReflFresnelPower, 0, "");
    set.AddProperty("Opacity", &shdQKWaterSettings::m_Opacity, 0, "");
}
