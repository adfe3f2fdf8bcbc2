// entRoadLink: an entity's access road and the point where it joins it.
#pragma once

#include "P3f.h"

#include <cstdint>

class qkStreamIO;
class srdMeshSegment;

// Names the segment an entity reaches the road network by (null when it has none) and the access point on
// it. Saved, the segment is the link table's serial number of the segment, turned back into the loaded
// segment by Link; until then the link names no segment, so an entity that goes before it is linked (a load
// that fails) touches none.
class entRoadLink
{
public:
    entRoadLink() = default;

    // A tagged section of version 0: the access point (12 bytes), then the segment's serial number (4 bytes).
    // A section of another version, or one cut short, fails and leaves the link as it was.
    bool Serialize(qkStreamIO& stream);
    // After loading: the segment the link table recorded for the saved serial number, or null.
    void Link();

    srdMeshSegment* GetSegment() const { return m_Segment; }
    void SetSegment(srdMeshSegment* segment)
    {
        m_Segment = segment;
        m_SavedSegment = 0;
    }
    const P3f& GetAccessPoint() const { return m_AccessPoint; }
    void SetAccessPoint(const P3f& point) { m_AccessPoint = point; }

private:
    srdMeshSegment* m_Segment = nullptr;
    // The serial number read from a save, waiting for Link.
    uint32_t m_SavedSegment = 0;
    P3f m_AccessPoint;
};
