// entGameCommandPayloads: the small fixed payloads of the game commands 2 and 5 to 10.
#pragma once

#include "P3f.h"

#include <cstdint>

class qkStreamIO;

// Each payload is written and read by the same Serialize, little-endian, right after the command's id. Reading
// fills the record only when every byte arrived; a short record answers false and leaves it as it was.

// Command 2 (two words, the executor's own meaning) and command 10 (two words written second word first: the
// stream holds b, then a, and reading gives back a and b).
struct entCommandPair
{
    int32_t m_A = 0;
    int32_t m_B = 0;
    bool Serialize(qkStreamIO& stream);
    bool SerializeReversed(qkStreamIO& stream);
};

// Commands 5 and 6: three words. For 5 (destroy an entity) they are the paying player, the entity's identifier
// and the destruction cost at issue time as the bits of a float (the execution takes the cost anew).
struct entCommandWords
{
    int32_t m_Words[3] = {0, 0, 0};
    static entCommandWords MakeDestroy(int32_t player, uint32_t entity, float cost);
    int32_t GetPlayer() const { return m_Words[0]; }
    uint32_t GetEntity() const { return uint32_t(m_Words[1]); }
    float GetCost() const;
    bool Serialize(qkStreamIO& stream);
};

// Command 7: three words, then two points (12 bytes each).
struct entCommandWordsAndPoints
{
    int32_t m_Words[3] = {0, 0, 0};
    P3f m_First;
    P3f m_Second;
    bool Serialize(qkStreamIO& stream);
};

// Command 8 (an entity's gameplay action 1 to 8): the acting player, the entity's identifier and the action. The
// player travels so that every machine refuses an action on an entity that player does not own.
struct entCommandAction
{
    int32_t m_Player = 0;
    uint32_t m_Entity = 0;
    int32_t m_Action = 0;
    bool Serialize(qkStreamIO& stream);
};
