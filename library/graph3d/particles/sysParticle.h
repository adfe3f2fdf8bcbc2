// sysParticle: one particle of an emitter's pool, moved by Verlet integration and read in place by its renderer.
#pragma once

#include "P3f.h"

#include <cstdint>

// A particle keeps its previous position instead of a velocity: position - previous is the move of one 60-Hz
// step. Life is the fraction of its life spent; from 0.99 on the particle is dead and its slot free.
struct sysParticle
{
    static constexpr float DEAD = 0.99f;

    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    P3f m_PrevPosition = P3f(0.0f, 0.0f, 0.0f);
    float m_Life = 1.0f;
    float m_LifeStep = 0.0f;
    float m_Angle = 0.0f;
    float m_SpinStep = 0.0f;
    float m_BaseSize = 0.0f;
    float m_Size = 0.0f;
    // Fractions of life: growing from 0 at the start, shrinking back to 0 at the end (0: none).
    float m_GrowTime = 0.0f;
    float m_FadeTime = 0.0f;
    uint8_t m_Flip = 0;

    bool IsDead() const { return m_Life >= DEAD; }
};
