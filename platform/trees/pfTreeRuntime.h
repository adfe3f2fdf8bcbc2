// pfTreeRuntime: the tree runtime: loads a tree description, grows the tree, and answers its geometry, levels of
// detail, wind values and billboards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct pfTreeComputed;

// One tree object: a model computed from its description, seed and size, or an instance of a model (from
// MakeInstance) that shares the model's computed data and has its own position and level of detail.
// The static settings (camera, time, lights, texture flip, billboard drop) are program-wide.
class pfTreeRuntime
{
public:
    enum ELightingMethod
    {
        LIGHT_DYNAMIC = 0,
        LIGHT_STATIC = 1,
    };
    enum EWindMethod
    {
        WIND_GPU = 0,
        WIND_CPU = 1,
        WIND_NONE = 2,
    };
    // Parts of GetGeometry.
    enum
    {
        BranchGeometry = 1,
        FrondGeometry = 2,
        LeafGeometry = 4,
        BillboardGeometry = 8,
        AllGeometry = 15,
    };

    // The geometry of branches or fronds at one level: one strip of 16-bit indices into the part's vertices.
    struct SIndexed
    {
        int m_DiscreteLodLevel = -1; // -1: nothing to draw
        uint32_t m_StripCount = 0;   // 0 or 1
        const uint32_t* m_StripLengths = nullptr;
        const uint16_t* const* m_Strips = nullptr;
        uint32_t m_VertexCount = 0;
        const float* m_Coords = nullptr;     // 3 a vertex
        const float* m_Normals = nullptr;    // 3 a vertex
        const float* m_TexCoords0 = nullptr; // 2 a vertex: diffuse
        const float* m_TexCoords1 = nullptr; // 2 a vertex: self-shadow
        const uint8_t* m_WindMatrixIndices = nullptr;
        const float* m_WindWeights = nullptr;
        float m_AlphaTestValue = 84.0f;
    };
    // One of the two leaf sets (the set fading out and the set fading in between two leaf levels).
    struct SLeaf
    {
        bool m_IsActive = false;
        float m_AlphaTestValue = 255.0f; // low: shown; 254 and more: faded out
        int m_DiscreteLodLevel = -1;
        uint32_t m_LeafCount = 0;
        const float* m_CenterCoords = nullptr; // 3 a leaf
        const float* m_Normals = nullptr;      // 3 a leaf
        const float* m_TexCoords = nullptr;    // 8 a leaf: corners 0-3
        const uint8_t* m_WindMatrixIndices = nullptr;
        const float* m_WindWeights = nullptr;
        const uint8_t* m_ClusterIndices = nullptr;
        const float* m_CornerTable = nullptr; // the leaf table: 16 floats (4 corners, x y z 0) a cluster
        float m_SizeAdjustment = 1.0f;        // factor of the corner offsets at this level
        // The four corner offsets of a leaf (4 floats each), before the size adjustment.
        const float* CornerOffsets(uint32_t leaf) const { return m_CornerTable + 16u * m_ClusterIndices[leaf]; }
    };
    // A billboard: four corners facing the camera (0 top left, 1 top right, 2 bottom right, 3 bottom left).
    struct SBillboard
    {
        bool m_IsActive = false;
        float m_AlphaTestValue = 255.0f;
        float m_Coords[12] = {};
        float m_TexCoords[8] = {};
    };
    struct SGeometry
    {
        SIndexed m_Branches;
        SIndexed m_Fronds;
        SLeaf m_Leaves0;
        SLeaf m_Leaves1;
        SBillboard m_Billboard0;
        SBillboard m_Billboard1;
    };
    struct STextures
    {
        const char* m_BranchTextureFilename = "";
        const char* m_SelfShadowFilename = "";
        const char* m_CompositeFilename = "";
    };

    pfTreeRuntime();
    ~pfTreeRuntime();
    pfTreeRuntime(const pfTreeRuntime&) = delete;
    pfTreeRuntime& operator=(const pfTreeRuntime&) = delete;

    // Program-wide settings.
    static void SetTextureFlip(bool flip);
    static void SetDropToBillboard(bool drop);
    static void SetLightState(uint32_t light, bool on);
    static void SetLightAttributes(uint32_t light, const float attributes[16]);
    static void SetCamera(const float eye[3], const float direction[3]);
    static void SetTime(float seconds);
    static const char* GetCurrentError();

