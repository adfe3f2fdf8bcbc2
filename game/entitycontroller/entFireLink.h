// entFireLink: the entity controller's filling of the fire module's and the helicopters' hooks.
#pragma once

// At its Ignite the entity controller fills the entries of the fire hooks that the entities answer, the city's step
// of the helicopters, the cool-down after a fire and the helicopter queries of the houses; at its Shutdown it
// empties what it filled. An entry already filled (a test's small city) is kept.
class entFireLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
