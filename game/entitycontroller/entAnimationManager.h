// entAnimationManager: the animation links of animated buildings, and the program's animation-name registry.
#pragma once

#include "proAnimationNames.h"
#include "qkVector.h"

class entAnimationLink;

// Made by the entity controller at its start: the list of the animation links of built, animated entities.
// It holds the program's registry of animation names, which the prototypes' animation sets, beneath the
// entities, read through proAnimationNames.
class entAnimationManager
{
public:
    entAnimationManager()
    {
        if (Instance() == nullptr)
            Instance() = this;
    }
    ~entAnimationManager()
    {
        if (Instance() == this)
            Instance() = nullptr;
    }
    entAnimationManager(const entAnimationManager&) = delete;
    entAnimationManager& operator=(const entAnimationManager&) = delete;

    // The program's manager, or null.
    static entAnimationManager* Get() { return Instance(); }

    // The registry of animation names that the manager holds.
    const proAnimationNames& GetNames() const { return m_Names; }

    // Registers a link; RemoveLink takes it out of the list (the entity that goes unregisters its link).
    void AddLink(entAnimationLink* link);
    void RemoveLink(entAnimationLink* link);
    const qkVector<entAnimationLink*>& GetLinks() const { return m_Links; }

private:
    static entAnimationManager*& Instance()
    {
        static entAnimationManager* s_Instance = nullptr;
        return s_Instance;
    }

    proAnimationNames m_Names;
    qkVector<entAnimationLink*> m_Links;
};
