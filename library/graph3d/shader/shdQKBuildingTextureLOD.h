// shdQKBuildingTextureLOD: the "Building/Texture LOD" block of the game shader set's settings.
#pragma once

#include "shdQKPropertyObject.h"

#include <cstdint>

// Six channels, one per kind of building texture: how many top mip levels the building shader skips for that
// kind (it reads Diffuse, Dirt and SelfIllum). "All" sets the six at once and reads back the last value given to
// it. Every channel is an integer from 0 to 12 (one range shared by the seven properties).
class shdQKBuildingTextureLOD : public shdQKPropertyObject<shdQKBuildingTextureLOD>
{
public:
    static constexpr int32_t MAX_LEVEL = 12;

    shdQKBuildingTextureLOD() = default;
    static void DescribeProperties(qpPropertySet<shdQKBuildingTextureLOD>& set);

    int32_t GetAll() const { return m_All; }
    // The value goes to all six channels and is kept as "All".
    void SetAll(int32_t level);

    int32_t m_Diffuse = 0;
    int32_t m_Opacity = 0;
    int32_t m_Dirt = 0;
    int32_t m_Normal = 0;
    int32_t m_SelfIllum = 0;
    int32_t m_Specular = 0;
    int32_t m_All = 0;
};
