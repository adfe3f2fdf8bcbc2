// entWorldEditRecords: the records of the world edits that travel whole as one game command each (13 and 14).
#pragma once

#include "P2f.h"
#include "PosingRoadPiece.h"
#include "entFootprintRect.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qkStreamIO;

// Each record carries everything its edit needs, so that every machine makes the same carpet, roads and
// buildings from it; the price is the issuer's view, which the executing machine replaces with its own. Written
// and read by the same Serialize, little-endian, right after the command's id; reading refuses (false, the record
// unchanged) a record that ends early or a list longer than the bytes left.

// Command 13: a ground carpet of the polygon with the motif at the height, and a building of the prototype (-1:
// none) at its mean point turned by the rotation; the entities inside removed when asked; the carpet of that
// serial identifier used instead of a new one (0: a new one). Layout: player, point count (u32) and two floats
// per point, height, motif (string), prototype index, rotation, remove-inside word, price, carpet identifier.
struct entCarpetFieldRecord
{
    int32_t m_Player = 0;
    qkVector<P2f> m_Polygon;
    float m_Height = 0.0f;
    qkString m_Motif;
    int32_t m_PrototypeIndex = -1;
    float m_Rotation = 0.0f;
    int32_t m_RemoveInside = 0;
    float m_Cost = 0.0f;
    uint32_t m_CarpetId = 0;
    bool Serialize(qkStreamIO& stream);
};

// Command 14: a housing block: its roads of the type, a house of the prototype at each transform, the block's
// rectangle cleared. Layout: player, prototype index, road pieces (u32 count, two points each), road type, house
// count (u32) and sixteen floats per house, the block's rectangle (origin, two axes, width, depth: eight floats),
// price.
struct entHousingBlockRecord
{
    int32_t m_Player = 0;
    int32_t m_PrototypeIndex = -1;
    qkVector<PosingRoadPiece> m_Roads;
    int32_t m_RoadType = 0;
    qkVector<qmMatrix> m_Houses;
    entFootprintRect m_Block;
    float m_Cost = 0.0f;
    bool Serialize(qkStreamIO& stream);
};
