// qpIteratorMaster: the part of an object with properties that invalidates its iterators when it dies.
#pragma once

#include "qkSTLAllocator.h"

#include <functional>
#include <set>

class qpIterator;

// Every iterator bound to the object registers here; the destructor invalidates each one still registered,
// so that no iterator keeps pointing at a dead object. Classes with properties derive from it (or hold one)
// and return it from their GetIteratorMaster accessor.
class qpIteratorMaster
{
public:
    qpIteratorMaster() = default;
    // A copied object is a new object: its iterators are its own.
    qpIteratorMaster(const qpIteratorMaster&) {}
    qpIteratorMaster& operator=(const qpIteratorMaster&) { return *this; }
    virtual ~qpIteratorMaster();

    void Register(qpIterator* iterator);
    void Unregister(qpIterator* iterator);
    void InvalidateAll();
    size_t GetCount() const { return m_Iterators != nullptr ? m_Iterators->size() : 0; }

private:
    using Set = std::set<qpIterator*, std::less<qpIterator*>, qkSTLAllocator<qpIterator*>>;
    Set* m_Iterators = nullptr;
};
