// entApproachPoints: the four points from which an entity is approached.
#pragma once

#include "entApproachRecord.h"
#include "qkVector.h"

#include <cstdint>

// One approach point: a position and its flag word (1).
struct entApproachPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t m_Flags = 1;
};

// The approach points of an entity, computed once from its position and axes on the first request.
class entApproachPoints : public entApproachRecord
{
public:
    static constexpr float DISTANCE = 700.0f;

    explicit entApproachPoints(entBase* owner) { SetOwner(owner); }
    int32_t GetKind() const override { return 1; }

    // On the first request the four points P + 700·Y, P − 700·Y, P + 700·X, P − 700·X of the owner's position
    // P, with X its transform's first row and Y its second row negated, each flagged 1; the count.
    uint32_t GetPoints(uint32_t wanted);
    const qkVector<entApproachPoint>& GetPointList() const { return m_Points; }

private:
    qkVector<entApproachPoint> m_Points;
};
