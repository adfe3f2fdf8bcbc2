// scaCarpetDesc: the description a surface carpet is made from and keeps.
#pragma once

#include "P2f.h"
#include "qkString.h"
#include "qkVector.h"
#include "scaCarpet.h"

#include <cstdint>

// A free polygon of carpet: its outline (three points at least), the height of its surface, its ground type,
// a border word that the carpet replaces, its motif and the variant chosen for each prop placement of the
// motif, kept so that the same layout can be rebuilt.
struct scaCarpetDesc
{
    qkVector<P2f> m_Polygon;
    float m_Height = 0.0f;
    int32_t m_Type = E_SCA_Carpet_AllAm_1;
    int32_t m_Border = E_SCA_Carpet_None;
    qkString m_Motif;
    qkVector<uint32_t> m_Variants;
};
