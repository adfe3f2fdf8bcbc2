// stTree: a tree model computed from its description, or a placed tree made from a model.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <memory>

class pfTreeRuntime;
class qmSphere;
class stCtrl;
class stTreeInstanceData;

// One runtime tree. A model is loaded from a tree file for one seed and size, computed once, and owns the render
// data its trees share; a placed tree is made from a model with its own runtime instance, position and level.
class stTree
{
public:
    stTree();
    virtual ~stTree();
    stTree(const stTree&) = delete;
    stTree& operator=(const stTree&) = delete;

    // Builds a model: reads the file, computes the tree (a failure is reported and leaves empty render data),
    // fills the render data; silhouettes wanted: the folder + title + "_SelfMap.tga" of the given size.
    void Load(const qkString& path, uint32_t modelIndex, float size, const float* nearFar, int32_t seed, stCtrl* ctrl,
              bool silhouettes, const int32_t* silhouetteSize);
    // A placed tree of this model, sharing its render data; null without a computed model.
    boost::shared_ptr<stTree> MakeInstance() const;
    void SetTreePosition(float x, float y, float z);
    // The render data's part operations with this tree's runtime object; branches and fronds are skipped while
    // the tree is a billboard, leaves are always passed on (their alpha test fades them).
    void BeginBranch();
    void BeginFronds();
    void BeginLeaves();
    void RenderBranch();
    void RenderFronds();
    void RenderLeaves();
    // c86 = (1, 1, 1, 1), the factor of the per-vertex wind weights.
    void SetupVertexShaderWindConstant();
    // Level-of-detail distances per unit of tree height (not below the controller's "Lod/MinTreeSize").
    void SetLodLimits(const float* nearFar);
    // Chooses the level for this frame; forced: the billboard at once.
    void Advance(bool forceBillboard);
    // Low-detail texture set i: folder\name\name_<title>.dds, when that file exists.
    void LoadLowDetailTexture(uint32_t set, const qkString& folder, const qkString& name);
    void ReleaseTextures();
    void ReleaseBuffers();
    uint32_t GetTriangleCount(float lod);
    void GetBoundingBox(float box[6]) const;
    // The centre of the box and the distance from it to the box's minimum corner, written by field.
    void GetBoundingSphere(qmSphere& sphere) const;

    // The process-wide bounds of every computed level (0 and 1 when the controller is built).
    static void SetLodBounds(float lower, float upper);

    // The number the controller gave the model (shared by its placed trees): the visible list it joins.
    uint32_t GetModelIndex() const { return m_ModelIndex; }
    void SetModelIndex(uint32_t index) { m_ModelIndex = index; }
    // The controller's cache generation the tree was made in: a tree of an older one is not queued.
    uint32_t GetGeneration() const { return m_Generation; }
    void SetGeneration(uint32_t generation) { m_Generation = generation; }
    // The level-of-detail distances per unit of height last given.
    float GetNearFactor() const { return m_NearFactor; }
    float GetFarFactor() const { return m_FarFactor; }
    const float* GetPosition() const { return m_Position; }
    pfTreeRuntime* GetRuntime() const { return m_Runtime.get(); }
    const boost::shared_ptr<stTreeInstanceData>& GetRenderData() const { return m_RenderData; }
    float GetLodLevel() const { return m_LodLevel; }
    bool IsBillboard() const { return m_Billboard; }
    float GetBillboardAlpha() const { return m_BillboardAlpha; }
    const qkString& GetPath() const { return m_Path; }
    float GetSize() const { return m_Size; }
    int32_t GetSeed() const { return m_Seed; }

private:
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    std::unique_ptr<pfTreeRuntime> m_Runtime;
    boost::shared_ptr<stTreeInstanceData> m_RenderData;
    float m_NearFactor = 0.0f, m_FarFactor = 0.0f;
    float m_LodLevel = 1.0f;
    bool m_Billboard = false;
    float m_BillboardAlpha = 0.0f;
    qkString m_Path;
    float m_Size = 0.0f;
    int32_t m_Seed = 0;
    uint32_t m_ModelIndex = 0;
    uint32_t m_Generation = 0;
};
