// qpPropertyManager: start, stop, the class list and the type map.
#include "qpPropertyManager.h"

#include "qkMem.h"
#include "qpBasePropertySet.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"

namespace {
qpPropertyManager* s_Manager = nullptr;
} // namespace

qpPropertyManager* qpPropertyManager::Start(bool withRestrictions)
{
    if (s_Manager != nullptr)
        return s_Manager;
    s_Manager = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertyManager);
    if (s_Manager == nullptr)
        return nullptr;
    s_Manager->m_StringPool = qkNEW(qkMEM_CAT_PROPERTIES, qpStringPool);
    if (withRestrictions)
        s_Manager->m_RestrictionManager = qkNEW(qkMEM_CAT_PROPERTIES, qpRestrictionManager, s_Manager->m_StringPool);
    qpStringPool::Publish(s_Manager->m_StringPool);
    qpRestrictionManager::Publish(s_Manager->m_RestrictionManager);
    return s_Manager;
}

void qpPropertyManager::Stop()
{
    qpPropertyManager* manager = s_Manager;
    if (manager == nullptr)
        return;
    while (!manager->m_Classes.empty())
    {
        qpBasePropertySet* set = manager->m_Classes.back();
        manager->m_Classes.pop_back();
        qkDELETE(set);
    }
    qpStringPool::Publish(nullptr);
    qkDELETE(manager->m_StringPool);
    manager->m_StringPool = nullptr;
    qpRestrictionManager::Publish(nullptr);
    if (manager->m_RestrictionManager != nullptr)
        qkDELETE(manager->m_RestrictionManager);
    manager->m_RestrictionManager = nullptr;
    s_Manager = nullptr;
    qkDELETE(manager);
}

qpPropertyManager* qpPropertyManager::Get()
{
    return s_Manager;
}

void qpPropertyManager::RegisterValueTypes()
{
    uint32_t count = 0;
    const qpVariableFactoryEntry* entries = qpGetVariableFactories(count);
    for (uint32_t i = 0; i < count; ++i)
        RegisterValueType(entries[i].m_Name, entries[i].m_Factory);
    if (m_RestrictionManager != nullptr)
        m_RestrictionManager->RegisterRestrictionKinds();
}

void qpPropertyManager::RegisterValueType(const char* name, qpVariableFactory factory)
{
    m_TypeMap[qkString(name)] = factory;
}

qpVariable* qpPropertyManager::CreateVariable(const char* typeName) const
{
    const auto found = m_TypeMap.find(qkString(typeName != nullptr ? typeName : ""));
    if (found == m_TypeMap.end() || found->second == nullptr)
        return nullptr;
    return found->second();
}

void qpPropertyManager::RegisterClass(qpBasePropertySet* set)
{
    // A descriptor getter registers the set it builds; the start-up registration hands the same set in
    // again, and it must be owned (and destroyed) once.
    if (set == nullptr)
        return;
    for (const qpBasePropertySet* registered : m_Classes)
        if (registered == set)
            return;
    m_Classes.push_back(set);
}
