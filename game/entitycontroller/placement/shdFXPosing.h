// shdFXPosing: the placement decal's effect: its colour by the placement's state, pulsing while it is valid.
#pragma once

#include "shdFXShader.h"

#include <cstdint>

class qgTextureDx;

// What the placement decal shows: the placement's valid and soft-error flags, its mode, whether a click record
// carries a level value, and the renderer's pulse phase (in turns).
struct shdPosingState
{
    bool m_bValid = true;
    bool m_bSoftError = false;
    int32_t m_nMode = 0;
    bool m_bLevelValue = false;
    float m_fPhase = 0.0f;
};

// Draws the placement decal with "Posing.fx" (technique t0 on pixel shaders 1.1, t1 otherwise) in one pass
// without depth test or writes, alpha blended, without culling; below pixel shaders 1.1 the pass's stage 0
// takes the texture factor as its colour. Each draw sets the UV scale (0.00125 over the two tiling counts), the
// state's colour (alpha 0.7) and the wave: steady at 0.8 unless the placement is plainly valid, when it pulses
// with the phase.
class shdFXPosing : public shdFXShader
{
public:
    static constexpr float DECAL_Z = 10.0f;
    static constexpr float UV_SCALE = 0.00125f;
    // The colours of the states (red, green, blue, alpha), in the order invalid, soft error, mode 8, level value,
    // valid.
    enum Colour : uint32_t
    {
        COLOUR_INVALID,
        COLOUR_SOFT_ERROR,
        COLOUR_MODE8,
        COLOUR_LEVEL,
        COLOUR_VALID,
        COLOUR_COUNT,
    };
    static const float COLOURS[COLOUR_COUNT][4];

    shdFXPosing() = default;
    ~shdFXPosing() override = default;
    static shdFXPosing* Create();

    // The effect of the name, then its pass; false when the effect did not load.
    using shdFXShader::Load;
    bool Load(const char* name);
    // "Tex0" and "Tex1" with pixel shaders 1.1; both on stage 0 otherwise (the second last).
    void SetTextures(const qgTextureDx* first, const qgTextureDx* second);
    // The per-draw values of the state.
    void SetParameters(const shdPosingState& state);
    // The colour and the wave of a state, as SetParameters sets them.
    static Colour ChooseColour(const shdPosingState& state);
    static float Wave(const shdPosingState& state, bool pixelShaders);
    // Whether the engine's device has pixel shaders 1.1.
    static bool HasPixelShaders();

    void SetTiling(int32_t first, int32_t second)
    {
        m_nTiling[0] = first;
        m_nTiling[1] = second;
    }
    pfEffectHandle GetTechnique() const { return m_Technique; }
    // The UV scale and wave the last SetParameters used, and the texture factor without pixel shaders.
    const float* GetUVScale() const { return m_UVScale; }
    float GetLastWave() const { return m_fWave; }
    uint32_t GetTextureFactor() const { return m_TextureFactor; }

private:
    int32_t m_nTiling[2] = {1, 1};
    pfEffectHandle m_Technique = nullptr;
    float m_UVScale[4] = {UV_SCALE, UV_SCALE, 1.0f, 1.0f};
    float m_fWave = 0.8f;
    uint32_t m_TextureFactor = 0;
};
