// simCityLandscapeParam: one set of landscape attractiveness values, and the city's per-map override of three sets.
#include "simCityLandscapeParam.h"

#include "qkMem.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

qpPropertySet<simCityLandscapeParam>* s_LandscapeTable = nullptr;
qpPropertySet<EnvBonusSpecificToLevel>* s_OverrideTable = nullptr;

// A table the property manager owns; its destruction lets the next request build it again.
template <class T> class simOwnedTable : public qpPropertySet<T>
{
public:
    explicit simOwnedTable(qpPropertySet<T>*& slot) : m_Slot(slot) { m_Slot = this; }
    ~simOwnedTable() override
    {
        if (m_Slot == this)
            m_Slot = nullptr;
    }

private:
    qpPropertySet<T>*& m_Slot;
};

template <class T> qpIterator IteratorOf(qpPropertySet<T>* table, T* object)
{
    return table != nullptr ? table->GetIterator(object) : qpIterator();
}

template <class T> qpVariable* VariableOf(qpPropertySet<T>* table, T* object, const char* path)
{
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(object) : nullptr;
}

} // namespace

void simCityLandscapeParam::Set(float base, float hillValue, float hillZmin, float hillZmax, float seaValue,
                                float seaDistMax)
{
    m_BaseValue = base;
    m_BonusHillValue = hillValue;
    m_BonusHillZmin = hillZmin;
    m_BonusHillZmax = hillZmax;
    m_BonusSeaValue = seaValue;
    m_BonusSeaDistMax = seaDistMax;
}

qpPropertySet<simCityLandscapeParam>* simCityLandscapeParam::GetPropertyTable()
{
    if (s_LandscapeTable != nullptr)
        return s_LandscapeTable;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    using Table = simOwnedTable<simCityLandscapeParam>;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, Table, s_LandscapeTable);
    if (table == nullptr)
        return nullptr;
    using C = simCityLandscapeParam;
    table->CreateRootProperty();
    table->AddProperty("BaseValue", &C::m_BaseValue);
    table->AddProperty("BonusHillValue", &C::m_BonusHillValue);
    table->AddProperty("BonusHillZmin", &C::m_BonusHillZmin);
    table->AddProperty("BonusHillZmax", &C::m_BonusHillZmax);
    table->AddProperty("BonusSeaValue", &C::m_BonusSeaValue);
    table->AddProperty("BonusSeaDistMax", &C::m_BonusSeaDistMax);
    manager->RegisterClass(table);
    return table;
}

qpIterator simCityLandscapeParam::GetPropertySet()
{
    return IteratorOf(GetPropertyTable(), this);
}

qpVariable* simCityLandscapeParam::FindVariable(const char* path)
{
    return VariableOf(GetPropertyTable(), this, path);
}

qpPropertySet<EnvBonusSpecificToLevel>* EnvBonusSpecificToLevel::GetPropertyTable()
{
    if (s_OverrideTable != nullptr)
        return s_OverrideTable;
    qpPropertyManager* manager = qpPropertyManager::Get();
    qpPropertySet<simCityLandscapeParam>* sets = simCityLandscapeParam::GetPropertyTable();
    if (manager == nullptr || sets == nullptr)
        return nullptr;
    using Table = simOwnedTable<EnvBonusSpecificToLevel>;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, Table, s_OverrideTable);
    if (table == nullptr)
        return nullptr;
    using C = EnvBonusSpecificToLevel;
    table->CreateRootProperty();
    table->AddProperty("TOPOGRAPHY2/OverrideDefault", &C::m_OverrideDefault);
    table->AddAggregation(sets, &C::m_Env, "TOPOGRAPHY2/Env");
    table->AddAggregation(sets, &C::m_Leisure, "TOPOGRAPHY2/Leisure");
    table->AddAggregation(sets, &C::m_Health, "TOPOGRAPHY2/Health");
    manager->RegisterClass(table);
    return table;
}

qpIterator EnvBonusSpecificToLevel::GetPropertySet()
{
    return IteratorOf(GetPropertyTable(), this);
}

qpVariable* EnvBonusSpecificToLevel::FindVariable(const char* path)
{
    return VariableOf(GetPropertyTable(), this, path);
}
