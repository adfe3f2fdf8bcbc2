// ClassRegisterByID: the register of objects by a 32-bit identifier.
#pragma once

#include "qkMem.h"

#include <cstdint>
#include <map>

// Objects by identifier: entities and citizens by their guid, entity exemplars by their class id. Identifier 0
// means none: it is never stored and never found. Unless told to own its objects the register only refers to
// them. The map is ordered by identifier, so that a walk over it is the same on every machine.
template <class T> class ClassRegisterByID
{
public:
    ClassRegisterByID() = default;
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
        std::map<uint32_t, T*> objects;
        objects.swap(m_Objects);
        if (m_Deleter != nullptr)
            for (auto& entry : objects)
                m_Deleter(entry.second);
    }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Objects.size()); }
    // The objects in the order of their identifiers.
    const std::map<uint32_t, T*>& GetObjects() const { return m_Objects; }

private:
    static void DeleteObject(T* object) { qkDELETE(object); }

    std::map<uint32_t, T*> m_Objects;
    void (*m_Deleter)(T*) = nullptr;
    void (*m_RefusedDeleter)(T*) = nullptr;
};
