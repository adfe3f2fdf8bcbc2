// qkSharedRef: the counted reference declared without Boost's headers, and a slot that holds one by value.
#pragma once

#include <cstddef>

// The counted reference of the core (qkBoost.h defines it). A header that only passes counted references
// by reference or declares functions returning them needs no more than this declaration; Boost's headers,
// some twenty of them, stay with the sources that copy, make or dereference a reference.
namespace boost {
template <class T> class shared_ptr;
} // namespace boost

// A counted reference held by value in a class whose header must stay free of Boost's headers. Its operations
// are defined in qkBoost.h: the library that owns the class instantiates the slot of its type once, in a source
// that includes qkBoost.h ("template class qkSharedSlot<T>;"), and declares that instantiation extern in its
// header, so that the class's users call the slot without Boost.
template <class T> class qkSharedSlot
{
public:
    qkSharedSlot() noexcept;
    qkSharedSlot(const qkSharedSlot& other) noexcept;
    qkSharedSlot& operator=(const qkSharedSlot& other) noexcept;
    ~qkSharedSlot();

    const boost::shared_ptr<T>& Get() const noexcept;
    void Set(const boost::shared_ptr<T>& value) noexcept;

private:
    // A shared pointer is its object pointer and its counter-block pointer; qkBoost.h checks the size.
    alignas(void*) unsigned char m_Storage[2 * sizeof(void*)];
};
