// uniLabel3D: a small scene-graph icon of the information display, placed above an entity.
#pragma once

#include <cstdint>

class sgActor;

// The owned actor built from a graphic file (or none), two reserved words and its value (-1 when made by
// AttachGraphicOverEntity).
struct uniLabel3D
{
    sgActor* m_Actor = nullptr;
    uint32_t m_Reserved1 = 0;
    float m_Value = -1.0f;
    uint32_t m_Reserved2 = 0;
};
