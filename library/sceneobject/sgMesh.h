// sgMesh: a graphic node that draws a mesh read from a mesh file.
#pragma once

#include "qkString.h"
#include "sgGraphic.h"

// A mesh node: the mesh file it was loaded from and its shading record (tint switch, tint colour, flags).
class sgMesh : public sgGraphic
{
public:
    int32_t GetType() const override { return Type_Mesh; }
    bool IsType(int32_t type) const override { return type == Type_Mesh || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgMesh"; }

    // Takes the mesh of the file; the node keeps the file's name, which the mesh bank resolves when it draws.
    bool Load(const qkString& meshFile);
    const qkString& GetMeshFile() const { return m_MeshFile; }

    uint8_t m_Tint = 0;
    uint32_t m_TintColor = 0xFFFFFFFF;
    uint8_t m_ShadingFlags = 0;

private:
    qkString m_MeshFile;
};
