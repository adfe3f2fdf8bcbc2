// entResourceModule: the entity controller's list of resource entities and the lookup of the one under a point.
#include "entResourceModule.h"

#include "cLinkTable.h"
#include "entManager.h"
#include "entResource.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <algorithm>

namespace {
// Keeps the resources of a loaded situation in one list and finds the one covering a ground point.
// Serialize reads saved references into the list, and m_bLinkSituation must then turn them into
// entities before FindResourceAt or any other code dereferences an entry. RemoveResource takes an
// entity out again when the resource is removed. The pointer declared here publishes the instance
// that Get returns, or null when there is none.
entResourceModule* g_entResourceModule = nullptr;
}

entResourceModule::entResourceModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    // The first instance stays published; a later one does not displace it, and its destructor
    // leaves the pointer alone.
    if (g_entResourceModule == nullptr)
        g_entResourceModule = this;
}

entResourceModule::~entResourceModule()
{
    if (g_entResourceModule == this)
        g_entResourceModule = nullptr;
}

entResourceModule* entResourceModule::Get()
{
    return g_entResourceModule;
}

entResource* entResourceModule::FindResourceAt(float x, float y) const
{
    for (void* entry : m_Resources)
    {
        entResource* resource = static_cast<entResource*>(entry);
        const P3f p = resource->GetPosition();
        const float dx = p.x - x, dy = p.y - y;
        const float radius = resource->GetRadius();
        // Comparing squares avoids a root. With a radius of 10, an offset of 6 and 7 gives 85 and
        // is inside, while 6 and 8 gives exactly 100 and is outside. Height plays no part, and
        // where grounds overlap the earlier entry wins.
        if (dx * dx + dy * dy < radius * radius)
            return resource;
    }
    return nullptr;
}

void entResourceModule::RemoveResource(entBase* entity)
{
    // The search compares addresses only, so an entity that is not listed is neither erased nor
    // queued.
    const auto it = std::find(m_Resources.begin(), m_Resources.end(), static_cast<void*>(entity));
    if (it == m_Resources.end())
        return;
    m_Resources.erase(it);
    if (entManager* manager = entManager::Get())
        manager->QueueDestruction(entity);
}

bool entResourceModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, 0);
    uint32_t count = static_cast<uint32_t>(m_Resources.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    cLinkTable* table = cLinkTable::Get();
    if (reading)
    {
        m_Resources.clear();
        // The count is checked against what the stream still holds; nothing is reserved for it.
        if (count > stream.GetRemaining() / 4)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entResourceModule: %u references run past the block", count);
            stream.SetDataError();
            return false;
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            void* reference = nullptr;
            uint32_t skipped = 0;
            // Without a table each reference is still consumed, so that the closing section check
            // meets the right position; the null stored for it is dropped by the link pass.
            if (table != nullptr ? !table->SerializeReference(stream, reference) : stream.Serialize32(&skipped) != 1)
                return false;
            m_Resources.push_back(reference);
        }
    }
    else
        for (void* entry : m_Resources)
        {
            // Without a table a 0 is written for each entry, so the count still matches the number
            // of references that follow.
            uint32_t serial = table != nullptr ? table->GetIdentifier(entry) : 0;
            if (stream.Serialize32(&serial) != 1)
                return false;
        }
    return tag.CheckSectionTag() && !(reading && stream.HasDataError());
}

bool entResourceModule::m_bLinkSituation()
{
    cLinkTable* table = cLinkTable::Get();
    // Survivors go into a second list, which keeps their order and avoids erasing from the list
    // being walked.
    qkVector<void*> linked;
    for (void* entry : m_Resources)
    {
        void* reference = entry;
        if (table != nullptr)
            table->LinkReference(reference, cLinkKind::Entity);
        else
            reference = nullptr;
        if (reference != nullptr)
            linked.push_back(reference);
    }
    m_Resources.swap(linked);
    return true;
}
