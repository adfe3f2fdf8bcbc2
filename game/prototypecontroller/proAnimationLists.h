// proAnimationLists: the two animation lists of the puppet module, emptied by the puppet manager's reset.
#pragma once

#include "qkVector.h"

// Two lists of animation entries kept for the animated puppets; nothing reads them yet, and the puppet
// manager's reset empties both. Published through a program-wide pointer while it lives.
class proAnimationLists
{
public:
    proAnimationLists();
    ~proAnimationLists();
    proAnimationLists(const proAnimationLists&) = delete;
    proAnimationLists& operator=(const proAnimationLists&) = delete;

    static proAnimationLists* Get();

    void Clear()
    {
        m_First.clear();
        m_Second.clear();
    }

    qkVector<void*> m_First;
    qkVector<void*> m_Second;
};
