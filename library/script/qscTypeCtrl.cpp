// qscTypeCtrl: registering script types and their aliases, and finding them by name.
#include "qscTypeCtrl.h"

#include "qscReport.h"

qscTypeCtrl::qscTypeCtrl() : m_Names(100) {}

int32_t qscTypeCtrl::RegisterType(const char* name, int32_t valueType, qscTextFormFunction textForm)
{
    // The table is asked before anything is inserted, so a refused name leaves both the map and
    // the records as they were.
    const qkString key(name);
    if (m_Names.Find(key) != nullptr)
    {
        qscLog("Vous tentez de créer deux fois le type %s", key.c_str());
        return 0;
    }
    auto* node = m_Names.FindOrInsert(key);
    if (node == nullptr)
        return 0;
    // Taken before the append, so it is the position the new record lands on: 0 for the first
    // type, 1 for the second.
    const int32_t index = static_cast<int32_t>(m_Types.size());
    node->m_Value = index;
    qscTypeInfo& info = m_Types.emplace_back();
    info.m_Name = key;
    info.m_ValueType = valueType;
    info.m_TextForm = textForm;
    return index;
}

void qscTypeCtrl::AddAlias(const char* typeName, const char* alias)
{
    const int32_t index = FindType(typeName);
    if (index < 0)
        return;
    const qkString key(alias);
    auto* node = m_Names.FindOrInsert(key);
    if (node == nullptr)
        return;
    // Names and aliases share one table, so FindType resolves either in a single lookup: "float"
    // and "f32" give the same index, while GetTypeName still answers "f32".
    node->m_Value = index;
    m_Types[static_cast<size_t>(index)].m_Aliases.push_back(key);
}

int32_t qscTypeCtrl::FindType(const char* name) const
{
    const auto* node = m_Names.Find(name);
    return node != nullptr ? node->m_Value : -1;
}
