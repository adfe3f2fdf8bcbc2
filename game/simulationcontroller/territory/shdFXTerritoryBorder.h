// shdFXTerritoryBorder: the effect shader of the districts' border ribbon.
#pragma once

#include "qgTextureCtrl.h"
#include "shdFXShader.h"

// Draws the ribbon with "BorderTerritory.fx": one pass with depth test but no depth writes, blended by the source
// alpha and without culling, over the border texture, whose u slides by one repeat every 10 seconds. Below pixel
// shaders 1.1 the pass modulates the texture by the vertex colour in the fixed pipeline.
class shdFXTerritoryBorder : public shdFXShader
{
public:
    static constexpr const char* FILE = "BorderTerritory.fx";

    shdFXTerritoryBorder();
    ~shdFXTerritoryBorder() override;
    // Slot 0: a new instance.
    static shdFXTerritoryBorder* Create();

    void Copy(const shdShader& other) override;
    // The effect without definitions, its pass, then the texture at full size through the texture bank.
    bool LoadFile(const char* name, const char* textureName);
    // The time accumulator grows by the frame's real seconds and wraps past 10; then "WorldViewProj", "Tex" and
    // "DecalU" (0.1 x the time), or only the texture on stage 0 below pixel shaders 1.1.
    void SetParameters(float frameSeconds);
    const qgTextureCtrl::Texture& GetTexture() const { return m_Texture; }
    // The time shared by every border effect, in seconds.
    static float GetTime();
    static void SetTime(float seconds);

private:
    qgTextureCtrl::Texture m_Texture;
};
