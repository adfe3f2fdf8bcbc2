// simScoringObj_BuildingCategory: the kind of building that a building-category objective counts.
#include "simScoringObj_BuildingCategory.h"

#include "qkSerializeTag.h"
#include "simScoringEntity.h"
#include "simScoringTable.h"

namespace {

// The service kinds of the six service types, Service_Land to Service_Procurement.
const int32_t s_ServiceKinds[6] = {0, 1, 3, 4, 5, 6};

} // namespace

// The kind passes through a plain 32-bit integer and is the only thing in the section; m_Count is
// rebuilt by counting entities.
bool simScoringObj_BuildingCategory::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    int32_t type = m_Type;
    const bool passed = Field(stream, &type, 4);
    m_Type = E_SCO_BuildingCategory(type);
    return tag.CheckSectionTag() && passed;
}

simScoringObjectiveParam* simScoringObj_BuildingCategory::Clone() const
{
    return new simScoringObj_BuildingCategory(*this);
}

qpIterator simScoringObj_BuildingCategory::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObj_BuildingCategory::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringObj_BuildingCategory>* simScoringObj_BuildingCategory::GetPropertyTable()
{
    using C = simScoringObj_BuildingCategory;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) { table.AddProperty("Type", &C::m_Type); });
}

// Sorts the kind into its range and applies that range's test.
bool simScoringObj_BuildingCategory::Matches(const simScoringEntity& entity) const
{
    const int32_t type = m_Type;
    // The house kinds are 0 to 2 and equal the house level directly, so House_T2 matches level 1.
    if (type >= E_SCO_BuildingCategory_House_T1 && type <= E_SCO_BuildingCategory_House_T3)
        return entity.m_IsHousing && entity.m_HouseLevel == type;
    // Industry_AllAm is 5, less 3 gives culture 2. A prototype without a culture has -1 and
    // matches none of the six.
    if (type >= E_SCO_BuildingCategory_Industry_Suit && type <= E_SCO_BuildingCategory_Industry_Bobo)
        return !entity.m_IsServiceBuilding && entity.m_Culture == type - E_SCO_BuildingCategory_Industry_Suit;
    // The range test keeps the table index within 0 to 5. Service_Education is 11, less 9 gives
    // index 2, which holds kind 3.
    if (type >= E_SCO_BuildingCategory_Service_Land && type <= E_SCO_BuildingCategory_Service_Procurement)
        return entity.m_ServiceImpact[s_ServiceKinds[type - E_SCO_BuildingCategory_Service_Land]] > 0.0f;
    if (type == E_SCO_BuildingCategory_Electricity)
        return entity.m_Electricity;
    if (type == E_SCO_BuildingCategory_Waste)
        return entity.m_Waste;
    if (type == E_SCO_BuildingCategory_Hotel)
        return entity.m_IsHotel;
    // A loaded number outside 0 to 17 ends here and counts nothing.
    return false;
}

// The match is tested afresh on removal, so a building is taken off only if its description still
// fits. The result tells of the match, even when the count was already 0.
bool simScoringObj_BuildingCategory::CountEntity(const simScoringEntity& entity, bool added)
{
    if (!Matches(entity))
        return false;
    if (added)
        ++m_Count;
    else if (m_Count > 0)
        --m_Count;
    return true;
}
