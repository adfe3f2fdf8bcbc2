// PosingRoadPiece: a planned straight road piece, from a start to an end position.
#pragma once

#include "P3f.h"

// Chains of these describe planned roads, access roads and bridges.
struct PosingRoadPiece
{
    P3f m_Start;
    P3f m_End;
};
