// shdQKWaterReflection: the game's water reflection shader object.
#pragma once

#include "shdFXShader.h"

#include <cstdint>

// Draws the reflecting water surface: the mirrored scene of the world's half-size reflection target, seen
// through the reflection texture matrix (global matrix 5 of the game's shader set) and bent by the wave
// texture that scrolls with the time; the weather's water parameter block gives its colour and strength.
// One pass of depth-tested alpha blending without culling.
class shdQKWaterReflection : public shdFXShader
{
public:
    enum Handle : uint32_t
    {
        ReflectionMatrix,
        WaterColour,
        WaveParameters,
        SpecularColour,
        Time,
        WaveTex,
        ReflectionTex,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];
    // The block's words when the weather has given none: colour, waves (scale, strength, reflection, speed),
    // highlight.
    static const float DEFAULT_WATER_PARAMETERS[12];

    shdQKWaterReflection() = default;
    ~shdQKWaterReflection() override = default;

    // Compiles the effect file and builds the pass; false when the file did not compile.
    bool Init(const char* path);
    // The game shader loader's load: its own effect file ("Data/Shader/QKWaterReflection.fx").
    using shdFXShader::Load;
    bool Load(const struct shdContext* meshPart);
    void GetHandles() override;
    // The values of the next draw from the game's shader set and the world's reflection target.
    void SetDrawParameters();
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }

private:
    pfEffectHandle m_Handles[HandleCount] = {};
};
