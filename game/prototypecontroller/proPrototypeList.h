// proPrototypeList: the owned list of prototypes that both prototype managers keep.
#pragma once

#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkStreamIO;

// Prototypes in insertion order, owned: found by name and written and read as a cache block.
class proPrototypeList
{
public:
    proPrototypeList() = default;
    virtual ~proPrototypeList();
    proPrototypeList(const proPrototypeList&) = delete;
    proPrototypeList& operator=(const proPrototypeList&) = delete;

    // The first prototype whose name equals the name without regard to case (two empty names are equal).
    proPrototype* FindByName(const char* name) const;
    // Takes ownership of the prototype, files its name in the editor's prototype tree under the manager's
    // parent item (the tree is sorted again) and appends it.
    void AddPrototype(proPrototype* prototype);
    // The cache block: a tagged section of version 0, the count, then each record. On reading the records
    // are appended; false when one of them cannot be read (the prototypes read before it are kept) or when
    // the count claims more records than the bytes left can hold.
    bool SerializeCache(qkStreamIO& stream);
    // Takes ownership of a prototype read from the cache and appends it; it is filed in no tree.
    void AppendRead(proPrototype* prototype);
    // Hands every prototype to the caller, in list order, and empties the list.
    qkVector<proPrototype*> ReleaseAll();

    // The fewest bytes a cache record can take (its fixed fields with every string and list empty), which
    // bounds the count of a block.
    static constexpr uint32_t MIN_RECORD_BYTES = 64;

    // A counter that every change of either manager's list (an add, a removal, a reorder) advances.
    static uint64_t GetChangeCount() { return s_Changes; }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Prototypes.size()); }
    proPrototype* GetPrototype(uint32_t index) const
    {
        return index < m_Prototypes.size() ? m_Prototypes[index] : nullptr;
    }

protected:
    // The parent item of the editor's prototype tree that the manager files its prototypes under.
    virtual uint32_t GetTreeViewParent() const = 0;
    void DeleteAll();

    // Every change of m_Prototypes passes here, so that an index of the lists knows to rebuild itself.
    static void CountChange() { ++s_Changes; }

    qkVector<proPrototype*> m_Prototypes;

private:
    static inline uint64_t s_Changes = 0;
};
