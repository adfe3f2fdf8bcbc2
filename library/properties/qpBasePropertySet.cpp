// qpBasePropertySet: the find map, its keys and its lookups.
#include "qpBasePropertySet.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qpProperty.h"

namespace {
// Turns property paths into normalized keys and maps each key to a node's parent and the node's
// index among that parent's sons. BuildFindMap fills the map by walking the tree, and lookups and
// updates make their keys through the same qpFindString, so paths written differently meet at one
// entry. A lookup does not build the map: it returns null until BuildFindMap or AddToFindMap has
// made one.
void JoinComponents(qkString& key, const char* const* components, size_t count)
{
    // One pass over the characters: separators of either kind become one '/', and empty pieces vanish.
    char buffer[256];
    uint32_t length = 0;
    bool pending = false;
    key.Assign("");
    for (size_t i = 0; i < count; ++i)
    {
        // Nothing is due before the first character, so "/a" gives "a", while the components "a/"
        // and "/b" give "a/b".
        pending = length > 0 || key.GetLength() > 0;
        for (const char* c = components[i]; c != nullptr && *c != 0; ++c)
        {
            if (*c == '/' || *c == '\\')
            {
                pending = length > 0 || key.GetLength() > 0;
                continue;
            }
            // Leaves room for a separator, a character and the closing zero: from length 253 they
            // fill 253, 254 and 255, while at 254 the buffer is emptied into the key first.
            if (length + 2 >= sizeof(buffer))
            {
                buffer[length] = 0;
                key.Append(buffer);
                length = 0;
            }
            if (pending)
                buffer[length++] = '/';
            pending = false;
            buffer[length++] = *c;
        }
    }
    buffer[length] = 0;
    key.Append(buffer);
}
} // namespace

qpFindString::qpFindString(const char* path)
{
    qkPROBASE_SCOPE("qpFindStringConstructor");
    JoinComponents(*this, &path, 1);
}

qpFindString::qpFindString(const qkVString& components)
{
    qkPROBASE_SCOPE("qpFindStringConstructor");
    qkVector<const char*> texts;
    for (const qkString& component : components)
        texts.push_back(component.c_str());
    JoinComponents(*this, texts.data(), texts.size());
}

qpFindString::qpFindString(const qkVector<const char*>& components)
{
    qkPROBASE_SCOPE("qpFindStringConstructor");
    JoinComponents(*this, components.data(), components.size());
}

size_t qpFindStringHash::operator()(const qkString& key) const
{
    uint32_t h = 0;
    for (const char* p = key.c_str(); *p != 0; ++p)
    {
        // A to Z are folded, so keys differing only in ASCII case hash alike: "ab" and "AB" both
        // give 97, then 194 ^ 98 = 160.
        int32_t c = static_cast<int8_t>(*p);
        if (c >= 'A' && c <= 'Z')
            c += 32;
        h = (h * 2u) ^ static_cast<uint32_t>(c);
    }
    return h;
}

qpBasePropertySet::~qpBasePropertySet()
{
    if (m_FindMap != nullptr)
        qkDELETE(m_FindMap);
}

bool qpBasePropertySet::IsSpecial() const
{
    return false;
}

bool qpBasePropertySet::IsIntersectorSet() const
{
    return false;
}

qpProperty* qpBasePropertySet::FindInMap(const qkString& key, qpProperty** parent, uint32_t* index)
{
    if (m_FindMap == nullptr)
        return nullptr;
    qkPROBASE_SCOPE("FindProperty(FindMap)");
    const auto found = m_FindMap->find(key);
    if (found == m_FindMap->end() || found->second.second == nullptr)
        return nullptr;
    // The index is resolved at lookup, so a son replaced at the same index is found without a new
    // map. A failed lookup leaves parent and index untouched.
    qpProperty* son = found->second.second->GetSon(found->second.first);
    if (son == nullptr)
        return nullptr;
    if (parent != nullptr)
        *parent = found->second.second;
    if (index != nullptr)
        *index = found->second.first;
    return son;
}

qpProperty* qpBasePropertySet::FindProperty(const qkVector<const char*>& components, qpProperty** parent,
                                            uint32_t* index)
{
    return m_FindMap != nullptr ? FindInMap(qpFindString(components), parent, index) : nullptr;
}

qpProperty* qpBasePropertySet::FindProperty(const qkVString& components, qpProperty** parent, uint32_t* index)
{
    return m_FindMap != nullptr ? FindInMap(qpFindString(components), parent, index) : nullptr;
}

qpProperty* qpBasePropertySet::FindProperty(const char* path, qpProperty** parent, uint32_t* index)
{
    return m_FindMap != nullptr ? FindInMap(qpFindString(path), parent, index) : nullptr;
}

void qpBasePropertySet::BuildFindMap()
{
    if (m_FindMap != nullptr)
        m_FindMap->clear();
    else
        m_FindMap = qkNEW(qkMEM_CAT_PROPERTIES, qpFindMap);
    if (m_FindMap == nullptr)
        return;
    m_FindMap->max_load_factor(1.0f);
    m_FindMap->rehash(1000);
    qpProperty* root = GetRootForMap();
    if (root != nullptr)
        EnterSons(root, qkString(""));
}

void qpBasePropertySet::EnterSons(qpProperty* node, const qkString& prefix)
{
    // The root gets no key of its own: son "b" of its son "a" is entered as "a/b". When two nodes
    // share a path, the one entered later takes the entry.
    const uint32_t count = node->GetSonCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        qpProperty* son = node->GetSon(i);
        qkString key(prefix);
        if (!key.IsEmpty())
            key.Append("/");
        if (son->GetName() != nullptr)
            key.Append(*son->GetName());
        (*m_FindMap)[qpFindString(key.c_str())] = qpFindEntry(i, node);
        EnterSons(son, key);
    }
}

void qpBasePropertySet::AddToFindMap(const char* path, qpProperty* parent, uint32_t index)
{
    if (m_FindMap == nullptr)
    {
        // The build walks the whole tree and ignores path and index, so the node must already be
        // linked to its parent.
        BuildFindMap();
        return;
    }
    (*m_FindMap)[qpFindString(path)] = qpFindEntry(index, parent);
}

void qpBasePropertySet::UpdateFindMap(qpProperty* node)
{
    if (node == nullptr || node->GetParent() == nullptr)
        return;
    uint32_t index = 0;
    if (!node->GetParent()->IndexOfSon(node, index))
        return;
    const qkString* path = node->GetPath();
    // With a map in place only this node's key is written; the entries of its sons stay as they
    // are.
    AddToFindMap(path != nullptr ? path->c_str() : "", node->GetParent(), index);
}
