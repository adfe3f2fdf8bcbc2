// mshLoadParams: the parameters a mesh is loaded with.
#pragma once

#include "qkString.h"

#include <cstdint>

// How a mesh is loaded: flags and instance count handed to every sub-mesh's shader context, the mesh's name (the
// scene graph puts the file title there) and the tri-mesh file's path, and whether the mesh keeps its triangle
// mesh once loaded. An instance count above 1 makes the bank keep a mesh of its own.
struct mshLoadParams
{
    uint32_t m_Flags = 0;
    qkString m_Name;
    qkString m_Path;
    bool m_KeepTriMesh = true;
    uint32_t m_InstanceCount = 1;
};
