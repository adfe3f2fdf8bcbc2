// qkSingletonList: the list of the system's one-of-a-kind objects, destroyed at exit in reverse order.
#pragma once

#include <cstdint>
#include <type_traits>

// Holds the singletons in the order of their registration and destroys them from the last to the first. An
// entry keeps the object's allocated address (the most derived object, as the memory manager knows it) and a
// function that runs its destructor; the array comes from the C heap, so the list works before and after the
// memory manager's own objects. It has no lock: singletons are made and destroyed on the main thread.
class qkSingletonList
{
public:
    enum : uint32_t
    {
        InitialCapacity = 32
    };

    // Runs the object's destructor without freeing it.
    typedef void (*Destructor)(void* object);

    qkSingletonList() = default;
    ~qkSingletonList();
    qkSingletonList(const qkSingletonList&) = delete;
    qkSingletonList& operator=(const qkSingletonList&) = delete;

    // Makes the array of InitialCapacity empty slots (the library does it at its fixed step of the start-up).
    void Create();

    // Appends a singleton, which must have a virtual destructor and have been allocated through the memory
    // manager as a single object (kind 1); returns the same object.
    template <class T> T* Add(T* object)
    {
        static_assert(std::has_virtual_destructor_v<T>, "a singleton is destroyed through its virtual destructor");
        void* block = object != nullptr ? dynamic_cast<void*>(object) : nullptr;
        AddEntry(object, block, &DestroyAs<T>);
        return object;
    }

    // Destroys every singleton from the last registered to the first: its destructor, then qkMem::Free (kind 1),
    // then the slot is cleared. A singleton registered by a destructor meanwhile is destroyed too, next.
    void DestroyAll();
    // Destroys the singletons and frees the array.
    void Release();

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    struct Entry
    {
        void* m_Object; // the pointer as registered, of the registered type
        void* m_Block;  // the address that the memory manager allocated
        Destructor m_Destroy;
    };

    template <class T> static void DestroyAs(void* object) { static_cast<T*>(object)->~T(); }

    void AddEntry(void* object, void* block, Destructor destroy);

    Entry* m_Entries = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
};
