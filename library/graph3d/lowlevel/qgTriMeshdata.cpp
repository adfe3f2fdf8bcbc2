// qgTriMeshdata: the mesh data's copy without the index list.
#include "qgTriMeshdata.h"

qgTriMeshdata& qgTriMeshdata::operator=(const qgTriMeshdata& other)
{
    if (this == &other)
        return *this;
    m_Positions = other.m_Positions;
    m_Normals = other.m_Normals;
    m_Binormals = other.m_Binormals;
    m_Tangents = other.m_Tangents;
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
        m_TexCoords[set] = other.m_TexCoords[set];
    m_Colors = other.m_Colors;
    m_Name = other.m_Name;
    return *this;
}
