// qkChronoManager: the library globals' owned list of timer objects.
#pragma once

#include "qkPointerList.h"

#include <cstdint>

class qkClock;

// Keeps the timer objects handed to it and frees them all when it is destroyed, each through the memory
// manager as a single object; the library globals create it with the application clock and destroy it at
// the library's shutdown.
class qkChronoManager
{
public:
    qkChronoManager() = default;
    // Destroys and frees every timer, then the list.
    ~qkChronoManager();
    qkChronoManager(const qkChronoManager&) = delete;
    qkChronoManager& operator=(const qkChronoManager&) = delete;

    // Takes a timer made with qkNEW (a single object); the manager owns it from now on. Returns it.
    qkClock* AddTimer(qkClock* timer);
    uint32_t GetCount() const { return m_Timers.GetCount(); }

private:
    qkPointerList m_Timers;
};
