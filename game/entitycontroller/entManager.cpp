// entManager: the list of placed entities.
#include "entManager.h"

#include "entBase.h"
#include "qkMem.h"

namespace {
entManager* g_entManager = nullptr;
}

entManager::entManager()
{
    if (g_entManager == nullptr)
        g_entManager = this;
}

entManager::~entManager()
{
    DeleteAllEntities();
    if (g_entManager == this)
        g_entManager = nullptr;
}

entManager* entManager::Get()
{
    return g_entManager;
}

void entManager::AddEntity(entBase* entity)
{
    if (entity != nullptr)
        m_Entities.push_back(entity);
}

void entManager::DeleteAllEntities()
{
    m_Notify = true;
    qkVector<entBase*> entities;
    entities.swap(m_Entities);
    for (entBase* entity : entities)
        qkDELETE(entity);
    m_Notify = false;
}
