// simCitoyenManager: the citizens of the city, as far as the controller and the city need it so far.
#include "simCitoyenManager.h"

#include "cVirtualTable.h"
#include "qkINI.h"
#include "qkString.h"

namespace {

// Holds the instance constructed last, and is null while none is published.
simCitoyenManager* s_Instance = nullptr;

} // namespace

simCitoyenManager::simCitoyenManager()
{
    s_Instance = this;
}

simCitoyenManager::~simCitoyenManager()
{
    // Destroying an older instance after a newer one was constructed must leave the newer one
    // published.
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCitoyenManager* simCitoyenManager::Get()
{
    return s_Instance;
}

bool simCitoyenManager::Init()
{
    cVirtualTable* table = cVirtualTable::Get();
    // Without a table, or when the lookup gives null, the path stays null and Init returns false
    // before any load.
    const qkString* path = table != nullptr ? table->Find("citoyen.ini") : nullptr;
    qkINI ini;
    // The parsed file is local and dropped on return, so only the success of the load reaches the
    // caller.
    return path != nullptr && ini.Load(*path, false, true);
}

void simCitoyenManager::Reset()
{
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
        m_Citizens[culture] = m_Leavers[culture] = 0;
    ++m_Resets;
}

void simCitoyenManager::PostLink()
{
    ++m_PostLinks;
}

uint32_t simCitoyenManager::GetCitizenCount(int32_t culture) const
{
    // The range test comes before the indexing, so -1 or simCULTURE_COUNT gives 0.
    return culture >= 0 && culture < simCULTURE_COUNT ? m_Citizens[culture] : 0;
}

uint32_t simCitoyenManager::GetLeaverCount(int32_t culture) const
{
    return culture >= 0 && culture < simCULTURE_COUNT ? m_Leavers[culture] : 0;
}

void simCitoyenManager::SetCounts(int32_t culture, uint32_t citizens, uint32_t leavers)
{
    // An out-of-range culture is ignored silently; otherwise both counts are replaced, not added
    // to.
    if (culture < 0 || culture >= simCULTURE_COUNT)
        return;
    m_Citizens[culture] = citizens;
    m_Leavers[culture] = leavers;
}
