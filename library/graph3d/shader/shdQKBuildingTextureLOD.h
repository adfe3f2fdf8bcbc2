// shdQKBuildingTextureLOD: the "Building/Texture LOD" block of the game shader set's settings.
#pragma once

#include "shdQKPropertyObject.h"

#include <cstdint>

// Six channels, one per kind of building texture: how many top mip levels the building shader skips for that
// kind. The building shader reads the Diffuse, Dirt and SelfIllum channels.
class shdQKBuildingTextureLOD : public shdQKPropertyObject<shdQKBuildingTextureLOD>
{
public:
    shdQKBuildingTextureLOD() = default;
    static void DescribeProperties(qpPropertySet<shdQKBuildingTextureLOD>& set);

    int32_t m_Diffuse = 0;
    int32_t m_Opacity = 0;
    int32_t m_Dirt = 0;
    int32_t m_Normal = 0;
    int32_t m_SelfIllum = 0;
    int32_t m_Specular = 0;
};
