// shdQKBuildingLocalSettings: the building shader's record of one drawn building.
#pragma once

#include "shdLocalShaderSettings.h"

// Per building: whether its colour is lerped, how opaque it is (fading) and how much it burns. Made by the
// building shader's CreateLocalSettings and owned by the object's local shader settings.
class shdQKBuildingLocalSettings : public shdLocalShaderRecord
{
public:
    shdQKBuildingLocalSettings() = default;
    ~shdQKBuildingLocalSettings() override = default;

    bool m_LerpColor = false;
    float m_Opacity = 1.0f;
    float m_Burn = 0.0f;
};
