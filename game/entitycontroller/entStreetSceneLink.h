// entStreetSceneLink: the entity controller's filling of the street scenes' hooks: buildings in view, their
// places and their roads.
#pragma once

// The street scene manager keeps a spot in front of each building that the last render showed, on the building's
// road. At its Ignite the entity controller fills the entries on the buildings and their road links, at its
// Shutdown it empties what it filled; an entry already filled (a test's own town) is kept. The housing's state
// with the satisfaction of its needs waits for the needs' formulas. The traffic's followed path is filled here
// too: the followed citizen's job path, as the roads the traffic knows.
class entStreetSceneLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
