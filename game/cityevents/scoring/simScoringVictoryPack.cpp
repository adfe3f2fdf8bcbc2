// simScoringVictoryPack: the level's medal victories.
#include "simScoringVictoryPack.h"

#include "qkSerializeTag.h"
#include "simScoringObjectiveParam.h"
#include "simScoringTable.h"

// Builds three victories, publishes each one as an aggregate property and reads or writes them as
// one tagged record. The constructor fills the vector before anything else uses it, and the
// property getters and Serialize both depend on its order and size. The record holds no count, so
// the vector must keep three entries.
simScoringVictoryPack::simScoringVictoryPack()
{
    const simScoringVictory model;
    for (int32_t i = 0; i < 3; ++i)
        m_Victories.push_back(model);
}

qpIterator simScoringVictoryPack::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringVictoryPack::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringVictoryPack>* simScoringVictoryPack::GetPropertyTable()
{
    using C = simScoringVictoryPack;
    using V = simScoringVictory;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        simScoringAggregate<C, V, &C::GetMedal<0>>(table, "SCORING/Specific_Bronze");
        simScoringAggregate<C, V, &C::GetMedal<1>>(table, "SCORING/Specific_Silver");
        simScoringAggregate<C, V, &C::GetMedal<2>>(table, "SCORING/Specific_Gold");
    });
}

bool simScoringVictoryPack::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 1);
    const uint32_t version = tag.GetVersion();
    if (version > 1)
        return false;
    bool passed = true;
    // A version 0 record has three extra bytes ahead of the victories; they are consumed here so
    // that the first victory starts at its own data.
    if (version == 0)
        for (int32_t i = 0; i < 3 && passed; ++i)
        {
            uint8_t dropped = 0;
            passed = simScoringObjectiveParam::Field(stream, &dropped, 1);
        }
    for (simScoringVictory& victory : m_Victories)
        if (passed)
            passed = victory.Serialize(stream);
    // CheckSectionTag stands left of the && so that it runs even after a victory has failed.
    return tag.CheckSectionTag() && passed;
}
