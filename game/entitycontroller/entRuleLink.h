// entRuleLink: the entity controller's filling of the hooks between the entities and the city's rules.
#pragma once

// At its Ignite the entity controller fills the entries of the rule hooks that the entities answer (a house in use,
// the demolition executor, the entities of a prototype, a building's electricity and waste figures) and the town
// services' registration of the entity hooks, which the electricity manager answers; at its Shutdown it empties what
// it filled. An entry already filled (a test's small city) is kept.
class entRuleLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
