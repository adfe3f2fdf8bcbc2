// simTestSupport: what the simulation's tests share: modules that log the controller's calls in order.
#pragma once

#include "wdModuleBase.h"

#include <string>
#include <vector>

// The calls the controller made, in order: "<operation> <slot>".
inline std::vector<std::string>& simTestLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

// A module that stands in a slot of the controller and logs each lifecycle call with its slot.
class simLoggingModule : public wdModuleBase
{
public:
    simLoggingModule(wdControllerBase* controller, int slot, bool lateResult = true)
        : wdModuleBase(controller), m_Slot(slot), m_Name("slot" + std::to_string(slot)), m_LateResult(lateResult)
    {
    }
    void Reset() override { Log("Reset"); }
    void Process() override { Log("Process"); }
    void PrepareRender() override { Log("PrepareRender"); }
    void Render() override { Log("Render"); }
    bool Shutdown() override
    {
        Log("Shutdown");
        return wdModuleBase::Shutdown();
    }
    bool m_bLinkSituation() override
    {
        Log("Link");
        return false;
    }
    bool m_bPostLinkSituation() override
    {
        Log("PostLink");
        return true;
    }
    bool LateIgnite() override
    {
        Log("LateIgnite");
        return m_LateResult;
    }
    const char* GetName() override { return m_Name.c_str(); }

private:
    void Log(const char* operation) { simTestLog().push_back(std::string(operation) + " " + std::to_string(m_Slot)); }

    int m_Slot;
    std::string m_Name;
    bool m_LateResult;
};

// The slots an operation reached, in order.
inline std::vector<int> simSlotsOf(const std::string& operation)
{
    std::vector<int> slots;
    for (const std::string& entry : simTestLog())
        if (entry.compare(0, operation.size() + 1, operation + " ") == 0)
            slots.push_back(std::stoi(entry.substr(operation.size() + 1)));
    return slots;
}
