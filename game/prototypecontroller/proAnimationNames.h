// proAnimationNames: the program-wide registry that numbers the animation names of the animation sets.
#pragma once

#include "qkCString.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// A map of 100 buckets filled at creation with "idle" 1, "attack" 2, "reload" 3, "open" 4, "close" 5, "walk" 6
// (names compare without regard to case; a name already present keeps its number). The entity controller
// makes the program's registry at its start; the prototypes' animation sets read it, and without one the
// lookups answer from the same built-in names.
class proAnimationNames
{
public:
    // The number of animation slots of an animation set (numbers 0 to 6; 0 is no animation).
    static constexpr uint32_t ACTION_SLOTS = 7;
    static constexpr uint32_t BUCKETS = 100;

    proAnimationNames()
    {
        for (uint32_t i = 0; i < GetActionCount(); ++i)
            AddName(s_Names[i], static_cast<int32_t>(i + 1));
        if (Instance() == nullptr)
            Instance() = this;
    }
    ~proAnimationNames()
    {
        if (Instance() == this)
            Instance() = nullptr;
    }
    proAnimationNames(const proAnimationNames&) = delete;
    proAnimationNames& operator=(const proAnimationNames&) = delete;

    // The program's registry, or null.
    static proAnimationNames* Get() { return Instance(); }

    // The number of an animation name, or 0.
    int32_t GetAnimationId(const char* name) const
    {
        if (name == nullptr)
            return 0;
        for (const Entry& entry : m_Buckets[Bucket(name)])
            if (qkStrICmp(entry.m_Name.c_str(), name) == 0)
                return entry.m_Id;
        return 0;
    }
    // The same through the program's registry; without one, from the built-in names.
    static int32_t GetActionId(const char* name)
    {
        if (const proAnimationNames* names = Get())
            return names->GetAnimationId(name);
        if (name != nullptr)
            for (uint32_t i = 0; i < GetActionCount(); ++i)
                if (qkStrICmp(name, s_Names[i]) == 0)
                    return static_cast<int32_t>(i + 1);
        return 0;
    }
    // The built-in names, in number order (the animation sets load their actions in it).
    static uint32_t GetActionCount() { return sizeof s_Names / sizeof s_Names[0]; }
    static const char* GetActionName(uint32_t index) { return index < GetActionCount() ? s_Names[index] : nullptr; }

private:
    struct Entry
    {
        qkString m_Name;
        int32_t m_Id = 0;
    };

    static proAnimationNames*& Instance()
    {
        static proAnimationNames* s_Instance = nullptr;
        return s_Instance;
    }
    static uint32_t Bucket(const char* name)
    {
        uint32_t hash = 0;
        for (const char* c = name; *c != 0; ++c)
            hash = hash * 31u + static_cast<unsigned char>(qkStrFoldChar(*c));
        return hash % BUCKETS;
    }
    void AddName(const char* name, int32_t id)
    {
        if (GetAnimationId(name) != 0)
            return;
        Entry entry;
        entry.m_Name = name;
        entry.m_Id = id;
        m_Buckets[Bucket(name)].push_back(entry);
    }

    static constexpr const char* s_Names[] = {"idle", "attack", "reload", "open", "close", "walk"};

    qkVector<Entry> m_Buckets[BUCKETS];
};
