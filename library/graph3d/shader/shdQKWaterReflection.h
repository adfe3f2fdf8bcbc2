// shdQKWaterReflection: the game's water reflection shader.
#pragma once

#include "qkBoost.h"
#include "qmMatrix.h"
#include "shdFXShader.h"

#include <cstdint>
#include <map>

struct shdContext;

// Draws the reflecting water surface: the scene's reflection texture sampled through a projective texture
// transform ("UVProj"), bent by the scrolling waves bump texture, over a mix of the surface and deep colours by
// their Fresnel terms, fogged by the depth fog and the height fog. The effect file is compiled in up to four
// variants, one per combination of the two fog switches ("_FOG_D", "_FOG_H"), chosen at every Begin from the device
// wrapper's fog records and kept. The values come from the render settings' "Water" block and the game shader
// loader's reflection and waves bump textures. One pass of alpha blending.
class shdQKWaterReflection : public shdFXShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/QKWaterReflection.fx";
    // The words of the weather's 12-word water block when the weather gives none: colour, waves (scale,
    // strength, reflection, speed), highlight. The water module keeps them in the loader.
    static const float DEFAULT_WATER_PARAMETERS[12];

    shdQKWaterReflection() = default;
    ~shdQKWaterReflection() override;

    shdShader* NewInstance() const override;
    // The pass, the layout (position only) and the effect's name; the effect itself is compiled by Begin. With a
    // part, one copy of it in the shader's buffers. True when there is a pass.
    using shdFXShader::Load;
    virtual bool Load(const shdContext* meshPart);
    // The texture matrix of the context's reflection attribute (kind 5; 0 passes when it says to skip), then the
    // variant of the current fog switches, then the effect's Begin.
    uint32_t Begin(qgRenderContext* context) override;
    // Makes the variant of (depth fog on, height fog on) the shader's effect, compiling it at its first use.
    void FindEffect(bool depthFog, bool heightFog);
    // Every pass, all by name: matrices, textures, waves, eye, Fresnel terms, colours and fog.
    void ActivateParameters(uint32_t passIndex) override;

    const qmMatrix& GetUVMatrix() const { return m_UVMatrix; }
    uint32_t GetVariantCount() const { return uint32_t(m_Variants.size()); }

private:
    qmMatrix m_UVMatrix;
    // Keyed by the two switches as two bytes, the depth fog's first.
    std::map<uint16_t, boost::shared_ptr<pfEffect>> m_Variants;
};
