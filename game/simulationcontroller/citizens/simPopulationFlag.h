// simPopulationFlag: the city's population-changed flag, raised when a house takes or loses a citizen.
#pragma once

// The population displays refresh when they find the flag raised; taking it lowers it. Not simulation state:
// nothing in the steps reads it.
class simPopulationFlag
{
public:
    static void Raise() { s_Changed = true; }
    static bool Take()
    {
        const bool changed = s_Changed;
        s_Changed = false;
        return changed;
    }

private:
    static inline bool s_Changed = false;
};
