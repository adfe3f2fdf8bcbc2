// entStreamCounts: the reading of counted lists of the game commands, checked against the bytes left.
#pragma once

#include "PosingRoadPiece.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// Whether the stream is being read (mode 1, or 3 as the tagged sections count it).
bool entIsReading(qkStreamIO& stream);
// The bytes from the stream's position to its end.
uint32_t entBytesLeft(qkStreamIO& stream);
// A list of point pairs (two points of three floats, 24 bytes each) after its 32-bit count. Writing writes
// `items`; reading fills `out` and answers false, reporting it, for a count whose items do not fit in the bytes
// left or a list that ends early.
bool entSerializePointPairs(qkStreamIO& stream, const qkVector<PosingRoadPiece>& items, qkVector<PosingRoadPiece>& out);
