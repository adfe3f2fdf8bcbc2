// qpPropertyManager: starting and stopping the manager, the value-type table and the class list.
#include "qpPropertyManager.h"

#include "qkCString.h"
#include "qkMem.h"
#include "qpBasePropertySet.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"

namespace {

qpPropertyManager* s_Manager = nullptr;

} // namespace

void qpPropertyManager::Start(bool withRestrictions)
{
    if (s_Manager != nullptr)
        return;
    s_Manager = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertyManager);
    if (s_Manager == nullptr)
        return;
    s_Manager->m_Pool = qkNEW(qkMEM_CAT_PROPERTIES, qpStringPool);
    if (withRestrictions)
        s_Manager->m_Restrictions = qkNEW(qkMEM_CAT_PROPERTIES, qpRestrictionManager, s_Manager->m_Pool);
    qpRestrictionManager::Publish(s_Manager->m_Restrictions);
}

void qpPropertyManager::Stop()
{
    if (s_Manager == nullptr)
        return;
    qpPropertyManager* manager = s_Manager;
    qkDELETE(manager);
}

qpPropertyManager::~qpPropertyManager()
{
    for (auto it = m_Classes.rbegin(); it != m_Classes.rend(); ++it)
        qkDELETE(*it);
    m_Classes.clear();
    qkDELETE(m_Pool);
    m_Pool = nullptr;
    qpRestrictionManager::Publish(nullptr);
    qkDELETE(m_Restrictions);
    m_Restrictions = nullptr;
    if (s_Manager == this)
        s_Manager = nullptr;
}

qpPropertyManager* qpPropertyManager::Get()
{
    return s_Manager;
}

qpStringPool* qpPropertyManager::GetStringPool()
{
    return s_Manager != nullptr ? s_Manager->m_Pool : nullptr;
}

void qpPropertyManager::RegisterValueTypes()
{
    uint32_t count = 0;
    const qpVariableFactoryEntry* factories = qpGetVariableFactories(count);
    m_Types.assign(factories, factories + count);
}

qpVariable* qpPropertyManager::CreateVariable(const char* typeName) const
{
    if (typeName == nullptr)
        return nullptr;
    for (const qpVariableFactoryEntry& entry : m_Types)
        if (qkStrICmp(entry.m_Name, typeName) == 0)
            return entry.m_Factory();
    return nullptr;
}

void qpPropertyManager::AddClass(qpBasePropertySet* descriptor)
{
    if (descriptor != nullptr)
        m_Classes.push_back(descriptor);
}
