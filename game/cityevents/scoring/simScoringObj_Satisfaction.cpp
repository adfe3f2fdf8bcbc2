// simScoringObj_Satisfaction: the culture whose satisfaction a satisfaction objective measures.
#include "simScoringObj_Satisfaction.h"

#include "qkSerializeTag.h"
#include "simScoringTable.h"

// Saves, loads, copies and publishes the single culture that a satisfaction objective refers to.
bool simScoringObj_Satisfaction::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    // The culture passes through a 4-byte integer, which fixes its size in the record whatever the
    // enum's underlying type. The value is stored without a range check;
    // simScoringVictory::UpdateSatisfaction skips values outside 0 to 6.
    int32_t culture = m_Culture;
    const bool passed = Field(stream, &culture, 4);
    m_Culture = E_SCO_Culture(culture);
    // CheckSectionTag comes first so that it also runs when the field failed.
    return tag.CheckSectionTag() && passed;
}

simScoringObjectiveParam* simScoringObj_Satisfaction::Clone() const
{
    return new simScoringObj_Satisfaction(*this);
}

qpIterator simScoringObj_Satisfaction::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObj_Satisfaction::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringObj_Satisfaction>* simScoringObj_Satisfaction::GetPropertyTable()
{
    using C = simScoringObj_Satisfaction;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) { table.AddProperty("Culture", &C::m_Culture); });
}
