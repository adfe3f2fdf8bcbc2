// simObjectifManager: the scripted objectives of the city, so far their reset.
#pragma once

#include <cstdint>

// Keeps the objectives that the scripts set; the objectives come with the objective rules. The one instance is
// published through a global pointer while it lives.
class simObjectifManager
{
public:
    simObjectifManager();
    void Reset();
    uint32_t GetResetCount() const { return m_Resets; }
    ~simObjectifManager();
    simObjectifManager(const simObjectifManager&) = delete;
    simObjectifManager& operator=(const simObjectifManager&) = delete;

    // The published instance, or null.
    static simObjectifManager* Get();

private:
    uint32_t m_Resets = 0;
};
