// simScoringVictoryPackDefault: a second set of three victories.
#pragma once

#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "simScoringVictory.h"

#include <cstdint>

// Three victories, index 0 bronze, 1 silver, 2 gold: a second set of three victories, which only the default-pack data
// of version-1 save records fill and nothing reads. Each is published as "SCORING/Default_Bronze",
// "SCORING/Default_Silver" and "SCORING/Default_Gold".
class simScoringVictoryPackDefault : public qpIteratorMaster
{
public:
    simScoringVictoryPackDefault();

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simScoringVictoryPackDefault>* GetPropertyTable();

    // The pack's tagged record.
    bool Serialize(qkStreamIO& stream);

    // The victory of an index, or null beyond the vector.
    simScoringVictory* GetVictory(uint32_t index) { return index < m_Victories.size() ? &m_Victories[index] : nullptr; }
    template <uint32_t Index> simScoringVictory* GetMedal() { return GetVictory(Index); }

    qkVector<simScoringVictory> m_Victories;
};
