// entPosingCommand: the placement command (game command 3) and its record.
#pragma once

#include "PosingRoadPiece.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qkStreamIO;

// The six values a placement command is filled from, in their order.
struct entPosingCommandParams
{
    int32_t m_PrototypeIndex = -1;
    qmMatrix m_Transform{true};
    int32_t m_Owner = -1;
    uint32_t m_Reserved = 0;
    const qkVector<PosingRoadPiece>* m_Points = nullptr;
    float m_Cost = 0.0f;
};

// What a placement sends so that every machine creates the same entity at the same step: the prototype's index
// in the prototype table, the new entity's transform, the player who owns it and pays its price, a reserved word
// (0), a list of point pairs, the price, the ground carpet that receives the entity (its serial identifier, 0
// none: an address would mean nothing on another machine) and the carpet flag (1: the entity goes to that
// carpet). The state word and the byte are handed to the new entity by the executor but never travel: a record
// read from the stream has them 0.
class entPosingCommand
{
public:
    // Bytes of a record with no point pair.
    static constexpr uint32_t EMPTY_SIZE = 92;

    // Copies the values; the point list is copied when given, emptied when not.
    void Set(int32_t prototypeIndex, const qmMatrix& transform, int32_t owner, uint32_t reserved,
             const qkVector<PosingRoadPiece>* points, float cost);
    void Assign(const entPosingCommandParams& params);
    // The record, little-endian: prototype index, transform (64 bytes), owner, reserved word, the point list
    // (u32 count, then two points of three floats each), price, carpet identifier, carpet flag. Reading refuses
    // (false, the command unchanged, a line in the log) a record that ends early or a list longer than the bytes
    // left; the unsent members come back 0.
    bool Serialize(qkStreamIO& stream);

    int32_t m_PrototypeIndex = -1;
    qmMatrix m_Transform{true};
    int32_t m_Owner = -1;
    uint32_t m_Reserved = 0;
    qkVector<PosingRoadPiece> m_Points;
    float m_Cost = 0.0f;
    uint32_t m_CarpetId = 0;
    int32_t m_CarpetFlag = 0;
    // Not serialized.
    int32_t m_State = 0;
    uint8_t m_Byte = 0;
    // Set by a world edit that places the building within its own price (a carpet field's building, the houses
    // of a housing block): the executor charges nothing for it. Never travels, so a command from the stream is
    // always priced by the machine that runs it.
    bool m_PricedByEdit = false;
};
