// stTreeInstanceData: what every tree of one model shares: geometry buffers by level, materials, boxes, textures.
#pragma once

#include "qgVBDeclaration.h"
#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <memory>
#include <vector>

class pfTreeRuntime;
class qgIBDx;
class qgTextureDx;
class qgVBDx;
class stCtrl;

// The render data of a tree model: the runtime's geometry turned into device buffers once, at load (48-byte
// vertices: position, normal and three pairs of texture coordinates; one index strip per part whose levels are
// its prefixes; one leaf buffer per leaf level), with the three materials, the bounding and foliage boxes and
// the textures. A model and its instances share it.
class stTreeInstanceData
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;
    using VertexBuffer = boost::shared_ptr<qgVBDx>;

    // A material in the device layout: diffuse, ambient, specular, emissive (4 floats each), power.
    struct Material
    {
        float m_Diffuse[4] = {1, 1, 1, 1};
        float m_Ambient[4] = {1, 1, 1, 1};
        float m_Specular[4] = {1, 1, 1, 1};
        float m_Emissive[4] = {0, 0, 0, 0};
        float m_Power = 5.0f;
    };

    stTreeInstanceData();
    virtual ~stTreeInstanceData();
    stTreeInstanceData(const stTreeInstanceData&) = delete;
    stTreeInstanceData& operator=(const stTreeInstanceData&) = delete;

    // Builds everything from a computed runtime tree: boxes, buffers of the parts it has, materials, the branch
    // texture (folder + the runtime's bark name) and, when the path names a file, the silhouette texture.
    void Init(pfTreeRuntime& runtime, stCtrl* ctrl, const qkString& fileName, const qkString& folder,
              const qkString& silhouettePath, const int32_t silhouetteSize[2]);
    // Bind the part's buffers, material and constants for the draws of the trees that follow.
    void BeginBranch(pfTreeRuntime& runtime);
    void BeginFronds(pfTreeRuntime& runtime);
    void BeginLeaves(pfTreeRuntime& runtime);
    // Draw one tree's part at the runtime's level (c52 = the tree's position); fronds and leaves set the alpha
    // reference from the runtime's alpha-test value plus the extra alpha; a leaf set at 254 or more is faded out.
    void RenderBranch(pfTreeRuntime& runtime, int32_t levelOffset, const float position[3]);
    void RenderFronds(pfTreeRuntime& runtime, float extraAlpha, int32_t levelOffset, const float position[3]);
    void RenderLeaves(pfTreeRuntime& runtime, float extraAlpha, const float position[3]);
    // c70 = (leaf lighting adjustment, 0, 0, 0), c74 and c75 = the material's diffuse and ambient (with pixel
    // shaders 1.1 or later).
    void SetupMaterialConstants(pfTreeRuntime& runtime, const Material& material);
    // The billboard state and alpha of the runtime's current level.
    void GetBillboardingInfos(pfTreeRuntime& runtime, bool& billboard, float& alpha) const;
    // Triangles drawn at the level (the runtime stays at that level): the strips' index counts of the levels
    // drawn and two a leaf of each active leaf set.
    uint32_t GetTriangleCount(pfTreeRuntime& runtime, float lod) const;
    // Destroys the vertex buffers through the engine's bank and drops the index buffers.
    void ReleaseBuffers();
    void ReleaseTextures();

    uint32_t m_ModelIndex = 0;
    qkString m_ModelTitle;
    Texture m_LowDetailTextures[2];
    float m_BoundingBox[6] = {};
    bool m_HasBranches = false, m_HasFronds = false, m_HasLeaves = false;
    float m_FoliageBox[6] = {3.4028235e38f,  3.4028235e38f,  3.4028235e38f,
                             -3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    VertexBuffer m_BranchVB;
    std::shared_ptr<qgIBDx> m_BranchIB;
    uint32_t m_BranchVertexCount = 0;
    std::vector<uint32_t> m_BranchStripLengths;
    qgVBDeclaration m_Declaration;
    VertexBuffer m_FrondVB;
    std::shared_ptr<qgIBDx> m_FrondIB;
    uint32_t m_FrondVertexCount = 0;
    std::vector<uint32_t> m_FrondStripLengths;
    std::vector<uint32_t> m_LeafCounts;
    std::vector<VertexBuffer> m_LeafVBs;
    qgVBDeclaration m_LeafDeclaration;
    Texture m_BranchTexture;
    Texture m_SilhouetteTexture;
    Material m_BranchMaterial, m_LeafMaterial, m_FrondMaterial;
    bool m_FollowsGlobalScale = true;
    stCtrl* m_Ctrl = nullptr;

private:
    void BuildDeclaration(qgVBDeclaration& declaration);
    void BuildIndexedBuffers(pfTreeRuntime& runtime, int part);
    void BuildLeafBuffers(pfTreeRuntime& runtime);
    // The processor's leaf corners (without vertex programs): each leaf's six vertices at centre + offset.
    static void FillLeafVertices(const void* set, qgVBDx& buffer);
};
