// shdPerfViewShader: the performance view's override shader, which paints objects by their drawing cost.
#pragma once

#include "qkBoost.h"
#include "shdShader.h"

#include <cstdint>

class qgRenderAttribute;
class qgRenderContext;
class qgTextureDx;
class shdPerfViewWireframe;

// While the performance view is on, an effect shader lets this shader take over its passes: objects are painted
// in a colour by their number of draw calls, textured with a colour-coded mip chain that shows whether their
// texture is larger or smaller than they need, or drawn as wires. Its settings come from the render context's
// attributes of kinds 7 to 12; its textures are shared by name through the texture manager ("OptimalTex", one
// "DeltaTex%dx%d" per size, "DefaultDelta").
class shdPerfViewShader : public shdShader
{
public:
    shdPerfViewShader();
    ~shdPerfViewShader() override;

    // The settings of one attribute by its kind (none: nothing); then of every kind 7 to 12 of a context.
    virtual void ApplySetting(const qgRenderAttribute* attribute);
    using shdShader::ApplySettings;
    virtual void ApplySettings(const qgRenderContext& context);
    // On, and in one of its modes (draw calls, optimal size, delta texture, or wireframe enabled).
    bool IsActive() const;
    // The number of passes: 2 in draw-call mode and for filled wireframe (the solid back, then the wires),
    // else 1, after the base shader's Begin.
    uint32_t Begin(qgRenderContext* context) override;
    // Sets up pass i of the view's mode; false for a pass the mode does not have.
    bool RenderPass(uint32_t index) const override;
    // The size of the texture the effect shader binds, from which the delta texture is chosen (0 unknown).
    void SetTextureSize(uint32_t width, uint32_t height);

    bool IsEnabled() const { return m_Enabled; }
    int32_t GetMaxBatchSize() const { return m_MaxBatchSize; }
    bool IsDrawCountMode() const { return m_DrawCountMode; }
    int32_t GetDrawCount() const { return m_DrawCount; }
    bool IsOptimalSizeMode() const { return m_OptimalSizeMode; }
    bool IsDeltaMode() const { return m_DeltaMode; }
    const shdPerfViewWireframe* GetWireframe() const { return m_Wireframe; }
    // The textures, made on first use (empty before).
    const boost::shared_ptr<qgTextureDx>& GetOptimalTexture() const { return m_OptimalTexture; }
    const boost::shared_ptr<qgTextureDx>& GetDeltaTexture() const { return m_DeltaTexture; }

    // The colours of the six draw-call passes: 1, 2, 3, 4, 5 and 6 or more calls.
    static constexpr uint32_t COLOUR_PASSES = 6;
    static const uint32_t s_CallColours[COLOUR_PASSES];
    // The passes: a colour pass, the white wire pass, the optimal-size, delta and wireframe passes.
    const shdPass& GetColourPass(uint32_t index) const { return *m_ColourPasses[index]; }
    const shdPass& GetWirePass() const { return *m_WirePass; }
    const shdPass& GetWireframePass() const { return *m_WireframePass; }

    // The name of the delta texture for a texture size, and its own size: each side the smallest power of two
    // not below the side less one, doubled while both are at most 512.
    static void GetDeltaTexture(uint32_t width, uint32_t height, uint32_t& deltaWidth, uint32_t& deltaHeight,
                                uint32_t& nameWidth, uint32_t& nameHeight);

private:
    void MakeOptimalTexture() const;
    void MakeDeltaTexture() const;

    bool m_Enabled = false;
    int32_t m_MaxBatchSize = 0;
    bool m_DrawCountMode = false;
    int32_t m_DrawCount = 1;
    bool m_OptimalSizeMode = false;
    mutable boost::shared_ptr<qgTextureDx> m_OptimalTexture;
    bool m_DeltaMode = false;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    mutable boost::shared_ptr<qgTextureDx> m_DeltaTexture;
    const shdPerfViewWireframe* m_Wireframe = nullptr;
    boost::shared_ptr<shdPass> m_ColourPasses[COLOUR_PASSES];
    boost::shared_ptr<shdPass> m_WirePass;
    boost::shared_ptr<shdPass> m_OptimalPass;
    boost::shared_ptr<shdPass> m_DeltaPass;
    boost::shared_ptr<shdPass> m_WireframePass;
};
