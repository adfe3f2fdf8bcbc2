// simScoringVictoryPackDefault: the default pack of three victories, kept from version-1 save records.
#include "simScoringVictoryPackDefault.h"

#include "qkSerializeTag.h"
#include "simScoringTable.h"

// Keeps a separate set of three victories, published under property names of its own and streamed
// through SerializeDefault, the victory's version 0 layout. The constructor creates the entries
// that the property getters and Serialize then address by position. No count is stored in the
// record, so the vector must hold its three entries before a load.
simScoringVictoryPackDefault::simScoringVictoryPackDefault()
{
    const simScoringVictory model;
    for (int32_t i = 0; i < 3; ++i)
        m_Victories.push_back(model);
}

qpIterator simScoringVictoryPackDefault::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringVictoryPackDefault::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringVictoryPackDefault>* simScoringVictoryPackDefault::GetPropertyTable()
{
    using C = simScoringVictoryPackDefault;
    using V = simScoringVictory;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        simScoringAggregate<C, V, &C::GetMedal<0>>(table, "SCORING/Default_Bronze");
        simScoringAggregate<C, V, &C::GetMedal<1>>(table, "SCORING/Default_Silver");
        simScoringAggregate<C, V, &C::GetMedal<2>>(table, "SCORING/Default_Gold");
    });
}

bool simScoringVictoryPackDefault::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    bool passed = true;
    // After the first failure the remaining victories are skipped and keep their values, while the
    // section tag is still checked below.
    for (simScoringVictory& victory : m_Victories)
        if (passed)
            passed = victory.SerializeDefault(stream);
    return tag.CheckSectionTag() && passed;
}
