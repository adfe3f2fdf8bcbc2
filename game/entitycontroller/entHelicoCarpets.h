// entHelicoCarpets: the ground carpets as the helicopter flight paths climb over them.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

// One carpet met by a query: its bounding rectangle (xmin, ymin, xmax, ymax), its kind answer, its two height
// answers and the carpet itself, which the crossing and containment questions take back.
struct entHelicoCarpet
{
    float m_Rect[4] = {};
    int32_t m_Kind = 0;
    float m_Heights[2] = {};
    const void* m_Carpet = nullptr;
};

// The carpet manager lives in the sectors' controller and publishes its implementation when it starts and
// withdraws it when it stops; while none is published a flight meets no carpet.
class entHelicoCarpets
{
public:
    virtual ~entHelicoCarpets() = default;

    // Appends the carpets whose area meets the rectangle (xmin, ymin, xmax, ymax).
    virtual void GetCarpetsInRect(float xmin, float ymin, float xmax, float ymax,
                                  qkVector<entHelicoCarpet>& carpets) const = 0;
    // The point where the ray from the origin along the direction enters the carpet; false when it misses.
    virtual bool IntersectRay(const entHelicoCarpet& carpet, const P2f& origin, const P2f& direction,
                              P2f& crossing) const = 0;
    virtual bool Contains(const entHelicoCarpet& carpet, const P2f& point) const = 0;

    // The published carpets, or null.
    static entHelicoCarpets* Get();
    static void Publish(entHelicoCarpets* carpets);
};
