// sayCarpetNode: one point of a carpet site's walk network: its place, its neighbours and the objects near it.
#pragma once

#include "P3f.h"
#include "qkVector.h"

class sgNode;

// A node of the walk network of a ground-carpet site; the site owns its nodes, a node only points at its
// neighbours (every edge runs both ways) and at the carpet's objects within reach of it.
class sayCarpetNode
{
public:
    P3f m_Position;
    qkVector<sayCarpetNode*> m_Neighbours;
    qkVector<sgNode*> m_Objects;
};
