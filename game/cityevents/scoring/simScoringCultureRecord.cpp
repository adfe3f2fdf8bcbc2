// simScoringCultureRecord: the legacy per-culture record that a victory keeps from its oldest saved form.
#include "simScoringCultureRecord.h"

#include "qkSerializeTag.h"
#include "simScoringObjectiveParam.h"
#include "simScoringTable.h"

// Saves and restores one legacy record as a tagged section of version 0, and gives generic
// property code access to its fields through a table. GetPropertySet and FindVariable hand the
// object itself to the shared scoring helpers, while GetPropertyTable supplies the entries.
qpIterator simScoringCultureRecord::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringCultureRecord::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringCultureRecord>* simScoringCultureRecord::GetPropertyTable()
{
    using C = simScoringCultureRecord;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        table.AddProperty("Type", &C::m_Type);
        table.AddProperty("Value", &C::m_Value);
    });
}

bool simScoringCultureRecord::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    int32_t type = m_Type;
    bool passed = simScoringObjectiveParam::Field(stream, &type, 4);
    // The field is read before passed is tested, so a failed type does not stop the progress from
    // being read.
    passed = simScoringObjectiveParam::Field(stream, &m_Progress, 4) && passed;
    m_Type = E_SCO_Objective(type);
    return tag.CheckSectionTag() && passed;
}
