// srdRoadOverlayVertex: a vertex of the coloured road overlay.
#pragma once

#include <cstdint>

// 16 bytes: a position and a packed colour.
struct srdRoadOverlayVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
};

static_assert(sizeof(srdRoadOverlayVertex) == 16, "the overlay vertex is 16 bytes");
