// simScoringVictory: one medal's requirement: ten objective slots combined into one progress.
#pragma once

#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "simScoringCultureRecord.h"
#include "simScoringObjectiveCat.h"

#include <cstdint>

struct simScoringEntity;

// The victory hands each city figure to its objectives of the matching categories and combines their progress:
// the mean of the required objectives, where the best alternate counts as one more required objective.
class simScoringVictory : public qpIteratorMaster
{
public:
    static constexpr uint32_t SLOTS = 10;

    simScoringVictory();

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simScoringVictory>* GetPropertyTable();

    void UpdatePopulation(int32_t population, const int32_t (&culturePercents)[6]);
    void UpdateBudget(int32_t citizens, int32_t revenue, int32_t balance, int32_t housing, int32_t business,
                      int32_t leisure, int32_t electricity, int32_t waste, int32_t hotel);
    void UpdateTourists(int32_t tourists);
    void UpdateSatisfaction(const float (&satisfactions)[7]);
    void UpdateSurfaceBought(int32_t cells);
    // The surface share already converted by the scoring module.
    void UpdateSurfaceConstructed(float share);
    void UpdateBuilding(const simScoringEntity& entity, bool added);
    void UpdateBridges(float longest, float total);
    void UpdateInterventions(int32_t police, int32_t firemen);
    void UpdateFires(int32_t fires);

    void ComputeProgress();
    // Progress of the victory, of every objective and of every culture record back to 0.
    void Reset();
    bool HasRequiredObjectives() const;
    bool HasAlternateObjectives() const;

    // The record of the current layout (version 1) and of the default pack's layout (version 0).
    bool Serialize(qkStreamIO& stream);
    bool SerializeDefault(qkStreamIO& stream);

    // The objective of a slot, or null beyond the slots.
    simScoringObjectiveCat* GetObjective(uint32_t slot)
    {
        return slot < m_Objectives.size() ? &m_Objectives[slot] : nullptr;
    }
    template <uint32_t Slot> simScoringObjectiveCat* GetSlot() { return GetObjective(Slot); }
    float GetProgress() const { return m_Progress; }

    qkVector<simScoringCultureRecord> m_CultureRecords;
    qkVector<simScoringObjectiveCat> m_Objectives;
    float m_Progress = 0.0f;

private:
    // Gives the figure to every objective of the category.
    void Feed(int32_t category, float value);
};
