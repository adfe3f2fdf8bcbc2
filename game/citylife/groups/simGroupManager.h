// simGroupManager: the revaluation groups of housings, workplaces and citizens, handed in turn to their passes.
#pragma once

#include "qkVector.h"
#include "simRevaluationGroup.h"

#include <cstdint>
#include <unordered_map>

class entBase;
class qkStreamIO;
class simCitoyen;

// Spreads the slow revaluation work over many runs of the simulation functions: every housing, workplace and
// citizen belongs to one group of its family, a new member joins the least-loaded group, and each revise operation
// hands the family's next group, in cyclic order, to its pass. A building's group is kept here, by entity.
class simGroupManager
{
public:
    enum Family : int32_t
    {
        FAMILY_HOUSE,
        FAMILY_WORK,
        FAMILY_CITIZEN,
        FAMILY_COUNT,
    };
    static constexpr uint32_t GROUP_COUNT = 24;
    // The step-state record: the bytes "GRPM", and its version.
    static constexpr uint32_t STEP_STATE_ID = 0x4D505247u;
    static constexpr uint32_t STEP_STATE_VERSION = 1;

    using BuildingPass = void (*)(const qkVector<entBase*>& buildings);
    using CitizenPass = void (*)(const qkVector<simCitoyen*>& citizens);

    simGroupManager();
    ~simGroupManager();
    simGroupManager(const simGroupManager&) = delete;
    simGroupManager& operator=(const simGroupManager&) = delete;

    // The published instance, or null.
    static simGroupManager* Get();

    // The family and weight of a building: a housing (class 11) its capacity, another building with a job
    // component its jobs; false for any other.
    static bool GetBuildingWeight(entBase* entity, Family& family, uint32_t& weight);

    void CreateGroups(uint32_t count);
    void Reset();
    void AddBuilding(entBase* entity);
    void RemoveBuilding(entBase* entity);
    void AddCitizen(simCitoyen* citizen);
    void RemoveCitizen(simCitoyen* citizen);
    // Each hands the family's next group to its pass and moves on; nothing before CreateGroups.
    void ReviseNextHouseGroup();
    void ReviseNextWorkGroup();
    void ReviseNextCitizenGroup();
    // The work values of every workplace spread again along the roads.
    void RefreshJobReach();

    // The passes the groups are handed to (the housing moves, the job moves, the citizen revaluation).
    void SetPasses(BuildingPass house, BuildingPass work, CitizenPass citizen)
    {
        m_HousePass = house;
        m_WorkPass = work;
        m_CitizenPass = citizen;
    }

    uint32_t GetGroupCount() const { return uint32_t(m_Groups[FAMILY_HOUSE].size()); }
    const simRevaluationGroup* GetGroup(Family family, uint32_t index) const;
    uint32_t GetCursor(Family family) const { return m_Cursors[family]; }
    // The group of a building (-1 none), of a citizen (-1 none).
    int32_t GetBuildingGroup(const entBase* entity) const;
    int32_t GetCitizenGroup(const simCitoyen* citizen) const;

    // The cursors and every citizen's group, in the citizen manager's list order (-1 for none); Load changes
    // nothing on a record of the wrong size or values.
    void SaveStepState(qkStreamIO& stream) const;
    bool LoadStepState(qkStreamIO& stream, uint32_t length);
    // Citizens of a loaded city without the record join groups in the citizen list's order.
    void JoinUngroupedCitizens();

private:
    uint32_t LeastLoaded(Family family) const;
    void Advance(Family family);

    uint32_t m_Cursors[FAMILY_COUNT] = {};
    qkVector<simRevaluationGroup*> m_Groups[FAMILY_COUNT];
    struct Membership
    {
        Family m_Family;
        uint32_t m_Group;
        uint32_t m_Load;
    };
    std::unordered_map<const entBase*, Membership> m_Buildings;
    BuildingPass m_HousePass = nullptr;
    BuildingPass m_WorkPass = nullptr;
    CitizenPass m_CitizenPass = nullptr;
};
