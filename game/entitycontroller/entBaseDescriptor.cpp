// entBaseDescriptor: the property set of the entities.
#include "entBaseDescriptor.h"

#include "entBase.h"
#include "qkMem.h"
#include "qpFlags.h"
#include "qpPropertyManager.h"

namespace {
entBaseDescriptor* s_Table = nullptr;
}

entBaseDescriptor::entBaseDescriptor()
{
    // The set publishes itself on construction, so Get can find it even before Build has added its
    // properties.
    s_Table = this;
}

entBaseDescriptor::~entBaseDescriptor()
{
    // Only the published set clears the pointer; destroying another instance leaves the current
    // one reachable.
    if (s_Table == this)
        s_Table = nullptr;
}

entBaseDescriptor* entBaseDescriptor::Get()
{
    if (s_Table != nullptr)
        return s_Table;
    // The manager is checked before anything is allocated, since without it the set would have no
    // owner.
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    entBaseDescriptor* table = qkNEW(qkMEM_CAT_PROPERTIES, entBaseDescriptor);
    if (table == nullptr)
        return nullptr;
    // The properties are added first, so the manager is handed a filled set.
    table->Build();
    manager->RegisterClass(table);
    return table;
}

void entBaseDescriptor::Build()
{
    CreateRootProperty();
    AddProperty("Sim/CurrentState", &entBase::m_CurrentState, qpEFlag_READONLY);
    AddProperty("Sim/Opened", &entBase::m_Opened, qpEFlag_READONLY);
    AddProperty("Sim/PlayerID", &entBase::m_PlayerID, qpEFlag_READONLY);
    AddProperty("Sim/PDV", &entBase::m_HitPoints);
    AddProperty("Sim/Guid", &entBase::m_Guid, qpEFlag_READONLY);
}
