// simScenarioConditionGroup: a group of scenario conditions (defeat, victory or one objective) read from a section.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkINI;
class simPlayer;
class simScenarioCondition;

// Its conditions are checked in order once per game second: one failure fails the group at once, and the group is
// achieved when every condition is. A group once achieved stays achieved. It owns its conditions.
class simScenarioConditionGroup
{
public:
    simScenarioConditionGroup() = default;
    ~simScenarioConditionGroup();
    simScenarioConditionGroup(const simScenarioConditionGroup&) = delete;
    simScenarioConditionGroup& operator=(const simScenarioConditionGroup&) = delete;

    // Reads the keys "check", "associate", "money", "population" and "unworkerpercent" of the section.
    void Read(qkINI& ini, const char* section);
    int32_t Check(const simPlayer* player);
    void ClearConditions();
    // Every condition's counter back to 0.
    void ResetCounters();

    int32_t m_Result = 4;
    int32_t m_Associate[2] = {-1, -1};
    qkVector<simScenarioCondition*> m_Conditions;
};
