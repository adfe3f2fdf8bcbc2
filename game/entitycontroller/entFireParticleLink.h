// entFireParticleLink: the entity controller's filling of the burning buildings' particle entries.
#pragma once

// At its Ignite the entity controller fills the entries through which a burning building takes, sizes and gives
// back its flame and smoke systems (the sectors' fire particle controller), and the sectors' wind entry, which
// reads the same weather as the fire module; at its Shutdown it empties what it filled. An entry already filled
// is kept.
class entFireParticleLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
