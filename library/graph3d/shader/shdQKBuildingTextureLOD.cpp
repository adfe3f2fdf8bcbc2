// shdQKBuildingTextureLOD: the texture LOD block's property table.
#include "shdQKBuildingTextureLOD.h"

#include "qpValueTypes.h"

void shdQKBuildingTextureLOD::DescribeProperties(qpPropertySet<shdQKBuildingTextureLOD>& set)
{
    set.AddProperty("Diffuse", &shdQKBuildingTextureLOD::m_Diffuse, 0, "");
    set.AddProperty("Opacity", &shdQKBuildingTextureLOD::m_Opacity, 0, "");
    set.AddProperty("Dirt", &shdQKBuildingTextureLOD::m_Dirt, 0, "");
    set.AddProperty("Normal", &shdQKBuildingTextureLOD::m_Normal, 0, "");
    set.AddProperty("SelfIllum", &shdQKBuildingTextureLOD::m_SelfIllum, 0, "");
    set.AddProperty("Specular", &shdQKBuildingTextureLOD::m_Specular, 0, "");
}
