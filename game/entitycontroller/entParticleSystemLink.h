// entParticleSystemLink: the entity controller's filling of the particle-system entries.
#pragma once

// At its Ignite the entity controller fills the linked particles' entries with the scene graph's spray,
// particle-cloud, gravity and wind nodes and the sector graph's root, and the saynetes' particle links with the
// linked-particle manager; at its Shutdown it empties what it filled. An entry already filled is kept.
class entParticleSystemLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
