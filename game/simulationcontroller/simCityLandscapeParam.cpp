// simCityLandscapeParam: one set of landscape attractiveness values, and the city's per-map override of three sets.
#include "simCityLandscapeParam.h"

#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

// Both pointers are null until the first request builds the table, and null again once that table
// is destroyed.
qpPropertySet<simCityLandscapeParam>* s_LandscapeTable = nullptr;
qpPropertySet<EnvBonusSpecificToLevel>* s_OverrideTable = nullptr;

// A table the property manager owns; its destruction lets the next request build it again.
template <class T> class simOwnedTable : public qpPropertySet<T>
{
public:
    // The constructor publishes the table before any property is added, so the slot must be a
    // variable that outlives the table, as the two statics do.
    explicit simOwnedTable(qpPropertySet<T>*& slot) : m_Slot(slot) { m_Slot = this; }
    ~simOwnedTable() override
    {
        // The slot is cleared only while it still names this table, so a newer table published in
        // its place stays reachable.
        if (m_Slot == this)
            m_Slot = nullptr;
    }

private:
    qpPropertySet<T>*& m_Slot;
};

// Without a table the caller gets a default iterator instead of a failure.
template <class T> qpIterator IteratorOf(qpPropertySet<T>* table, T* object)
{
    return table != nullptr ? table->GetIterator(object) : qpIterator();
}

// Looks the path up in the table shared by the class, then binds the property found to this
// object. A missing table or an unknown path gives null.
template <class T> qpVariable* VariableOf(qpPropertySet<T>* table, T* object, const char* path)
{
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(object) : nullptr;
}

} // namespace

void simCityLandscapeParam::Set(float base, float hillValue, float hillZmin, float hillZmax, float seaValue,
                                float seaDistMax)
{
    // The working values are left alone here, so a caller that needs them fresh must clear them
    // itself.
    m_BaseValue = base;
    m_BonusHillValue = hillValue;
    m_BonusHillZmin = hillZmin;
    m_BonusHillZmax = hillZmax;
    m_BonusSeaValue = seaValue;
    m_BonusSeaDistMax = seaDistMax;
}

void simCityLandscapeParam::CopyValues(const simCityLandscapeParam& other)
{
    Set(other.m_BaseValue, other.m_BonusHillValue, other.m_BonusHillZmin, other.m_BonusHillZmax, other.m_BonusSeaValue,
        other.m_BonusSeaDistMax);
}

bool simCityLandscapeParam::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    // This array fixes the order of the values in the block for both directions; reordering it
    // would make existing blocks load into the wrong fields.
    float* const fields[6] = {&m_BaseValue,     &m_BonusHillValue, &m_BonusHillZmin,
                              &m_BonusHillZmax, &m_BonusSeaValue,  &m_BonusSeaDistMax};
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        bool ok = true;
        // The write stands before "&& ok", so every field is still attempted after one has failed.
        for (float* field : fields)
            ok = stream.Write(field, 4, 1) == 1 && ok;
        return tag.CheckSectionTag() && ok;
    }
    // A block of another version leaves the values untouched; the result then depends only on the
    // tag and the stream.
    if (tag.GetVersion() != 0)
        return tag.CheckSectionTag() && !stream.HasDataError();
    // All 24 bytes go into a local array first and reach the fields only after the tag and the
    // stream have been checked.
    float values[6] = {};
    const bool read = stream.Read(values, 4, 6) == 6;
    if (!tag.CheckSectionTag() || !read || stream.HasDataError())
        return false;
    for (uint32_t i = 0; i < 6; ++i)
        *fields[i] = values[i];
    // Starts at 1, so the first working value survives the load.
    for (uint32_t i = 1; i < 6; ++i)
        m_Working[i] = 0.0f;
    return true;
}

bool EnvBonusSpecificToLevel::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        // The flag goes out as one byte of 0 or 1, whatever size bool has.
        const uint8_t flag = m_OverrideDefault ? 1 : 0;
        bool ok = stream.Write(&flag, 1, 1) == 1;
        ok = m_Env.Serialize(stream) && ok;
        ok = m_Leisure.Serialize(stream) && ok;
        ok = m_Health.Serialize(stream) && ok;
        return tag.CheckSectionTag() && ok;
    }
    if (tag.GetVersion() != 0)
        return tag.CheckSectionTag() && !stream.HasDataError();
    uint8_t flag = 0;
    // The sets are read into copies, so that a damaged block changes none of them.
    simCityLandscapeParam env;
    simCityLandscapeParam leisure;
    simCityLandscapeParam health;
    // The copies start from the present values because a nested set of another version reads
    // successfully without filling its target. Copying back then restores what was there instead
    // of zeros.
    env.CopyValues(m_Env);
    leisure.CopyValues(m_Leisure);
    health.CopyValues(m_Health);
    // The chain stops at the first failure, so no later set is read from a wrong position.
    const bool ok =
        stream.Read(&flag, 1, 1) == 1 && env.Serialize(stream) && leisure.Serialize(stream) && health.Serialize(stream);
    if (!tag.CheckSectionTag() || !ok || stream.HasDataError())
        return false;
    m_OverrideDefault = flag != 0;
    m_Env.CopyValues(env);
    m_Leisure.CopyValues(leisure);
    m_Health.CopyValues(health);
    // CopyValues does not carry the working values, so the reset made inside the copies never
    // reaches the members and is repeated here.
    for (simCityLandscapeParam* set : {&m_Env, &m_Leisure, &m_Health})
        for (uint32_t i = 1; i < 6; ++i)
            set->m_Working[i] = 0.0f;
    return true;
}

qpPropertySet<simCityLandscapeParam>* simCityLandscapeParam::GetPropertyTable()
{
    if (s_LandscapeTable != nullptr)
        return s_LandscapeTable;
    qpPropertyManager* manager = qpPropertyManager::Get();
    // Nothing has been published yet, so a request made before the manager exists does no harm and
    // a later one can still build the table.
    if (manager == nullptr)
        return nullptr;
    using Table = simOwnedTable<simCityLandscapeParam>;
    // The constructor receives the static pointer by reference and fills it, which is why no
    // assignment to it follows.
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
    // The table of a single set is obtained first because the three aggregations below need it; if
    // it is missing, no half-built override table is left behind.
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
    // One table describes all three members, so a property added to simCityLandscapeParam shows up
    // under Env, Leisure and Health alike.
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
