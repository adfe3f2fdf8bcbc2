// proPrototypeIndex: a hashed index of the prototypes of the two managers by case-folded name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class proPrototype;
class proPrototypeList;

// Answers the lookup by name of the tree manager then the building manager exactly as their linear scans
// would (the first prototype in list order whose name equals the asked one without regard to case), from a
// hash map. The map is rebuilt lazily whenever a list changed (added, removed, reordered) or any prototype's
// name was written since it was built (the first lookup after a change scans, the next one builds), and every
// hit is checked against the prototype's current name.
class proPrototypeIndex
{
public:
    // The prototype the scans would give for the name over the two lists (either may be null), or null.
    proPrototype* Find(const char* name, const proPrototypeList* trees, const proPrototypeList* buildings);
    // Forgets the map; the next lookup builds it again.
    void Invalidate() { m_Built = false; }
    // How many times the map was built (for tests of the rebuild rule).
    uint64_t GetBuildCount() const { return m_BuildCount; }

    // The key of a name: its bytes with the ASCII capitals lowered, as the names' comparison folds them.
    // False for a name that no asked name can equal (it holds a zero character before its end).
    static bool Fold(const char* text, uint32_t length, std::string& key);

private:
    // What the map depends on: the two lists and the two change counters.
    struct State
    {
        const proPrototypeList* m_Trees = nullptr;
        const proPrototypeList* m_Buildings = nullptr;
        uint64_t m_ListChanges = 0;
        uint64_t m_NameChanges = 0;
        bool operator==(const State&) const = default;
    };

    static State Observe(const proPrototypeList* trees, const proPrototypeList* buildings);
    bool IsCurrent(const proPrototypeList* trees, const proPrototypeList* buildings) const;
    void Build(const proPrototypeList* trees, const proPrototypeList* buildings);
    static proPrototype* Scan(const char* name, const proPrototypeList* trees, const proPrototypeList* buildings);

    std::unordered_map<std::string, proPrototype*> m_Map;
    State m_BuiltFor;
    // The state that the last lookup saw, to tell a run of lookups from changes between lookups.
    State m_LastSeen;
    bool m_Built = false;
    uint64_t m_BuildCount = 0;
    std::string m_Key;
};
