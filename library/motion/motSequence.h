// motSequence: a motion's list of sequence items, which receive every interval the motion plays.
#pragma once

#include "qkVector.h"

class motSequenceItem;
class motSequenceTrackData;
class sgActor;

// Owns its items from the moment they are added and destroys them through the memory manager.
class motSequence
{
public:
    motSequence() = default;
    virtual ~motSequence();
    motSequence(const motSequence&) = delete;
    motSequence& operator=(const motSequence&) = delete;

    void Add(motSequenceItem* item);
    // Offers every element of the records, in order, to the sequence manager: an element whose name has a
    // factory becomes an item with one event per entry; the others are skipped.
    void Fill(const qkVector<motSequenceTrackData>& records);
    // Hands the interval to every item, in list order.
    void Fire(sgActor* actor, float fromFrame, float toFrame);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Items.size()); }

private:
    qkVector<motSequenceItem*> m_Items;
};