    // Keeps the description's bytes (the name prefixes its errors). A description that cannot be read gives
    // false, and Compute fails with the same error.
    bool LoadTree(const uint8_t* data, uint32_t size, const char* name = nullptr);
    void SetBranchLightingMethod(ELightingMethod method) { m_Lighting[0] = method; }
    void SetLeafLightingMethod(ELightingMethod method) { m_Lighting[1] = method; }
    void SetFrondLightingMethod(ELightingMethod method) { m_Lighting[2] = method; }
    void SetBranchWindMethod(EWindMethod method) { m_Wind[0] = method; }
    void SetLeafWindMethod(EWindMethod method) { m_Wind[1] = method; }
    void SetFrondWindMethod(EWindMethod method) { m_Wind[2] = method; }
    // The wind matrices the geometry refers to: indices start to start + count - 1.
    void SetLocalMatrices(uint32_t start, uint32_t count);
    void SetNumLeafRockingGroups(uint32_t groups);
    // Height of the tree in world units (0: the description's size) and its random variance.
    void SetTreeSize(float size, float variance = 0.0f);
    void SetLeafRockingState(bool rocking) { m_LeafRocking = rocking; }
    // Grows the tree: from the description, the seed and the size alone. transform: a 4 x 4 row-vector matrix
    // applied to the tree, or null.
    bool Compute(const float* transform, uint32_t seed = 1, bool compositeStrips = true);
    pfTreeRuntime* MakeInstance() const;

    void GetBoundingBox(float box[6]) const;
    void SetLodLimits(float nearDistance, float farDistance);
    void SetTreePosition(float x, float y, float z);
    const float* GetTreePosition() const { return m_Position; }
    void ComputeLodLevel();
    float GetLodLevel() const { return m_Lod; }
    void SetLodLevel(float lod);
    int GetDiscreteBranchLodLevel(float lod = -1.0f) const;
    int GetDiscreteFrondLodLevel(float lod = -1.0f) const;
    uint32_t GetNumBranchLodLevels() const;
    uint32_t GetNumFrondLodLevels() const;
    uint32_t GetNumLeafLodLevels() const;
    const float* GetLeafLodSizeAdjustments() const;
    float GetLeafLightingAdjustment() const;
    // The corner offsets of the leaf clusters for the current camera and time; count = floats (16 a cluster).
    const float* GetLeafBillboardTable(uint32_t& count);
    const float* GetBranchMaterial() const;
    const float* GetFrondMaterial() const;
    const float* GetLeafMaterial() const;
    int GetBranchTriangleCount(float lod = -1.0f) const;
    int GetFrondTriangleCount(float lod = -1.0f) const;
    int GetLeafTriangleCount(float lod = -1.0f) const;
    void GetTextures(STextures& textures) const;
    // Fills the geometry of the parts asked (a mask of BranchGeometry ...); a level of -1 is the current one.
    void GetGeometry(SGeometry& geometry, uint32_t parts = AllGeometry, int branchLevel = -1, int frondLevel = -1,
                     int leafLevel = -1);

    // The seed of the tree's generator: the given seed mixed with a hash of the description's bytes.
    uint32_t GetGeneratorSeed() const { return m_GeneratorSeed; }

private:
    // Where LOD t (0 full detail to 1 billboard start) falls among the part's levels.
    int DiscreteLevel(float lod, uint32_t levels) const;
    void FillIndexed(SIndexed& out, int part, int level) const;
    void FillLeaves(SGeometry& geometry, int leafLevel, float lod) const;
    void FillBillboards(SGeometry& geometry) const;
    void ComputeLeafTable() const;

    std::string m_Name;
    std::string m_Bytes;
    std::string m_LoadError;
    bool m_Loaded = false;
    std::shared_ptr<const pfTreeComputed> m_Computed;
    ELightingMethod m_Lighting[3] = {LIGHT_DYNAMIC, LIGHT_DYNAMIC, LIGHT_DYNAMIC};
    EWindMethod m_Wind[3] = {WIND_GPU, WIND_GPU, WIND_GPU};
    uint32_t m_MatrixStart = 0;
    uint32_t m_MatrixCount = 4;
    uint32_t m_RockingGroups = 1;
    bool m_LeafRocking = false;
    float m_Size = 0.0f;
    float m_SizeVariance = 0.0f;
    uint32_t m_GeneratorSeed = 0;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Near = 0.0f;
    float m_Far = 1.0f;
    float m_Lod = 1.0f;
    // Pointers handed out through SIndexed, one for each part.
    const uint16_t* m_StripPointers[2] = {nullptr, nullptr};
};
