// smoMobilierLMInfo: reading a street light's description, its cache form, its properties and its loader entries.
#include "smoMobilierLMInfo.h"

#include "proSimulationHooks.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "qkVector.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

// Not owned. After the manager stops this may point to a freed set, so it is only compared with
// the registered classes and not followed until one of them matches.
qpPropertySet<smoMobilierLMInfo>* s_PropertySet = nullptr;

constexpr const char* s_Section = "LIGHTMAPINFO";

} // namespace

qpPropertySet<smoMobilierLMInfo>* smoMobilierLMInfo::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_PropertySet)
            return s_PropertySet;
    using L = smoMobilierLMInfo;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<L>);
    set->EnsureRoot();
    set->AddProperty("LightSize", &L::m_Size);
    set->AddProperty("LightColor", &L::m_Colour);
    // Registering hands the set to the manager; the static keeps just the address for the next
    // call's search.
    manager->RegisterClass(set);
    s_PropertySet = set;
    return set;
}

bool smoMobilierLMInfo::Read(qkINI& ini)
{
    qkVector<int32_t> sizes;
    ini.GetIntList(s_Section, "Size", sizes);
    if (sizes.empty())
        m_Size = qpP2f{{DEFAULT_SIZE, DEFAULT_SIZE}};
    else if (sizes.size() == 1)
        m_Size = qpP2f{{static_cast<float>(sizes[0]), static_cast<float>(sizes[0])}};
    else
        m_Size = qpP2f{{static_cast<float>(sizes[0]), static_cast<float>(sizes[1])}};
    m_Colour = ini.GetColor(s_Section, "Color");
    return true;
}

bool smoMobilierLMInfo::Serialize(qkStreamIO& stream)
{
    // The second read is not tried when the sizes come up short, so the colour then keeps its
    // value. With no header to tell layouts apart, changing the order or widths here would make
    // existing cache data read wrongly.
    return stream.Serialize(m_Size.m_V, 4, 2) == 2 && stream.Serialize(&m_Colour, 4, 1) == 1;
}

namespace {

smoMobilierLMInfo* CreateInfo()
{
    return new smoMobilierLMInfo;
}

bool LoadInfo(smoMobilierLMInfo& info, qkINI& ini)
{
    return info.Read(ini);
}

bool SerializeInfo(smoMobilierLMInfo& info, qkStreamIO& stream)
{
    return info.Serialize(stream);
}

// Pairs with the plain new in CreateInfo; both have to change together.
void DeleteInfo(smoMobilierLMInfo* info)
{
    delete info;
}

} // namespace

void smoFillLightMapInfoHooks()
{
    proSimulationHooks& hooks = proGetSimulationHooks();
    hooks.m_CreateLightMapInfo = CreateInfo;
    hooks.m_LoadLightMapInfo = LoadInfo;
    hooks.m_SerializeLightMapInfo = SerializeInfo;
    hooks.m_DeleteLightMapInfo = DeleteInfo;
    // The set is looked up at each call rather than stored, so a property manager started after
    // this point is still found.
    hooks.m_GetLightMapInfoProperties = [] { return smoMobilierLMInfo::GetPropertySet(); };
}

// Afterwards the hooks offer no way to delete an info, so prototypes still holding one should be
// gone first.
void smoEmptyLightMapInfoHooks()
{
    proSimulationHooks& hooks = proGetSimulationHooks();
    hooks.m_CreateLightMapInfo = nullptr;
    hooks.m_LoadLightMapInfo = nullptr;
    hooks.m_SerializeLightMapInfo = nullptr;
    hooks.m_DeleteLightMapInfo = nullptr;
    hooks.m_GetLightMapInfoProperties = nullptr;
}
