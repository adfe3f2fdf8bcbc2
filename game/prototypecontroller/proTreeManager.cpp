// proTreeManager: the owner of the tree prototypes.
#include "proTreeManager.h"

#include "proEntityHooks.h"

#include "qkStreamIO.h"

#include <cstdint>

namespace {
// Publishes the first tree manager constructed while none is registered; a second one alive beside
// it works but is not reachable through Get.
proTreeManager* g_proTreeManager = nullptr;
}

proTreeManager::proTreeManager()
{
    if (g_proTreeManager == nullptr)
        g_proTreeManager = this;
}

proTreeManager::~proTreeManager()
{
    // Only the published manager clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (g_proTreeManager == this)
        g_proTreeManager = nullptr;
}

proTreeManager* proTreeManager::Get()
{
    return g_proTreeManager;
}

bool proTreeManager::Ignite(const char* name)
{
    (void)name;
    return true;
}

bool proTreeManager::SerializeSituation(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        // The word is consumed so that the next reader starts behind it.
        uint32_t ignored = 0;
        stream.Read(&ignored, 4, 1);
    }
    return true;
}

uint32_t proTreeManager::GetTreeViewParent() const
{
    return proGetEntityHooks().m_GetPrototypeTreeParent(true);
}
