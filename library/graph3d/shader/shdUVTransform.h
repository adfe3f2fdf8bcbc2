// shdUVTransform: a texture stage's coordinate transform: map channel, offsets, scales and rotation.
#pragma once

#include <cstdint>

class qkStreamIO;

// Which mesh map channel feeds a texture stage (-1: none) and how its coordinates are moved: offsets,
// scales and a rotation about the texture centre. Texture-map records store it; a stage applies it as its
// texture transform.
class shdUVTransform
{
public:
    static constexpr uint32_t Version = 101;

    virtual ~shdUVTransform() = default;

    // The version word (101 written), the map channel, the two offsets, the two scales, the rotation;
    // from version 101 the two bytes. False on a short stream.
    bool Serialize(qkStreamIO& stream);
    // Offsets 0, scales 1 and no rotation.
    bool IsIdentity() const;
    // The 4 x 4 row-vector matrix (2-D coordinates take their translation from the third row): about the
    // centre, rotated by minus the rotation, then offset, then scaled.
    void GetMatrix(float* matrix16) const;

    int32_t m_MapChannel = 1;
    float m_OffsetU = 0.0f;
    float m_OffsetV = 0.0f;
    float m_ScaleU = 1.0f;
    float m_ScaleV = 1.0f;
    float m_Rotation = 0.0f;
    uint8_t m_WrapU = 1;
    uint8_t m_WrapV = 1;
};
