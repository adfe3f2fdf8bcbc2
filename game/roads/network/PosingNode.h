// PosingNode: a node of a planned road that the road-piece test met: a road point, a crossed segment, or bare.
#pragma once

class srdMeshSegment;
class srdRoadMeshPoint;

// The road manager keeps one list of these per road-piece test; the connection rule reads it.
struct PosingNode
{
    srdRoadMeshPoint* m_pPoint = nullptr;
    srdMeshSegment* m_pSegment = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
