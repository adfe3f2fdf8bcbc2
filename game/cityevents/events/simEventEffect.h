// simEventEffect: one effect of an event: the layer or demography it changes and by how much.
#pragma once

#include <cstdint>

class qkINI;

// An effect read from an EFFECT%d section of an event file: a layer ("land" to "procurement", 0 to 6) whose
// intensity and radius the effect multiplies, or a demography ("suits" to "bobos", 7 to 12), with the reset
// flag and the radius of attack that other rules read.
class simEventEffect
{
public:
    // Whether the section itself (not its #DEFAULT) names a layer or a demography: an effect to read.
    static bool IsEffectSection(qkINI& ini, const char* section);
    // The layer index of a name, -1 for none (names compared case-sensitively); likewise the demographies.
    static int32_t LayerOf(const char* name);
    static int32_t DemographyOf(const char* name);

    // Reads the section's keys; unknown names leave the index -1 and the flag 0.
    void Read(qkINI& ini, const char* section);

    uint8_t m_HasLayer = 0;
    int32_t m_Layer = -1;
    float m_Intensity = 0.0f;
    float m_Radius = 0.0f;
    uint8_t m_HasDemography = 0;
    bool m_Reset = false;
    int32_t m_Demography = -1;
    float m_RadiusAttack = 0.0f;
};
