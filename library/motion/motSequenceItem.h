// motSequenceItem: a sequence built by a factory: receives its events, then every interval the motion plays.
#pragma once

class motSequenceEvent;
class sgActor;

// The interface of the items that factories make. An item owns its events; the sequence list owns the item
// and destroys it through the memory manager.
class motSequenceItem
{
public:
    virtual ~motSequenceItem() = default;

    // Takes the event (also a null one, when the factory made none).
    virtual void AddEvent(motSequenceEvent* event) = 0;
    // The actor played the motion from one frame to the other.
    virtual void Fire(sgActor* actor, float fromFrame, float toFrame) = 0;
};
