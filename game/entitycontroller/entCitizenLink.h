// entCitizenLink: the entity controller's filling of the hooks between the houses and the city's citizens.
#pragma once

// The entities are built on the simulation, so the entity controller is the one place that sees both the
// houses and the citizens. At its Ignite it fills the entries of the simulation hooks that the citizens, the
// step clock, the players, the city, the culture manager and the revaluation groups answer, and the entries of the
// citizen hooks that the entity side answers (the buildings' identifiers and kinds, the houses' residents, culture and
// values, the manager's lists, the citizens' identifiers); at its Shutdown it empties what it filled. An entry already
// filled (a test's small city) is kept.
class entCitizenLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
