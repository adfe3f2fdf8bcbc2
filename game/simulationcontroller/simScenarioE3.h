// simScenarioE3: the scenario of the city, read from scenario.ini.
#pragma once

#include <cstdint>

// The city's last object: the scenario with its conditions, read from ..\data\system\scenario.ini; the debug
// command "Reload Scenario" reads it again. It keeps a copy of the city's "Scenario" flag. So far it knows
// whether its file was read and how many sections it holds; the conditions come with the city rules.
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

    bool Load(const char* path);
    bool IsLoaded() const { return m_Loaded; }
    uint32_t GetSectionCount() const { return m_Sections; }
    bool GetScenarioFlag() const { return m_Scenario; }
    void SetScenarioFlag(bool scenario) { m_Scenario = scenario; }

private:
    bool m_Loaded = false;
    uint32_t m_Sections = 0;
    bool m_Scenario = false;
};
