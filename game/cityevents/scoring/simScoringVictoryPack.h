// simScoringVictoryPack: the level's medal victories: bronze.
#pragma once

#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "simScoringVictory.h"

#include <cstdint>

// Three victories, index 0 bronze, 1 silver, 2 gold: the level's medal victories: bronze, silver and gold, which the
// level file and the editor set. Each is published as "SCORING/Specific_Bronze", "SCORING/Specific_Silver" and
// "SCORING/Specific_Gold".
class simScoringVictoryPack : public qpIteratorMaster
{
public:
    simScoringVictoryPack();

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simScoringVictoryPack>* GetPropertyTable();

    // The pack's tagged record.
    bool Serialize(qkStreamIO& stream);

    // The victory of an index, or null beyond the vector.
    simScoringVictory* GetVictory(uint32_t index) { return index < m_Victories.size() ? &m_Victories[index] : nullptr; }
    template <uint32_t Index> simScoringVictory* GetMedal() { return GetVictory(Index); }

    qkVector<simScoringVictory> m_Victories;
};
