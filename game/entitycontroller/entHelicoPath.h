// entHelicoPath: a helicopter's flight path, a smooth curve that climbs over the carpets and bridges in its way.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A key of the path, saved raw as 28 bytes: position, tangent and distance along the path.
struct entHelicoPathKey
{
    P3f m_Position;
    P3f m_Tangent;
    float m_Distance = 0.0f;
};
static_assert(sizeof(entHelicoPathKey) == 28, "a key is saved as its 28 bytes");

// The curve from the start to the end of a flight: keys ordered by distance, the first at the start with a
// vertical take-off, the last at the end with a vertical landing, and between them the obstacles' keys, which
// only ever rise towards the end so that a later, lower obstacle never lowers the path. The points between
// two keys are the cubic Hermite curve of their positions and tangents.
class entHelicoPath
{
public:
    static constexpr uint32_t VERSION = 0;
    // A key closer than this to either end is dropped.
    static constexpr float END_MARGIN = 200.0f;
    // The clearance above a carpet or a road, the spacing and clearance of the terrain keys, and the margin
    // by which a carpet's rectangle is widened for the ray test.
    static constexpr float OBSTACLE_CLEARANCE = 1000.0f;
    static constexpr float TERRAIN_SPACING = 4000.0f;
    static constexpr float TERRAIN_CLEARANCE = 2000.0f;
    static constexpr float CARPET_MARGIN = 500.0f;
    // At most this many terrain keys: a path read from a damaged block can be billions of units long, and
    // every key is inserted in order.
    static constexpr int32_t MAX_TERRAIN_KEYS = 1024;

    // Builds the path from one point to another over the obstacles of the published carpets, the road
    // network and the terrain.
    void Build(const P3f& from, const P3f& to);
    // The point at a distance along the path (clamped to the path); false, leaving the point, with fewer than
    // two keys.
    bool Evaluate(float distance, P3f& point) const;
    // Adds the key of an obstacle at that distance and height, when it raises the path.
    void InsertKey(const P3f& position, float distance);
    void ComputeTangents();
    // The tagged block of version 0. A read whose keys do not fit in the bytes left, or whose distances are
    // not finite and rising from 0 to the length, builds the path again from its start and end.
    bool Serialize(qkStreamIO& stream);

    const P3f& GetStart() const { return m_Start; }
    const P3f& GetEnd() const { return m_End; }
    const P2f& GetDirection() const { return m_Direction; }
    float GetLength() const { return m_Length; }
    const qkVector<entHelicoPathKey>& GetKeys() const { return m_Keys; }

    // The widened-rectangle test of an obstacle: false when the ray from the origin along the direction cannot
    // meet the rectangle (xmin, ymin, xmax, ymax) grown by the margin on every side.
    static bool RayMayMeet(const float* rect, float margin, const P2f& origin, const P2f& direction);

private:
    void AddCarpets(const float* rect);
    void AddRoads(const float* rect);
    void AddTerrain();
    bool KeysAreSound() const;

    P3f m_Start;
    P3f m_End;
    P2f m_Direction;
    float m_Length = 0.0f;
    qkVector<entHelicoPathKey> m_Keys;
};
