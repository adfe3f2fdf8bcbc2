// motSeqManager: finds the sequence factory of a sequence element and lets it build the item and its events.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class motSequenceEvent;
class motSequenceFactory;
class motSequenceItem;
struct motSequenceData;

// One manager for the program. The system registers no factory, so the list stays empty and every lookup
// fails; a factory would join the list and be searched in order.
class motSeqManager
{
public:
    // The manager, created on the first call and destroyed with the library's singletons.
    static motSeqManager* GetInstance();

    motSeqManager() = default;
    virtual ~motSeqManager();
    motSeqManager(const motSeqManager&) = delete;
    motSeqManager& operator=(const motSeqManager&) = delete;

    // The item of the element's factory, or null when no factory serves the element.
    virtual motSequenceItem* CreateSequence(const motSequenceData& element);
    // The event of the element's factory for the entry's text, its key set; null without a factory or when
    // the factory made none.
    virtual motSequenceEvent* CreateEvent(const motSequenceData& element, uint32_t key, const qkString& text);
    // The first factory whose name equals the element's without regard to case (an empty name only serves an
    // empty name), or an empty pointer.
    boost::shared_ptr<motSequenceFactory> FindFactory(const motSequenceData& element) const;

    // The registered factories, searched in order.
    qkVector<boost::shared_ptr<motSequenceFactory>> m_Factories;
};
