// tcMinimapEntity: an entity as the minimap's entity layer reads it.
#pragma once

#include "P2f.h"

#include <cstdint>

// The ground rectangle of an entity: a corner, two unit axes and the extents along them (world units).
struct tcMinimapFootprint
{
    P2f m_Corner;
    P2f m_U{1.0f, 0.0f};
    P2f m_V{0.0f, 1.0f};
    float m_A = 0.0f;
    float m_B = 0.0f;

    // 0 <= (p - corner).u <= a and 0 <= (p - corner).v <= b.
    bool Contains(const P2f& p) const
    {
        const float dx = p.x - m_Corner.x, dy = p.y - m_Corner.y;
        const float s = dx * m_U.x + dy * m_U.y, t = dx * m_V.x + dy * m_V.y;
        return s >= 0.0f && s <= m_A && t >= 0.0f && t <= m_B;
    }
    // The same rectangle grown by the margin on every side.
    tcMinimapFootprint Widened(float margin) const
    {
        tcMinimapFootprint out = *this;
        out.m_Corner = P2f(m_Corner.x - (m_U.x + m_V.x) * margin, m_Corner.y - (m_U.y + m_V.y) * margin);
        out.m_A = m_A + 2.0f * margin;
        out.m_B = m_B + 2.0f * margin;
        return out;
    }
};

// What the entity code tells of an entity: its kind (3 building, 9 group, 11 housing, 13, 20 forest,
// 21 resource, 26 decoration), whether it has a scene node and its ignore flag, its ground rectangle, and the
// records of it and its design that choose its minimap colour.
struct tcMinimapEntity
{
    enum : int32_t
    {
        KIND_BUILDING = 3,
        KIND_GROUP = 9,
        KIND_STANDING = 11,
        KIND_13 = 13,
        KIND_FOREST = 20,
        KIND_RESOURCE = 21,
        KIND_DECORATION = 26,
    };
    static constexpr uint32_t SERVICE_FLAGS = 17;

    int32_t m_Kind = KIND_BUILDING;
    bool m_HasNode = true;
    bool m_Ignored = false;
    tcMinimapFootprint m_Ground;
    // The inhabitants of a housing entity, with their culture index (0 - 5).
    bool m_HasInhabitants = false;
    int32_t m_InhabitantCulture = 0;
    // The design's service record and its flags, and its housing record with its culture index.
    bool m_HasService = false;
    uint8_t m_ServiceFlags[SERVICE_FLAGS] = {};
    bool m_HasHousing = false;
    int32_t m_HousingCulture = 0;
};
