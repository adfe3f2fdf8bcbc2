// entGameCommandPayloads: writing and reading the small fixed payloads of the game commands.
#include "entGameCommandPayloads.h"

#include "qkStreamIO.h"

#include <cstring>

namespace {

bool Reading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
}

// Moves count 32-bit values between the stream and the buffer; a read copies them only when all arrived.
bool Words(qkStreamIO& stream, void* buffer, uint32_t count)
{
    if (!Reading(stream))
        return stream.Write(buffer, 4, count) == count;
    uint32_t read[16] = {};
    if (count > 16 || stream.Read(read, 4, count) != count)
        return false;
    std::memcpy(buffer, read, 4u * count);
    return true;
}

} // namespace

bool entCommandPair::Serialize(qkStreamIO& stream)
{
    int32_t words[2] = {m_A, m_B};
    if (!Words(stream, words, 2))
        return false;
    m_A = words[0];
    m_B = words[1];
    return true;
}

bool entCommandPair::SerializeReversed(qkStreamIO& stream)
{
    int32_t words[2] = {m_B, m_A};
    if (!Words(stream, words, 2))
        return false;
    m_B = words[0];
    m_A = words[1];
    return true;
}

entCommandWords entCommandWords::MakeDestroy(int32_t player, uint32_t entity, float cost)
{
    entCommandWords words;
    words.m_Words[0] = player;
    words.m_Words[1] = int32_t(entity);
    std::memcpy(&words.m_Words[2], &cost, 4);
    return words;
}

float entCommandWords::GetCost() const
{
    float cost = 0.0f;
    std::memcpy(&cost, &m_Words[2], 4);
    return cost;
}

bool entCommandWords::Serialize(qkStreamIO& stream)
{
    return Words(stream, m_Words, 3);
}

bool entCommandWordsAndPoints::Serialize(qkStreamIO& stream)
{
    // Three words and six floats, moved as one block so that a short read changes nothing.
    uint32_t block[9];
    std::memcpy(block, m_Words, 12);
    std::memcpy(block + 3, &m_First.x, 12);
    std::memcpy(block + 6, &m_Second.x, 12);
    if (!Words(stream, block, 9))
        return false;
    std::memcpy(m_Words, block, 12);
    std::memcpy(&m_First.x, block + 3, 12);
    std::memcpy(&m_Second.x, block + 6, 12);
    return true;
}

bool entCommandAction::Serialize(qkStreamIO& stream)
{
    int32_t words[3] = {m_Player, int32_t(m_Entity), m_Action};
    if (!Words(stream, words, 3))
        return false;
    m_Player = words[0];
    m_Entity = uint32_t(words[1]);
    m_Action = words[2];
    return true;
}
