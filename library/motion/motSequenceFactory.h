// motSequenceFactory: makes the sequence items and events of the sequence elements of its name.
#pragma once

#include "qkString.h"

class motSequenceEvent;
class motSequenceItem;

// The interface a factory offers the sequence manager. Items and events are made with the core memory
// manager (qkNEW), since the sequence list and the items free them through it.
class motSequenceFactory
{
public:
    virtual ~motSequenceFactory() = default;

    virtual motSequenceEvent* CreateEvent(const qkString& text) = 0;
    virtual motSequenceItem* CreateSequence() = 0;
    // The element name the factory serves (compared without regard to case).
    virtual qkString GetName() const = 0;
};
