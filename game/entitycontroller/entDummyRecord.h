// entDummyRecord: the dummy points of an entity's model, kept with the entity's record.
#pragma once

#include "P3f.h"
#include "qkVector.h"

class qkStreamIO;

// The points of a model's dummies that an entity whose prototype has "HasDummy" keeps; made empty and filled by
// the model's owner. Its data follows the entity's record.
class entDummyRecord
{
public:
    static constexpr uint32_t VERSION = 0;

    // A tagged section of version 0: a u32 point count and three floats per point. A count that cannot fit in
    // what is left of the stream is refused with a report, and nothing is reserved for it.
    bool Serialize(qkStreamIO& stream);

    // Its information over the 3-D scene: the index of every point written at the point (model space placed by
    // the entity's world matrix, 16 floats, row vectors).
    void DrawInfo(const float* world) const;

    qkVector<P3f>& GetPoints() { return m_Points; }
    const qkVector<P3f>& GetPoints() const { return m_Points; }

private:
    qkVector<P3f> m_Points;
};
