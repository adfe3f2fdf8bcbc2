// shdStdShader: the fixed-function shader of a standard material, with setters of its material and passes.
#pragma once

#include "shdShader.h"

// The shader the standard-material builder makes (shdLoader::CreateShader): fixed-function passes with their
// states, textures and device material. Code changes the first pass's material colours and texture factor,
// the texture of its texture pass and whether its two optional passes draw after loading. The three pass
// references name passes of the shader's own list; all are empty until set. The game's material shaders
// derive from it.
class shdStdShader : public shdShader
{
public:
    shdStdShader();
    ~shdStdShader() override;

    shdShader* NewInstance() const override;
    uint32_t Begin(qgRenderContext* context) override;
    // Pass 0's material colours from a 32-bit ARGB colour (each byte / 255); nothing without a pass.
    void SetAmbient(uint32_t argb) override;
    void SetDiffuse(uint32_t argb) override;
    void SetEmissive(uint32_t argb) override;
    // Pass 0's render state 60 (the texture factor).
    void SetTextureFactor(uint32_t argb) override;
    // The texture file of the texture pass's stage 0; nothing without a texture pass or a stage in it.
    void SetTexture(const char* fileName, uint32_t option) override;
    void SetTexturePass(const boost::shared_ptr<shdPass>& pass) override { m_TexturePass = pass; }
    void SetOptionalPass1(const boost::shared_ptr<shdPass>& pass) override { m_OptionalPass1 = pass; }
    void EnableOptionalPass1(bool enabled) override;
    void Slot17(uint32_t) override {}
    void SetOptionalPass2(const boost::shared_ptr<shdPass>& pass) override { m_OptionalPass2 = pass; }
    void EnableOptionalPass2(bool enabled) override;
    // The base copy; then each reference that names pass i of the other names this shader's copy of pass i,
    // so that the copy never shares a pass with its source.
    void Copy(const shdShader& other) override;

    const boost::shared_ptr<shdPass>& GetTexturePass() const { return m_TexturePass; }
    const boost::shared_ptr<shdPass>& GetOptionalPass1() const { return m_OptionalPass1; }
    const boost::shared_ptr<shdPass>& GetOptionalPass2() const { return m_OptionalPass2; }

private:
    // Four floats of pass 0's material from an ARGB colour.
    void SetMaterialColour(uint32_t offset, uint32_t argb);

    boost::shared_ptr<shdPass> m_TexturePass;
    boost::shared_ptr<shdPass> m_OptionalPass1;
    boost::shared_ptr<shdPass> m_OptionalPass2;
};
