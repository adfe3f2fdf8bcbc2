// proPrototypeIndex: a hashed index of the prototypes of the two managers by case-folded name.
#include "proPrototypeIndex.h"

#include "proPrototype.h"
#include "proPrototypeList.h"
#include "qkCString.h"

#include <cstring>

bool proPrototypeIndex::Fold(const char* text, uint32_t length, std::string& key)
{
    key.resize(length);
    for (uint32_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (c == 0)
            return false;
        key[i] = qkStrFoldChar(c);
    }
    return true;
}

proPrototypeIndex::State proPrototypeIndex::Observe(const proPrototypeList* trees, const proPrototypeList* buildings)
{
    return {trees, buildings, proPrototypeList::GetChangeCount(), proPrototype::GetNameChangeCount()};
}

bool proPrototypeIndex::IsCurrent(const proPrototypeList* trees, const proPrototypeList* buildings) const
{
    return m_Built && m_BuiltFor == Observe(trees, buildings);
}

void proPrototypeIndex::Build(const proPrototypeList* trees, const proPrototypeList* buildings)
{
    m_Map.clear();
    std::string key;
    for (const proPrototypeList* list : {trees, buildings})
        if (list != nullptr)
            for (uint32_t i = 0; i < list->GetCount(); ++i)
            {
                proPrototype* prototype = list->GetPrototype(i);
                const qkString& name = prototype->m_Name;
                const char* text = name.c_str();
                // The first in list order keeps the key: emplace leaves an earlier entry in place.
                if (Fold(text != nullptr ? text : "", name.GetLength(), key))
                    m_Map.emplace(key, prototype);
            }
    m_BuiltFor = Observe(trees, buildings);
    m_LastSeen = m_BuiltFor;
    m_Built = true;
    ++m_BuildCount;
}

proPrototype* proPrototypeIndex::Scan(const char* name, const proPrototypeList* trees,
                                      const proPrototypeList* buildings)
{
    if (trees != nullptr)
        if (proPrototype* found = trees->FindByName(name))
            return found;
    return buildings != nullptr ? buildings->FindByName(name) : nullptr;
}

proPrototype* proPrototypeIndex::Find(const char* name, const proPrototypeList* trees,
                                      const proPrototypeList* buildings)
{
    const char* asked = name != nullptr ? name : "";
    if (!IsCurrent(trees, buildings))
    {
        // The first lookup after a change is answered by the scans; the map is built by the next one that
        // finds nothing changed since. So a caller that changes a name before each lookup pays a scan each
        // time rather than a build of the whole map.
        const State now = Observe(trees, buildings);
        if (!(now == m_LastSeen))
        {
            m_LastSeen = now;
            return Scan(asked, trees, buildings);
        }
        Build(trees, buildings);
    }
    Fold(asked, static_cast<uint32_t>(std::strlen(asked)), m_Key);
    const auto found = m_Map.find(m_Key);
    if (found == m_Map.end())
        return nullptr;
    // The counters say the map is current; the check of the name guards against a change they missed, and
    // then the scan answers and the map is built again.
    proPrototype* candidate = found->second;
    if (candidate->m_Name.GetLength() == m_Key.size() && candidate->m_Name.IsEqual(asked))
        return candidate;
    proPrototype* scanned = Scan(asked, trees, buildings);
    Build(trees, buildings);
    return scanned;
}
