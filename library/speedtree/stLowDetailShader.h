// stLowDetailShader: the far trees: two or three crossed textured quads a tree, forty trees a draw call.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdFXShader.h"

#include <array>
#include <cstdint>
#include <vector>

class qgTextureDx;

// The effect shader of the trees in billboard state. Two fixed buffer pairs hold forty trees each (three quads
// a tree in pair 0, two in pair 1), every vertex carrying the tree's number in the batch; per frame only the
// positions (x, y, z, alpha) and sizes (width, depth, height, 1) of the trees are filled, and each batch of
// forty sends its entries to the effect's "PosArray" and "SizeArray". The techniques are "t0" for the scene,
// "ATIShadow" and "NVShadow" for the shadow map.
class stLowDetailShader : public shdFXShader
{
public:
    static constexpr uint32_t BatchSize = 40;
    static constexpr const char* EffectFile = "Data/Shader/SpeedTreeLowDetail.fx";
    using Vector4 = std::array<float, 4>;

    stLowDetailShader();
    ~stLowDetailShader() override;

    // The effect file the shaders load: EffectFile until the program names where its data has the file.
    static void SetEffectPath(const qkString& path);
    static const qkString& GetEffectPath();

    // The pass, the declaration, the buffers, then the effect file; false when the effect did not load.
    bool Load();
    // The technique of the pass kind begun, the textures and parameters set; the number of batches.
    uint32_t BeginBatches(bool shadowPass);
    // The next batch of at most forty entries: the parameters and one draw.
    bool RenderNextBatch(uint32_t pass);
    // Builds buffer pairs 0 (three quads) and 1 (two quads) for forty trees, appended to the shader's lists.
    void CreateBuffers();
    // "Tsm" (when set) and the batch's "PosArray" and "SizeArray".
    void ActivateParameters(uint32_t passIndex) override;
    // The batch from the pair of the quad count: n × 12 (or 8) vertices, n × 6 (or 4) triangles.
    void Draw(uint32_t bufferIndex) const override;
    // The technique named "t0".
    void InitTechnique() override;
    // The standard parameters are not bound.
    void BindParameters() override {}

    bool m_ThreeQuads = true;
    std::vector<Vector4> m_Positions;
    std::vector<Vector4> m_Sizes;
    boost::shared_ptr<qgTextureDx> m_LowDetailTextures[2];
    float m_BlendFactor = 0.0f;
    bool m_HasShadowTextureMatrix = false;
    float m_ShadowTextureMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t m_BatchStart = 0;
    uint32_t m_BatchCount = 0;

private:
    void BuildBillboardBuffers(bool threeQuads);
    // The handles of the effect's parameters, found by name once the effect is loaded.
    void FindHandles();

    // The effect format keeps an array as one parameter per element.
    pfEffectHandle m_PosHandles[BatchSize] = {};
    pfEffectHandle m_SizeHandles[BatchSize] = {};
    enum Handle : uint32_t
    {
        WorldViewProj,
        BlendFactor,
        EyePos,
        EyeDir,
        AtiShadowBias,
        Tsm,
        LowDetailTex0,
        LowDetailTex1,
        HandleCount
    };
    pfEffectHandle m_Handles[HandleCount] = {};
};
