// shdFXDynRoad: the road overlay's effect: coloured triangles lying in depth like the road decals.
#pragma once

#include "qgVBDeclaration.h"
#include "shdFXShader.h"

// Draws the overlay vertices (position, packed colour) with "RoadDyn.fx", technique t0, in one pass of
// depth-tested alpha blending without depth writes, culling counter-clockwise. Its pass moves the projection's
// planes by the camera's decal offsets, as the road effect does for the decals.
class shdFXDynRoad : public shdFXShader
{
public:
    shdFXDynRoad() = default;
    ~shdFXDynRoad() override;
    static shdFXDynRoad* Create();

    // The overlay declaration on the device, the matrices with the decal offsets, then the pass.
    bool BeginPass(uint32_t pass) override;
    void Copy(const shdShader& other) override;
    // The declaration, the pass and the effect (no definitions) with technique t0; false when it did not load.
    bool LoadDyn(const char* entry);

    const qgVBDeclaration& GetOverlayDeclaration() const { return m_Declaration; }
    pfEffectHandle GetTechnique() const { return m_Technique; }

private:
    qgVBDeclaration m_Declaration;
    pfEffectHandle m_Technique = nullptr;
};
