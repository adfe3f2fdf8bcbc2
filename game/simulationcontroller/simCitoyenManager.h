// simCitoyenManager: the citizens of the city, as far as the controller and the city need it so far.
#pragma once

#include "simCultureManager.h"

#include <cstdint>

// Owned by the city, it reads citoyen.ini at the controller's late start, is reset with the game and relinks the
// citizens after a load. So far it keeps the counts of citizens and leavers per culture that the debug display
// shows; the citizens themselves come with the citizen manager.
class simCitoyenManager
{
public:
    simCitoyenManager();
    ~simCitoyenManager();
    simCitoyenManager(const simCitoyenManager&) = delete;
    simCitoyenManager& operator=(const simCitoyenManager&) = delete;

    // The published instance, or null.
    static simCitoyenManager* Get();

    // Reads citoyen.ini; true when it was read.
    bool Init();
    void Reset();
    void PostLink();

    uint32_t GetCitizenCount(int32_t culture) const;
    uint32_t GetLeaverCount(int32_t culture) const;
    void SetCounts(int32_t culture, uint32_t citizens, uint32_t leavers);

    uint32_t GetResetCount() const { return m_Resets; }
    uint32_t GetPostLinkCount() const { return m_PostLinks; }

private:
    uint32_t m_Citizens[simCULTURE_COUNT] = {};
    uint32_t m_Leavers[simCULTURE_COUNT] = {};
    uint32_t m_Resets = 0;
    uint32_t m_PostLinks = 0;
};
