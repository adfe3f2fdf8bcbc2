// sgPickQuery: a pick request (a world ray and how to test it), and sgPickHit, one hit of a pick.
#pragma once

#include "P3f.h"
#include "qkSTLAllocator.h"

#include <cstdint>
#include <list>

class sgNode;

// The ray need not be of unit length. The two test options go unchanged to the meshes' triangle tests; in view
// only tests just the meshes the last cull marked visible; all hits searches on below a node that was hit and
// sorts the hits by distance at the end.
struct sgPickQuery
{
    P3f m_Origin;
    P3f m_Direction;
    uint8_t m_OptionA = 0;
    bool m_InViewOnly = false;
    uint8_t m_OptionB = 0;
    bool m_AllHits = false;
};

// The node hit, the world point and unit normal, and the distance from the query's origin to the point.
struct sgPickHit
{
    sgNode* m_Node = nullptr;
    P3f m_Point;
    P3f m_Normal;
    float m_Distance = 0.0f;
};

// The caller's list of hits, in the scene graph's memory category; a pick appends to it and never clears it.
using sgPickHitList = std::list<sgPickHit, qkSTLAllocator<sgPickHit, 37>>;
