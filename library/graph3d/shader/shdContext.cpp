// shdContext: the sub-mesh part a shader's buffers hold.
#include "shdContext.h"

#include "shdShader.h"

shdMeshPart shdContext::GetMeshPart() const
{
    shdMeshPart part;
    part.m_Data = m_MeshData;
    part.m_FirstVertex = m_FirstVertex;
    part.m_LastVertex = m_LastVertex;
    part.m_FirstIndex = m_FirstIndex;
    part.m_EndIndex = m_EndIndex;
    return part;
}
