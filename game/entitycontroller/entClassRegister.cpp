// entClassRegister: the exemplar of every entity class, by class id, from which new entities are cloned.
#include "entClassRegister.h"

#include "entBase.h"
#include "entBridge.h"
#include "entBuilding.h"
#include "entDecor.h"
#include "entFeature.h"
#include "entForest.h"
#include "entGroup.h"
#include "entHotel.h"
#include "entResource.h"
#include "entStanding.h"
#include "entTree.h"
#include "entWorker.h"
#include "proEntityHooks.h"
#include "qkCString.h"
#include "qkMem.h"

namespace {
// Keeps one exemplar per class id and finds the id that belongs to a class name. The first
// register constructed publishes itself through this pointer and fills the prototype loader's
// hook, so a name passes from the hook through LookUpClassID to FindClassIDByName. Until exemplars
// are registered, each lookup answers 0.
entClassRegister* g_entClassRegister = nullptr;
}

entClassRegister::entClassRegister()
{
    // Set before the first Register, so that a refused exemplar is deleted too and callers never
    // free one they handed over.
    m_Exemplars.SetOwnsObjects();
    m_Exemplars.SetDeleteRefusedObjects();
    if (g_entClassRegister == nullptr)
    {
        g_entClassRegister = this;
        // The prototype loader turns a design's entity class name into its class id here.
        proGetEntityHooks().m_FindEntityClassID = LookUpClassID;
    }
}

entClassRegister::~entClassRegister()
{
    m_Exemplars.Clear();
    // A second, unpublished register may die without cutting off the published one.
    if (g_entClassRegister == this)
    {
        g_entClassRegister = nullptr;
        proGetEntityHooks().m_FindEntityClassID = nullptr;
    }
}

entClassRegister* entClassRegister::Get()
{
    return g_entClassRegister;
}

bool entClassRegister::Register(entBase* exemplar)
{
    return exemplar != nullptr && m_Exemplars.Register(exemplar->GetClassID(), exemplar);
}

void entClassRegister::RegisterAllKinds()
{
    // Each exemplar brings its own class id, so order would matter only if two shared one: the
    // later would be refused.
    Register(qkNEW(qkMEM_CAT_DEFAULT, entBase));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entBridge));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entBuilding));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entFeature));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entTree));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entGroup));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entWorker));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entStanding));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entForest));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entResource));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entDecor));
    Register(qkNEW(qkMEM_CAT_DEFAULT, entHotel));
}

uint32_t entClassRegister::FindClassIDByName(const char* name) const
{
    if (name == nullptr || name[0] == 0)
        return 0;
    qkString className;
    for (const auto& entry : m_Exemplars.GetObjectsInOrder())
    {
        entry.second->GetClassName(className);
        if (qkStrICmp(className.c_str(), name) == 0)
            return entry.second->GetClassID();
    }
    return 0;
}

uint32_t entClassRegister::LookUpClassID(const char* name)
{
    // The hook holds a plain function without an object, hence the detour through the published
    // pointer.
    return g_entClassRegister != nullptr ? g_entClassRegister->FindClassIDByName(name) : 0;
}
