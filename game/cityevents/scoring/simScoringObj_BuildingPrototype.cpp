// simScoringObj_BuildingPrototype: the prototype whose buildings a building-prototype objective counts.
#include "simScoringObj_BuildingPrototype.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simScoringEntity.h"
#include "simScoringTable.h"

#include <strings.h>

// Counts the buildings whose prototype name equals the saved one, ignoring case. Serialize
// restores only the name, in a tagged section of version 0, and CountEntity then keeps m_Count up
// to date as described entities come and go, using Matches to decide. The count is not saved, so
// it has to be built again from the entities after a load.
bool simScoringObj_BuildingPrototype::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    // The string's own record reads only in mode 1: the relink pass's mode 3 reads through it too.
    const int32_t mode = stream.GetMode();
    if (mode == qkSTREAM_MODE_3)
        stream.SetMode(qkSTREAM_MODE_READ);
    const bool passed = m_Prototype.Serialize(stream);
    // The caller's mode is put back even when the read failed, and before the section check, which
    // then runs in that mode.
    stream.SetMode(mode);
    return tag.CheckSectionTag() && passed;
}

simScoringObjectiveParam* simScoringObj_BuildingPrototype::Clone() const
{
    return new simScoringObj_BuildingPrototype(*this);
}

qpIterator simScoringObj_BuildingPrototype::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObj_BuildingPrototype::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringObj_BuildingPrototype>* simScoringObj_BuildingPrototype::GetPropertyTable()
{
    using C = simScoringObj_BuildingPrototype;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) { table.AddProperty("Prototype", &C::m_Prototype); });
}

bool simScoringObj_BuildingPrototype::Matches(const simScoringEntity& entity) const
{
    const bool mine = m_Prototype.IsEmpty();
    const bool its = entity.m_Prototype.IsEmpty();
    // An empty name matches only another empty one.
    if (mine || its)
        return mine && its;
    return strcasecmp(m_Prototype.c_str(), entity.m_Prototype.c_str()) == 0;
}

bool simScoringObj_BuildingPrototype::CountEntity(const simScoringEntity& entity, bool added)
{
    if (!Matches(entity))
        return false;
    if (added)
        ++m_Count;
    else if (m_Count > 0)
        --m_Count;
    return true;
}
