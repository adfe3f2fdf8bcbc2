// shdQKSnowSettings: the snow block of the game shader set's settings.
#pragma once

#include "shdQKPropertyObject.h"

// The snow's scale, threshold and brightness; the weather keeps a block of this class and copies it over the
// settings' "Snow" every frame.
class shdQKSnowSettings : public shdQKPropertyObject<shdQKSnowSettings>
{
public:
    shdQKSnowSettings() = default;
    static void DescribeProperties(qpPropertySet<shdQKSnowSettings>& set);

    float m_Scale = 2000.0f;
    float m_Threshold = 0.5f;
    float m_Brightness = 0.8f;
};
