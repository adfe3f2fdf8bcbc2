// qkPointerList: the list operations of the untyped pointer list.
#include "qkPointerList.h"

qkPointerList::~qkPointerList()
{
    Clear();
}

bool qkPointerList::OwnsPointers() const
{
    return false;
}

void qkPointerList::Clear()
{
    m_List.clear();
}

void qkPointerList::PushBack(void* pointer)
{
    m_List.push_back(pointer);
}

uint32_t qkPointerList::Remove(void* pointer)
{
    return static_cast<uint32_t>(m_List.remove(pointer));
}
