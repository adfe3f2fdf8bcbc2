// ClassRegisterByID: the register of objects by a 32-bit identifier.
#pragma once

#include "qkMem.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Objects by identifier: entities and citizens by their guid, entity exemplars by their class id. Identifier 0
// means none: it is never stored and never found. Unless told to own its objects the register only refers to
// them. Lookups go through a hash map made with room for 100 identifiers; a walk over the objects is taken in
// the order of their identifiers, so that it is the same on every machine.
template <class T> class ClassRegisterByID
{
public:
    ClassRegisterByID() { m_Objects.reserve(100); }
    ~ClassRegisterByID() { Clear(); }
    ClassRegisterByID(const ClassRegisterByID&) = delete;
    ClassRegisterByID& operator=(const ClassRegisterByID&) = delete;

    // From now on clearing or destroying the register deletes its objects.
    void SetOwnsObjects() { m_Deleter = &DeleteObject; }
    // From now on an object offered under a taken identifier is deleted.
    void SetDeleteRefusedObjects() { m_RefusedDeleter = &DeleteObject; }
    bool OwnsObjects() const { return m_Deleter != nullptr; }

    // Stores the object under the identifier; false when the identifier is 0 or already taken (the offered
    // object is then deleted when refused objects are).
    bool Register(uint32_t id, T* object)
    {
        if (object == nullptr)
            return false;
        if (id == 0 || m_Objects.find(id) != m_Objects.end())
        {
            if (m_RefusedDeleter != nullptr)
                m_RefusedDeleter(object);
            return false;
        }
        m_Objects.emplace(id, object);
        return true;
    }
    T* FindByID(uint32_t id) const
    {
        const auto it = m_Objects.find(id);
        return it != m_Objects.end() ? it->second : nullptr;
    }
    void Unregister(uint32_t id) { m_Objects.erase(id); }
    // Deletes the objects when it owns them, then empties the map.
    void Clear()
    {
        std::unordered_map<uint32_t, T*> objects;
        objects.swap(m_Objects);
        if (m_Deleter != nullptr)
            for (auto& entry : objects)
                m_Deleter(entry.second);
    }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Objects.size()); }
    // The objects in the order of their identifiers.
    std::vector<std::pair<uint32_t, T*>> GetObjectsInOrder() const
    {
        std::vector<std::pair<uint32_t, T*>> objects(m_Objects.begin(), m_Objects.end());
        std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return objects;
    }
    // The highest identifier stored, 0 when none.
    uint32_t GetHighestID() const
    {
        uint32_t highest = 0;
        for (const auto& entry : m_Objects)
            highest = std::max(highest, entry.first);
        return highest;
    }

private:
    static void DeleteObject(T* object) { qkDELETE(object); }

    std::unordered_map<uint32_t, T*> m_Objects;
    void (*m_Deleter)(T*) = nullptr;
    void (*m_RefusedDeleter)(T*) = nullptr;
};
