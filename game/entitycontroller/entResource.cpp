// entResource: a resource entity, with the radius within which it covers the ground.
#include "entResource.h"

#include "entInterfaceHooks.h"
#include "entResourceModule.h"
#include "proPrototype.h"
#include "qkMem.h"

entBase* entResource::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entResource);
}

void entResource::CreateGraphic(uint32_t variant)
{
    entBase::CreateGraphic(variant);
    if (GetPrototype() != nullptr)
        m_Radius = GetPrototype()->m_ResourceRangeInfluence;
}

void entResource::Remove()
{
    entGetInterfaceHooks().m_Unselect(this);
    if (entResourceModule* module = entResourceModule::Get())
        module->RemoveResource(this);
    entBase::Remove();
}
