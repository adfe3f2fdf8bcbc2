// entStreetSceneLink: the entity controller's filling of the street scenes' hooks: buildings in view, their
// places and their roads.
#pragma once

// The street scene manager keeps a spot in front of each building that the last render showed, on the building's
// road. At its Ignite the entity controller fills the entries on the buildings and their road links, at its
// Shutdown it empties what it filled; an entry already filled (a test's own town) is kept. A housing's state
// comes from the housing and, for its satisfactions, from its culture's native formulas with the housing as
// their subject (the subject is put back afterwards). The traffic's followed path is filled here too: the
// followed citizen's job path, as the roads the traffic knows; and the sectors' word that the sectors in view
// changed, which reaches the saynete controller's InvalidateVisibility.
class entStreetSceneLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
