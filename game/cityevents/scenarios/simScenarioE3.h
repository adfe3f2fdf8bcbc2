// simScenarioE3: the scenario of the city, read from scenario.ini: defeat, victory, objectives and timed events.
#pragma once

#include "qkVector.h"
#include "simScenarioConditionGroup.h"

#include <cstdint>

class qkStreamIO;
class simPlayer;
struct simScenarioEvent;

// The city's last object: a defeat group, a victory group and a sequence of objective groups of conditions,
// checked once per second of game time while the scenario is enabled, and timed events that destroy entities.
// The scenario's player is the human one by role: the current player outside a network game, the host's player
// in one, the same on every machine; it advances inside the city's step. The enabled byte copies the city's
// "Scenario" flag. The one instance is published through a global pointer while it lives.
class simScenarioE3
{
public:
    static constexpr const char* FILE = "..\\data\\system\\scenario.ini";

    simScenarioE3();
    ~simScenarioE3();
    simScenarioE3(const simScenarioE3&) = delete;
    simScenarioE3& operator=(const simScenarioE3&) = delete;

    // The published instance, or null.
    static simScenarioE3* Get();

    // Reads the file; a file that does not load disables the scenario. True when it was read.
    bool Load(const char* path);
    // Every counter to 0, the first objective, and no second begun.
    void Reset();
    // One step of that many simulated milliseconds.
    void Update(int64_t elapsed);

    // The scenario's progress in the step-state entry, so that a reloaded game checks on from the same second: the
    // objective reached, the second begun, every group's result and counters and every event's time. The record
    // is taken only when it fits the scenario loaded (the same groups, conditions and events).
    static constexpr uint32_t STEP_STATE_ID = 0x4E454353u;
    void SaveStepState(qkStreamIO& out) const;
    bool LoadStepState(qkStreamIO& in);

    // The index of the player the conditions measure and the events act for; -1 without players.
    static int32_t GetScenarioPlayerIndex();

    bool IsLoaded() const { return m_Loaded; }
    uint32_t GetSectionCount() const { return m_Sections; }
    bool GetScenarioFlag() const { return m_Enabled; }
    void SetScenarioFlag(bool scenario) { m_Enabled = scenario; }

    simScenarioConditionGroup m_Defeat;
    simScenarioConditionGroup m_Victory;
    qkVector<simScenarioConditionGroup*> m_Objectives;
    qkVector<simScenarioEvent*> m_Events;
    int32_t m_CurrentObjective = 0;
    bool m_Enabled = false;
    float m_SecondAccumulator = 0.0f;

private:
    void Clear();
    void AdvanceEvents(float seconds, int32_t player);
    void CheckOnce(const simPlayer* player);

    bool m_Loaded = false;
    uint32_t m_Sections = 0;
};
