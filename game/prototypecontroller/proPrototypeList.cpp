// proPrototypeList: the owned list of prototypes that both prototype managers keep.
#include "proPrototypeList.h"

#include "proEntityHooks.h"

#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstring>

proPrototypeList::~proPrototypeList()
{
    DeleteAll();
}

void proPrototypeList::DeleteAll()
{
    qkVector<proPrototype*> prototypes;
    prototypes.swap(m_Prototypes);
    CountChange();
    for (proPrototype* prototype : prototypes)
        qkDELETE(prototype);
}

void proPrototypeList::AppendRead(proPrototype* prototype)
{
    if (prototype == nullptr)
        return;
    m_Prototypes.push_back(prototype);
    CountChange();
}

qkVector<proPrototype*> proPrototypeList::ReleaseAll()
{
    qkVector<proPrototype*> prototypes;
    prototypes.swap(m_Prototypes);
    CountChange();
    return prototypes;
}

proPrototype* proPrototypeList::FindByName(const char* name) const
{
    // Names that differ only in the case of letters have the same length, so the length sorts out most
    // prototypes before any character is compared.
    const char* key = name != nullptr ? name : "";
    const uint32_t length = static_cast<uint32_t>(std::strlen(key));
    for (proPrototype* prototype : m_Prototypes)
        if (prototype->m_Name.GetLength() == length && prototype->m_Name.IsEqual(key))
            return prototype;
    return nullptr;
}

void proPrototypeList::AddPrototype(proPrototype* prototype)
{
    if (prototype == nullptr)
        return;
    // The editor's tree, when there is one, files the name (nothing happens without it).
    proEntityHooks& hooks = proGetEntityHooks();
    if (hooks.m_FilePrototypeInTree)
        hooks.m_FilePrototypeInTree(prototype->m_Name, GetTreeViewParent());
    m_Prototypes.push_back(prototype);
    CountChange();
}

bool proPrototypeList::SerializeCache(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    uint32_t count = GetCount();
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        for (proPrototype* prototype : m_Prototypes)
            prototype->Serialize(stream);
        return tag.CheckSectionTag();
    }
    if (count > stream.GetRemaining() / MIN_RECORD_BYTES)
    {
        qkREPORT(qkERR_FAILED, "Prototype cache: %u records do not fit in the bytes left", count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        if (!prototype->Serialize(stream))
        {
            qkDELETE(prototype);
            qkREPORT(qkERR_FAILED, "Prototype cache: record %u of %u cannot be read", i, count);
            return false;
        }
        // Read from the cache, a prototype is filed in no tree.
        m_Prototypes.push_back(prototype);
        CountChange();
    }
    return tag.CheckSectionTag();
}
