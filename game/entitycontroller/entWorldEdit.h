// entWorldEdit: the changes of the world that a player makes, one function per edit kind; so far the roads'.
#pragma once

#include "PosingRoadPiece.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
struct srdRoadSubPiece;

// Each edit takes the acting player and every parameter it needs, and reads nothing of the interface (no
// current segment, ghost or panel), so that the game commands can run the same edit on every machine. The cost
// given is booked to the acting player. False when the edit could not be made (no road network, no such
// segment, a bridge prototype without a pattern); nothing is booked then.
class entWorldEdit
{
public:
    // Lays the pieces in order as roads of the type.
    static bool LayRoadChain(int32_t player, const qkVector<PosingRoadPiece>& pieces, int32_t roadType, bool extend,
                             bool keepStart, bool keepTypes, float cost);
    // Lays a bridge of the prototype's pattern as one segment of the type from the deck's start to its end; the
    // pattern lays its parts out for the deck's horizontal length here.
    static bool LayBridge(int32_t player, proPrototype* bridge, int32_t roadType, const srdRoadSubPiece& deck,
                          float cost);
    // Changes the type of the segment of that serial identifier.
    static bool RetypeRoadSegment(int32_t player, uint32_t segment, int32_t roadType, float cost);
    // Removes the segment of that serial identifier, with the passes after a removal.
    static bool RemoveRoadSegment(int32_t player, uint32_t segment, float cost);
};
