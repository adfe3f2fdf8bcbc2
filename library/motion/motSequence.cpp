// motSequence: filling, firing and destroying a motion's sequence items.
#include "motSequence.h"

#include "motSeqManager.h"
#include "motSequenceItem.h"
#include "motSequenceTrackData.h"
#include "qkMem.h"

// Builds sequence items from the track records through the sequence manager, keeps them in a list
// it owns, passes played intervals on to them and deletes them at the end.
motSequence::~motSequence()
{
    for (motSequenceItem*& item : m_Items)
    {
        if (item != nullptr)
        {
            // Items were made with qkNEW, so they must go back through qkDELETE.
            qkDELETE(item);
            item = nullptr;
        }
    }
}

void motSequence::Add(motSequenceItem* item)
{
    m_Items.push_back(item);
}

void motSequence::Fill(const qkVector<motSequenceTrackData>& records)
{
    motSeqManager* manager = motSeqManager::GetInstance();
    if (manager == nullptr)
        return;
    for (const motSequenceTrackData& record : records)
    {
        for (const motSequenceData& element : record.m_Sequences)
        {
            motSequenceItem* item = manager->CreateSequence(element);
            if (item == nullptr)
                continue;
            // The list takes ownership before the events are attached.
            Add(item);
            // CreateEvent may give null, and the item receives that too.
            for (const qkIntStringPair& entry : element.m_Entries)
                item->AddEvent(manager->CreateEvent(element, entry.m_Key, entry.m_String));
        }
    }
}

void motSequence::Fire(sgActor* actor, float fromFrame, float toFrame)
{
    for (motSequenceItem* item : m_Items)
    {
        if (item != nullptr)
            item->Fire(actor, fromFrame, toFrame);
    }
}
