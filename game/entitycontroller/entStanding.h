// entStanding: a house, its occupants, its culture, its level and its cultural conflict.
#pragma once

#include "entBuilding.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class simCitoyen;

// A building in which citizens live. It keeps its occupants in order of arrival, the culture that owns it, the
// level it is built to (its variant 0, 1 or 2), its availability for newcomers, a culture preference period
// after it is built or changes culture, and a conflict value with its level. The citizens and the cultures
// belong to the simulation, which the house asks through the simulation hooks.
class entStanding : public entBuilding
{
public:
    static constexpr uint32_t STANDING_VERSION = 4;
    static constexpr uint32_t HISTORY_SIZE = 12;
    static constexpr uint32_t HISTORY_COUNT_LIMIT = 11;
    static constexpr int32_t CULTURE_COUNT = 6;
    static constexpr int32_t CULTURE_LOWLIFE = 3;

    // The answer of the candidate test.
    struct Decision
    {
        bool m_Accepted = false;
        bool m_Attack = false;
    };

    entStanding();
    // The house's 3-D labels go with it.
    ~entStanding() override;

    // The property set of the class: "Standing/Available", "Standing/Satisfaction", "Standing/CurrentLevel", the
    // six values "Standing/Suits" to "Standing/Bobos", "CulturePreference/Time" and "CulturePreference/Prefered";
    // a path it does not hold is looked up in the building's set.
    static qpPropertySet<entStanding>* GetPropertyTable();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    uint32_t GetClassID() const override { return entCLASS_STANDING; }
    void GetClassName(qkString& out) const override { out = "entstanding"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_STANDING || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
    bool PayConstructionCost(bool free, int32_t player) override;
    // The building's, then the culture preference period.
    void ApplyCustomGraphic() override;
    bool Serialize(qkStreamIO& stream) override;
    void Unregister() override;

    // Destroyed at any level: the graphic states 2, 6, 10, ..., 30.
    bool IsHouseDestroyed() const { return GetCurrentState() % 4 == 2 && GetCurrentState() <= 30; }
    bool IsDestroyed() const override { return IsHouseDestroyed(); }
    // A house's states are its level times 4 plus its damage: hit points do not change them.
    void UpdateDamageState(bool) override {}

    bool ComputeAvailable(int32_t culture);
    bool IsAGoodCandidate(simCitoyen* citizen, float& satisfaction, Decision& decision);
    simCitoyen* FindCitoyenToEjectFriendCulture(simCitoyen* citizen, float satisfaction);
    void AddOccupant(simCitoyen* citizen, bool loading);
    void RemoveOccupant(simCitoyen* citizen, bool recomputeCulture);
    void MoveOut(simCitoyen* citizen);
    // The citizen leaves the occupant list and nothing else changes (a citizen whose own side handles the move).
    void ForgetOccupant(simCitoyen* citizen);
    void EvictAll();
    void EvictIncompatible(int32_t culture);
    // The culture the house takes (or -1 when it keeps its own).
    int32_t RecomputeCulture(simCitoyen* newcomer);
    void SetCulture(int32_t culture, bool evict);
    void UpdateLevel();
    void ChangeLevel(uint32_t level);
    void ApplyEvolution();
    uint32_t SetConflictValue(float value, bool report);
    void DeescalateConflict();
    static uint32_t GetConflictLevel(float value);
    bool IsPreferenceOver() const;
    float GetBestSatisfaction(int32_t culture) const;
    uint32_t CountEmployed() const;
    uint32_t CountCulture(int32_t culture) const;
    // The six 3-D labels of the information display over the house, by slot 0 to 5 (the display sets them and
    // they belong to it): HideShortages removes them with the shortage icons and re-stacks the house's labels;
    // GetShortageIcon gives, after the entity's icons, the label of slot 0 to 5 for the kinds 7, 8, 6, 5, 0 and 1.
    void SetHouseLabel(uint32_t slot, void* label)
    {
        if (slot < LABEL_COUNT)
            m_Labels[slot] = label;
    }
    void* GetHouseLabel(uint32_t slot) const { return slot < LABEL_COUNT ? m_Labels[slot] : nullptr; }
    void HideShortages() override;
    void* GetShortageIcon(int32_t kind) const override;
    // The citizens of a culture tied to the house: those of its records and its occupants of that culture.
    uint32_t CountCitizensOfCulture(int32_t culture) const override
    {
        return entBuilding::CountCitizensOfCulture(culture) +
               (culture >= 0 && culture <= 5 ? CountCulture(culture) : 0u);
    }
    void RefreshSatisfactions();

    // Fields.
    int32_t GetCulture() const { return m_Culture; }
    const qkVector<simCitoyen*>& GetOccupants() const { return m_Occupants; }
    uint32_t GetOccupantCount() const { return static_cast<uint32_t>(m_Occupants.size()); }
    uint32_t GetCapacity() const;
    bool IsAvailable() const { return m_Available; }
    float GetSatisfaction() const { return m_Satisfaction; }
    void SetSatisfaction(float value) { m_Satisfaction = value; }
    // The culture's satisfaction value (0 outside 0 to 5).
    float GetCultureSatisfaction(int32_t culture) const;
    void SetCultureSatisfaction(int32_t culture, float value);
    int64_t GetPreferenceTime() const { return m_PreferenceTime; }
    int32_t GetPreferredCulture() const { return m_PreferredCulture; }
    float GetConflictValue() const { return m_ConflictValue; }
    uint32_t GetStoredConflictLevel() const { return m_ConflictLevel; }
    int64_t GetNextEntryTime() const { return m_NextEntryTime; }
    void SetNextEntryTime(int64_t time) { m_NextEntryTime = time; }
    proPrototype* GetEvolutionTarget() const { return m_EvolutionTarget; }
    void SetEvolutionTarget(proPrototype* target) { m_EvolutionTarget = target; }
    const uint32_t* GetHistory() const { return m_History; }
    uint32_t GetHistoryCount() const { return m_HistoryCount; }
    int32_t GetHistoryCursor() const { return m_HistoryCursor; }
    void SetHistory(const uint32_t* values, uint32_t count, int32_t cursor);
    uint64_t GetFirstStamp() const { return m_FirstStamp; }
    uint64_t GetSecondStamp() const { return m_SecondStamp; }
    void SetStamps(uint64_t first, uint64_t second)
    {
        m_FirstStamp = first;
        m_SecondStamp = second;
    }

    // The current level that the simulation sets (the housing statistics read it).
    uint32_t GetHouseLevel() const { return m_CurrentLevel; }
    void SetHouseLevel(uint32_t level) { m_CurrentLevel = level; }
    // The byte of the housing data that the desynchronisation check compares (255: none yet).
    uint8_t GetHousingCheckByte() const { return 255; }

private:
    void RemoveHouseLabels();
    template <int32_t Culture> float GetCultureValue() const { return m_CultureSatisfaction[Culture]; }
    template <int32_t Culture> void SetCultureValue(float value) { m_CultureSatisfaction[Culture] = value; }
    bool SerializeStanding(qkStreamIO& stream, uint32_t version);
    // The trace text of the format (culture name, citizen guid) at the building (null: the citizen's workplace),
    // shown by the information display while its trace display is on; unless traced, not for its traced citizen.
    void ShowTrace(const char* format, simCitoyen* citizen, entBase* where, bool unlessTraced = false) const;
    int32_t CountPerCulture(uint32_t counts[CULTURE_COUNT]) const;
    bool IsHostile(int32_t a, int32_t b) const;

    uint32_t m_History[HISTORY_SIZE] = {};
    uint32_t m_HistoryCount = 0;
    int32_t m_HistoryCursor = -1;
    float m_Satisfaction = 0.0f;
    uint32_t m_CurrentLevel = 0;
    uint64_t m_FirstStamp = 0;
    int32_t m_Culture = -1;
    qkVector<simCitoyen*> m_Occupants;
    uint64_t m_SecondStamp = 0;
    static constexpr uint32_t LABEL_COUNT = 6;
    void* m_Labels[LABEL_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    float m_CultureSatisfaction[CULTURE_COUNT] = {};
    bool m_Available = false;
    int64_t m_PreferenceTime = 0;
    int32_t m_PreferredCulture = -1;
    float m_ConflictValue = 0.0f;
    uint32_t m_ConflictLevel = 0;
    int64_t m_NextEntryTime = 0;
    proPrototype* m_EvolutionTarget = nullptr;
};
