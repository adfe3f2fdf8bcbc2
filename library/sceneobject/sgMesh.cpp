// sgMesh: the mesh node's file.
#include "sgMesh.h"

bool sgMesh::Load(const qkString& meshFile)
{
    m_MeshFile = meshFile;
    return !meshFile.IsEmpty();
}
