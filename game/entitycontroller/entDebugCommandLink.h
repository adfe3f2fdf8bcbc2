// entDebugCommandLink: the simulation controller's debug commands that act on the entities, and its terrain pick.
#pragma once

#include <cstdint>

// At the entity controller's Ignite: the city's entries that run a debug command on the entities by its label
// and pick the terrain under a screen point; emptied again at its Shutdown (an entry already filled is kept).
class entDebugCommandLink
{
public:
    static void Fill();
    static void Empty();

    // The command of that label; false for a label that does not act on the entities.
    static bool Run(const char* label);

private:
    static void Link(bool fill);
};
