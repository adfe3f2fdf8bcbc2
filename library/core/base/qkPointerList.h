// qkPointerList: a doubly linked list of untyped pointers whose nodes come from the "Tree" category.
#pragma once

#include "qkSTLAllocator.h"

#include <cstdint>
#include <list>

// A list of pointers that it does not own, used by the widgets, the entity controller and the instruction
// files. Its nodes are taken through the container allocator in category 18, so that they are counted
// with the other tree-like structures.
class qkPointerList
{
public:
    using List = std::list<void*, qkSTLAllocator<void*, 18>>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    qkPointerList() = default;
    qkPointerList(const qkPointerList&) = default;
    qkPointerList& operator=(const qkPointerList&) = default;
    // Clears the list.
    virtual ~qkPointerList();
    // Whether the list owns the objects it points to; the plain list never does.
    virtual bool OwnsPointers() const;
    // Frees every node; the pointed-to objects are left alone.
    virtual void Clear();

    // Appends a node holding the pointer (null included).
    void PushBack(void* pointer);
    // Frees every node that holds the pointer; gives the number of nodes removed.
    uint32_t Remove(void* pointer);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_List.size()); }
    bool IsEmpty() const { return m_List.empty(); }
    iterator begin() { return m_List.begin(); }
    iterator end() { return m_List.end(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    List m_List;
};
