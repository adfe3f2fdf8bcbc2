// qkRandom: the project's 15-bit random generator, its process-wide stream and the seed source.
#pragma once

#include <cstdint>

// The largest value a draw gives; formulas written for the C library's generator divide by it.
constexpr int32_t qkRAND_MAX = 32767;

// The classic linear congruential generator: state = state x 214013 + 2531011 (modulo 2^32), and a draw is
// bits 16 to 30 of the new state (0 to 32767). The same seed gives the same sequence on every build.
class qkRandom
{
public:
    explicit qkRandom(uint32_t seed = 1) : m_State(seed) {}

    void Seed(uint32_t seed) { m_State = seed; }
    int32_t Next()
    {
        m_State = m_State * 214013u + 2531011u;
        return static_cast<int32_t>((m_State >> 16) & 0x7FFFu);
    }
    uint32_t GetState() const { return m_State; }

private:
    uint32_t m_State;
};

// The process-wide stream that stands where the design draws from the C library's rand and srand.
qkRandom& qkGetRandom();

// The stream that code shared by the simulation's steps and the views draws from (the script function Random,
// ties between equal candidates): the simulation's own stream while a step runs, the process-wide one otherwise,
// so that a step draws the same numbers on every machine of a network game whatever the views drew before it.
qkRandom& qkGetCurrentRandom();
// Makes the stream current (null: the process-wide one again) and gives the stream that was current before
// (null when that was the process-wide one).
qkRandom* qkSetCurrentRandom(qkRandom* random);

// The seed of a program's start: the start time in seconds, so that two starts draw different sequences,
// unless a test has injected a seed (qkSetRandomSeedForTests).
uint32_t qkGetStartSeed();

// Seeds the process-wide stream with qkGetStartSeed(); the program's start-up calls it once.
void qkSeedRandomAtStart();

// For tests: later start seeds are this value (has = false goes back to the start time).
void qkSetRandomSeedForTests(bool has, uint32_t seed);
