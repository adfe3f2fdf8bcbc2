// entPosingItems: the catalogue of the placeable items of the global settings and the road editor's flags.
#include "entPosingItems.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "fwkGlobalSettings.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkINI.h"

namespace {

// Maps the 80 catalogue indices to sections of the settings and keeps the prototype found for
// each. LoadItems and LoadFlags fill the lists and can be repeated; until then every item is null.
// StartPosingItem hands an item to placement through the interface hooks.
entPosingItems* g_entPosingItems = nullptr;

} // namespace

entPosingItems::entPosingItems()
{
    g_entPosingItems = this;
}

entPosingItems::~entPosingItems()
{
    // Only the published instance withdraws itself, so destroying an older one leaves a newer one
    // in place.
    if (g_entPosingItems == this)
        g_entPosingItems = nullptr;
}

entPosingItems* entPosingItems::Get()
{
    return g_entPosingItems;
}

qkINI* entPosingItems::Settings() const
{
    return m_Settings != nullptr ? m_Settings : fwkGetGlobalSettings();
}

qkString entPosingItems::GetSectionName(int32_t index)
{
    // Each range counts from 1 again: index 54 is POSING_ITEM55, 55 is POSING_RESOURCE1 and 79 is
    // POSING_ENEMY10.
    qkString name;
    if (index >= 0 && index < 55)
        name.Sprintf("POSING_ITEM%d", index + 1);
    else if (index >= 55 && index < 70)
        name.Sprintf("POSING_RESOURCE%d", index - 55 + 1);
    else if (index >= 70 && index < ITEM_COUNT)
        name.Sprintf("POSING_ENEMY%d", index - 70 + 1);
    return name;
}

void entPosingItems::LoadItems()
{
    qkINI* settings = Settings();
    for (int32_t i = 0; i < ITEM_COUNT; ++i)
    {
        // Cleared first, so a reload leaves no prototype from earlier settings.
        m_Items[i] = nullptr;
        qkString name;
        if (settings == nullptr || !settings->GetValueIn(GetSectionName(i).c_str(), "Name", name) || name.IsEmpty())
            continue;
        m_Items[i] = proFindPrototype(name.c_str());
    }
}

void entPosingItems::LoadFlags()
{
    // Emptied before the settings are checked, so without settings the list ends up empty.
    m_Flags.clear();
    qkINI* settings = Settings();
    if (settings == nullptr)
        return;
    for (int32_t i = 0;; ++i)
    {
        qkString key, value;
        key.Sprintf("Flag%d", i);
        if (!settings->GetValueIn("POSING_FLAGS", key.c_str(), value))
            break;
        m_Flags.push_back(value);
    }
}

void entPosingItems::StartPosingItem(int32_t index)
{
    proPrototype* prototype = GetItem(index);
    if (prototype == nullptr)
        return;
    const int32_t mode = prototype->m_EntityClassID == entCLASS_RESOURCE ? 5 : 0;
    entGetInterfaceHooks().m_StartPosing(prototype, mode, true);
}

void entPosingItems::GetItemName(int32_t index, qkString& out) const
{
    const proPrototype* prototype = GetItem(index);
    out = prototype != nullptr ? prototype->GetName() : qkString("");
}
