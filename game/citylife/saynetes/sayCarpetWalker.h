// sayCarpetWalker: a person strolling along the walk network of a ground-carpet site.
#pragma once

#include "P3f.h"
#include "simTrafficObjectId.h"

#include <cstdint>

class sayCarpetNode;
class sgNode;

// A walker goes from its from node toward its to node (and its next node after it), or toward an object of the
// carpet that it means to start a saynete at. The segment runs from start to end; distance is how far along it
// the walker has come. The position is the last one drawn, where a leaving walker fades.
class sayCarpetWalker
{
public:
    TrafficObjectId m_Code = TRAFFIC_NONE;
    float m_Distance = 0.0f;
    float m_Length = -1.0f;
    sayCarpetNode* m_From = nullptr;
    sayCarpetNode* m_To = nullptr;
    sayCarpetNode* m_Next = nullptr;
    P3f m_Start;
    P3f m_End;
    P3f m_Vector;
    sgNode* m_Target = nullptr;
    P3f m_Position;
};
