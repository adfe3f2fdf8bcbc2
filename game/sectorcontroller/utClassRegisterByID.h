// utClassRegisterByID: the register of objects by a 32-bit identifier that the sectors index quad-tree leaves in.
#pragma once

#include "qkMem.h"

#include <cstdint>
#include <unordered_map>

// A hash map from a 32-bit id (0 included) to an object. When it owns its objects, Clear destroys and frees
// them; when it rejects and deletes, Register destroys and frees an object offered under a taken id. A taken
// id keeps its first object either way.
template <class T> class utClassRegisterByID
{
public:
    utClassRegisterByID(uint32_t buckets, bool owns, bool rejectDelete) : m_Owns(owns), m_RejectDelete(rejectDelete)
    {
        m_Map.reserve(buckets);
    }
    ~utClassRegisterByID() { Clear(); }
    utClassRegisterByID(const utClassRegisterByID&) = delete;
    utClassRegisterByID& operator=(const utClassRegisterByID&) = delete;

    // False when the id already holds an object (which stays); a null object is refused too.
    bool Register(uint32_t id, T* object)
    {
        if (object == nullptr)
            return false;
        T*& slot = m_Map[id];
        if (slot != nullptr)
        {
            if (m_RejectDelete)
                qkDELETE(object);
            return false;
        }
        slot = object;
        return true;
    }
    // The object of the id, or null.
    T* Find(uint32_t id) const
    {
        const auto it = m_Map.find(id);
        return it != m_Map.end() ? it->second : nullptr;
    }
    // Destroys and frees the objects when the register owns them, then removes every entry.
    void Clear()
    {
        std::unordered_map<uint32_t, T*> map;
        map.swap(m_Map);
        if (m_Owns)
            for (auto& entry : map)
                qkDELETE(entry.second);
    }
    uint32_t GetCount() const { return uint32_t(m_Map.size()); }
    bool OwnsObjects() const { return m_Owns; }
    bool RejectsAndDeletes() const { return m_RejectDelete; }

private:
    std::unordered_map<uint32_t, T*> m_Map;
    bool m_Owns;
    bool m_RejectDelete;
};
