// srdRoadSubPiece: a planned straight road piece as the piece analysis hands it to the placement.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "srdProfilePoint.h"

#include <cstdint>

// A planned piece from start to end with its interior height profile, ordered by distance from the start;
// the two end positions are the implicit first and last samples.
struct srdRoadSubPiece
{
    P3f m_Start;
    P3f m_End;
    qkVector<srdProfilePoint> m_Profile;
    uint32_t m_Flags = 0;

    // The horizontal distance from start to end.
    float GetLength() const;
};

// The height of the piece at a plan distance from its start, linear between the samples; a negative result
// is replaced by the start height.
float SubPieceHeightAt(const srdRoadSubPiece& piece, float distance);

// Removes from the profile every sample whose outgoing slope differs from the incoming one by less than
// tan(0.01); the first incoming slope runs from the start (startHeight at 0), the last outgoing one to the
// end (endHeight at length). Segments and planned pieces share it.
void srdThinProfile(qkVector<srdProfilePoint>& profile, float startHeight, float endHeight, float length);
