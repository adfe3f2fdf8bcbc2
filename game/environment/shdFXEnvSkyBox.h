// shdFXEnvSkyBox: the effect shader that draws a day phase's sky texture into the faces of the sky box's cube.
#pragma once

#include "qkString.h"
#include "shdFXShader.h"

#include <cstdint>

class qkStreamIO;

// Over "RenderToSkybox.fx", technique "t0": its one pass blends the sky texture of stage 1, looked up along
// each corner's direction, over the face as it is (source alpha over inverse source alpha), without depth,
// culling or fog, with point sampling. The pixel constants are (factor 0, factor 0, factor 0, 1) and
// (factor 1, factor 1, factor 1, fade); the fade climbs by 0.0005 a millisecond of game time until it is 1.
class shdFXEnvSkyBox : public shdFXShader
{
public:
    static constexpr const char* FILE = "RenderToSkybox.fx";
    static constexpr uint32_t SERIALIZE_VERSION = 1;

    shdFXEnvSkyBox() = default;
    ~shdFXEnvSkyBox() override = default;

    shdShader* NewInstance() const override;
    // The base, the file name and the two factors; the fade stays this shader's own.
    void Copy(const shdShader& other) override;
    void InitTechnique() override;
    // The effect's world-view-projection matrix and the two pixel constants, by name.
    void BindParameters() override;
    // On pass 0: the engine's world-view-projection and the two pixel constants.
    void ActivateParameters(uint32_t passIndex) override;

    // Version 1 and the effect's file name (read in the read mode, written in the write mode); false.
    bool Serialize(qkStreamIO& stream);
    // The effect the virtual file table gives for the name, with the pass's states; false when it is missing
    // or does not compile (reported), the states and name kept all the same.
    bool LoadEffect(const qkString& name);

    // Advances the fade by the elapsed game milliseconds: false when it is 1.0 already (nothing to draw);
    // else it climbs (at most to 1.0) and the faces are due a redraw, even when no time passed (a paused game).
    bool Advance(float elapsedMs, bool redraw = true);

    float m_Fade = 0.99f;
    qkString m_FileName;
    float m_Factor0 = 0.5f;
    float m_Factor1 = 0.5f;

private:
    pfEffectHandle m_hWorldViewProj = nullptr;
    pfEffectHandle m_hFactor0 = nullptr;
    pfEffectHandle m_hFactor1 = nullptr;
};
