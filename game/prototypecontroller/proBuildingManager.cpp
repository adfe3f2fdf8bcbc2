// proBuildingManager: the owner of the building prototypes.
#include "proBuildingManager.h"

#include "proEntityHooks.h"

namespace {
proBuildingManager* g_proBuildingManager = nullptr;
}

proBuildingManager::proBuildingManager()
{
    // The first live manager keeps the pointer. One constructed while it exists is not published,
    // nor does it become so when the first is destroyed.
    if (g_proBuildingManager == nullptr)
        g_proBuildingManager = this;
}

proBuildingManager::~proBuildingManager()
{
    // Destroying an unpublished manager must leave the pointer to the published one alone.
    if (g_proBuildingManager == this)
        g_proBuildingManager = nullptr;
}

proBuildingManager* proBuildingManager::Get()
{
    return g_proBuildingManager;
}

bool proBuildingManager::Ignite(const char* name)
{
    (void)name;
    return true;
}

void proBuildingManager::Clear()
{
    proGetEntityHooks().m_DeleteAllEntities();
    DeleteAll();
}

bool proBuildingManager::SerializeSituation(qkStreamIO& stream)
{
    (void)stream;
    return true;
}

uint32_t proBuildingManager::GetTreeViewParent() const
{
    return proGetEntityHooks().m_GetPrototypeTreeParent(false);
}
