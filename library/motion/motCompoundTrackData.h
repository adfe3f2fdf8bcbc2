// motCompoundTrackData: the track record of five curves (three float, one vector, one float) of one node.
#pragma once

#include "motKeys.h"
#include "motTrackData.h"
#include "qkVector.h"

// Five key lists; the fifth exists from version word 101 on.
class motCompoundTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4 + 4 * 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motFloatKey> m_Keys1;
    qkVector<motFloatKey> m_Keys2;
    qkVector<motFloatKey> m_Keys3;
    qkVector<motVectorKey> m_Keys4;
    qkVector<motFloatKey> m_Keys5;
};
