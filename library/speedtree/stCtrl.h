// stCtrl: the tree controller: its table of loaded tree models and its per-model lists of trees to draw.
#pragma once

#include "qkBoost.h"
#include "qkEnum.h"
#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "stTreeLight.h"

#include <cstdint>
#include <memory>
#include <vector>

class lgtLight;
class qgTextureDx;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;
class sgActionCtrl;
class shdShader;
class stLowDetailShader;
class stShadowSpriteCtrl;
class stTree;

// How trees cast shadows ("Shadow/Tech"): not at all from full detail, branches with leaf sprites, or every
// part with its own shadow pass.
enum stEShadowTech : int32_t
{
    stEShadowTech_NONE = 0,
    stEShadowTech_FAST = 1,
    stEShadowTech_ACCURATE = 2,
};
qkDECLARE_ENUM_DESCRIPTOR(stEShadowTech);

// The shadow configuration of a controller: its technique and, for FAST, the silhouettes' width and height.
struct stShadowConfig
{
    stEShadowTech m_Tech = stEShadowTech_NONE;
    int32_t m_SpriteWidth = 0;
    int32_t m_SpriteHeight = 0;
};

// What a controller is built with: the scene-graph action set its tree nodes register with (may be null), the
// composite texture's path (may be empty) and the shadow configuration (may be null: no shadow technique).
struct stCtrlInit
{
    sgActionCtrl* m_Actions = nullptr;
    qkString m_CompositePath;
    const stShadowConfig* m_Shadow = nullptr;
};

// The controller of the trees. Each scene traversal that gathers the trees to draw first empties the
// visible lists and then appends every tree node it reaches to the list of that tree's model.
class stCtrl : public qpIteratorMaster
{
public:
    // The published settings: "Enable", "GlobalScale", "Lod/Near", "Lod/Far" (through their setters),
    // "Shadow/Tech", "Wind/Strength", "Wind/Angle", "Lod/MinTreeSize" (a plain value: no LOD reapplied),
    // "Lod/LODBranchAndFronds" and "LowDetailBlend"; null while the property system is not started.
    static qpPropertySet<stCtrl>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetProperties() { return this; }

    // A placed tree of the file's model for the size and seed: the cached model's instance, else a model loaded
    // (and cached under the key, also when its computation failed) first. The key is the file name without its
    // folder in lower case, the seed and the size, each left out while it is ignored.
    boost::shared_ptr<stTree> GetTree(const qkString& path, float size, int32_t seed);
    void SetIgnoreSeed(bool ignore) { m_IgnoreSeed = ignore; }
    void SetIgnoreSize(bool ignore) { m_IgnoreSize = ignore; }
    bool IsIgnoringSeed() const { return m_IgnoreSeed; }
    bool IsIgnoringSize() const { return m_IgnoreSize; }
    uint32_t GetCachedModelCount() const { return uint32_t(m_Cache.size()); }
    const boost::shared_ptr<stTree>& GetCachedModel(uint32_t index) const { return m_Cache[index].m_Model; }
    // Empties the visible lists and the cache (the models' textures and buffers released) and starts a new cache
    // generation: trees of the older one are no longer queued, and their owners ask for new ones.
    void ReleaseTrees();
    uint32_t GetGeneration() const { return m_Generation; }
    // Low-detail texture set i (0 or 1) by name, loaded by every cached model.
    void SetLowDetailTextureSet(uint32_t index, const qkString& name);
    // The statistics file: a header line, two empty lines, then each cached model's file name, size, seed and
    // triangle counts at the levels 1, 0.75, 0.5, 0.25 and 0 (zeros for a model whose computation failed);
    // false, with nothing written, when the file cannot be made.
    bool WriteStatistics(const qkString& path);

    // The texts of the tree programs: the branch and leaf vertex programs (vs.1.1), "LeavesPixelShader" (ps.1.1)
    // and "stShadowMapPixelShader" (ps.2.0).
    static const char* const BranchVertexProgram;
    static const char* const LeafVertexProgram;
    static const char* const LeavesPixelShaderText;
    static const char* const ShadowMapPixelShaderText;

    // One visible list per model number: this many are made with the controller, and one more for each model
    // beyond them.
    static constexpr uint32_t VisibleListCount = 1024;

    stCtrl();
    // Built from the record: the shadow technique (with FAST the shadow sprite batcher and the silhouettes'
    // size), the tree nodes registered with the action set, the composite texture from its path, and, when an
    // engine runs, the branch, leaf and low-detail shaders.
    explicit stCtrl(const stCtrlInit& init);
    ~stCtrl() override;
    stCtrl(const stCtrl&) = delete;
    stCtrl& operator=(const stCtrl&) = delete;

    // Enters a loaded model under its name and gives its number (the count of models loaded before it); a
    // name already entered gives its number again. A model beyond the 1024 visible lists is refused with a
    // report and gives -1. The table does not own the models.
    int32_t RegisterModel(const qkString& name, stTree* model);

    // Empties the visible lists of the models in use; their storage stays allocated and the instances are
    // not touched.
    void ClearVisibleLists();

    // Appends the instance to the visible list of its model. An instance whose model number is not below
    // the number of loaded models is ignored; a number at or beyond the 1024 lists is reported as well.
    void AddVisibleTree(stTree* instance);

    // The level-of-detail distances per unit of tree height: full detail up to near, the least detail from far
    // on. A changed value is given to every cached model; the same value touches none.
    void SetLodNear(float distance);
    void SetLodFar(float distance);
    void SetLodDistances(float nearDistance, float farDistance);
    float GetLodNear() const { return m_LodNear; }
    // "Lod/MinTreeSize": the smallest height the trees' LOD distances are measured in; always reapplied.
    void SetMinTreeSize(float size);
    // Gives the LOD distances to every cached model.
    void UpdateLodLimits();
    float GetMinTreeSize() const { return m_MinTreeSize; }
    float GetLodFar() const { return m_LodFar; }
    // The names of the two low-detail texture sets (0 and 1).
    const qkString& GetLowDetailTextureSetName(uint32_t index) const
    {
        return m_LightingSetNames[index < 2 ? index : 0];
    }
    // The composite texture of fronds and leaves from the file; the folder is where the low-detail sets lie. A
    // file other than the current one (letters compared in either case) first releases the textures and the
    // trees; an empty name changes nothing.
    void SetCompositeTexture(const qkString& folder, const qkString& file);
    // Forgets the folder and the composite, releases every cached model's textures and the unused textures.
    void ClearTextures();
    const boost::shared_ptr<qgTextureDx>& GetCompositeTexture() const { return m_CompositeTexture; }
    const qkString& GetCompositePath() const { return m_CompositePath; }
    const qkString& GetCompositeName() const { return m_CompositeName; }
    // The silhouettes' width and height (0 x 0 unless built with FAST).
    const int32_t* GetSpriteSize() const { return m_SpriteSize; }

    // "Shadow/Tech": read by the shader builds and the full-detail shadow pass.
    void SetShadowTech(stEShadowTech tech) { m_ShadowTech = tech; }
    stEShadowTech GetShadowTech() const { return m_ShadowTech; }
    // The shader objects of branches (and fronds) and of leaves, taken from the engine's shader bank: a normal
    // pass and, as "Shadow/Tech" says at the build, a shadow pass. With pixel shaders 1.1 the passes run the
    // tree vertex programs; without, the fixed pipeline.
    void BuildBranchShader();
    void BuildLeafShader();
    const boost::shared_ptr<shdShader>& GetBranchShader() const { return m_BranchShader; }
    const boost::shared_ptr<shdShader>& GetLeafShader() const { return m_LeafShader; }
    // Keeps x and loads v = x·x·(3 − 2x) into pixel constant c0 of the leaf shader's normal pass.
    void SetLeafBlend(float x);
    float GetLeafBlend() const { return m_LeafBlend; }
    // The low-detail trees' effect shader, loaded from its effect file.
    void BuildLowDetailShader();
    stLowDetailShader* GetLowDetailShader() const { return m_LowDetailShader.get(); }
    // Draws the billboard-state trees of one model's list with the low-detail shader (a shadow technique in a
    // shadow pass).
    void RenderLowDetail(const qkVector<stTree*>& list, bool shadowPass);
    // The low-detail settings: "LowDetailBlend", "GlobalScale", three quads a tree, the shadow texture matrix.
    void SetLowDetailBlend(float blend) { m_LowDetailBlend = blend; }
    float GetLowDetailBlend() const { return m_LowDetailBlend; }
    void SetGlobalScale(float scale) { m_GlobalScale = scale; }
    float GetGlobalScale() const { return m_GlobalScale; }
    void SetThreeQuads(bool three) { m_ThreeQuads = three; }
    void SetShadowTextureMatrix(const float* matrix16);
    const float* GetShadowTextureMatrix() const { return m_HasShadowTextureMatrix ? m_ShadowTextureMatrix : nullptr; }
    // The sprite batcher of the FAST technique (null unless built with FAST).
    stShadowSpriteCtrl* GetShadowSpriteCtrl() const { return m_ShadowSprites.get(); }
    // The leaves of a full-detail shadow pass with FAST: one sprite a tree with the first model's silhouette;
    // nothing without a batcher or a silhouette.
    void RenderLeafSprites(const qkVector<stTree*>& list);
    // Pixel constant c1 = the squared distance from the eye to the tree, in a shadow pass on rendering path 0.
    static void SetupATIShadowConstants(bool shadowPass, const float* eye, const float* position);
    // The tree time from the frame clock in milliseconds: the runtime's time and the wind in seconds, and the
    // time that sways the shadow sprites.
    void SetTime(float milliseconds);
    float GetTime() const { return m_Time; }
    // The wind at the time in seconds: the four phases advance by the time since the last call (rescaled when
    // "Wind/Strength" changed, so that phase × strength stays), the four sway rotations and "Wind/Angle".
    void UpdateWind(float seconds);
    const float* GetWindMatrix(uint32_t k) const { return m_WindMatrices[k & 3]; }
    void SetWindStrength(float strength) { m_WindStrength = strength; }
    float GetWindStrength() const { return m_WindStrength; }
    float GetWindAngle() const { return m_WindAngle; }
    // The wind's state is shared by the process: phase k, and a fresh start (before the first update).
    static float GetWindPhase(uint32_t k);
    static void ResetWind();

    // The one light of the trees; each setter hands the light on at once.
    void SetLightDirection(float x, float y, float z);
    void SetDiffuseColor(float r, float g, float b, float a);
    void SetAmbientColor(float r, float g, float b, float a);
    void SetLightMultiplier(float multiplier);
    const float* GetLightDirection() const { return m_LightDirection; }
    const float* GetDiffuseColor() const { return m_Diffuse; }
    const float* GetAmbientColor() const { return m_Ambient; }
    const float* GetSpecularColor() const { return m_Specular; }
    float GetLightMultiplier() const { return m_LightMultiplier; }
    // The light as the full-detail programs apply it (direction, diffuse, ambient, multiplier).
    stTreeLight GetLight() const;
    // Gives the light to the tree runtime and, with pixel shaders 1.1, to vertex constants c71 to c73 (half the
    // ambient, half the diffuse times the multiplier); with setAmbient also the device's ambient state; without
    // pixel shaders the device's lights become the fixed-function light alone.
    void SetupLightAttributes(bool setAmbient);
    lgtLight* GetFixedFunctionLight() const { return m_FixedLight.get(); }
    // The eye: the translation of the inverse of the engine's view matrix.
    static void ComputeEyePos(float eye[3]);
    // c85 = (fog start, density / (end − start) or 0 without fog, 0, 1) and c89 = (eye, 1).
    static void SetupFogConstants();
    // c90 = ("GlobalScale" three times, or 1 for trees that do not follow it, and 1).
    void SetupScaleConstant(bool followsGlobalScale) const;
    // The light settings (".stlighting"): direction, diffuse, ambient and specular colours and the multiplier
    // in a tagged section, read or written as the stream's mode says. A damaged section is reported and
    // changes nothing; false then.
    bool Serialize(qkStreamIO& stream);

    // Tree nodes (type 23) inherit the graphic node's callbacks in every action of the set, and the culling
    // action culls them by their bounding sphere.
    static void RegisterNodeType(sgActionCtrl& actions);
    // "Enable": nothing is drawn while false.
    void SetEnable(bool enable) { m_Enable = enable; }
    bool IsEnabled() const { return m_Enable; }
    // Draws the frame's queued trees and gives their number: model by model the full-detail branches, fronds
    // and leaves (unless low-detail only), then the billboards; in a shadow pass only what "Shadow/Tech" casts.
    // The first argument is not used.
    uint32_t Render(uint32_t unused, bool shadowPass, bool lowDetailOnly);
    // Advances every tree of the list (forced to billboards when asked).
    static void Advance(const qkVector<stTree*>& list, bool forceBillboards);
    // The branches and then the fronds of one model's list, set up once from its first tree.
    void RenderBranchAndFronds(const qkVector<stTree*>& list, bool shadowPass);
    // The leaves of one model's list (the FAST technique's sprites in a shadow pass).
    void RenderLeaves(const qkVector<stTree*>& list, bool shadowPass);

    const qkVector<stTree*>& GetVisibleList(uint32_t modelNumber) const { return m_VisibleLists[modelNumber]; }
    uint32_t GetListsInUse() const { return m_ListsInUse; }
    uint32_t GetModelCount() const { return m_Models.Size(); }

private:
    std::vector<qkVector<stTree*>> m_VisibleLists = std::vector<qkVector<stTree*>>(VisibleListCount);
    // A loaded model and the number it was given.
    struct ModelEntry
    {
        stTree* m_Model = nullptr;
        uint32_t m_Number = 0;
    };

    qkStringHashTable<ModelEntry> m_Models;
    uint32_t m_ListsInUse = 0;
    int32_t m_SpriteSize[2] = {0, 0};
    float m_LodNear = 5.0f;
    float m_LodFar = 50.0f;
    float m_MinTreeSize = 0.0f;
    qkString m_LightingSetNames[2];
    qkString m_CompositePath;
    qkString m_CompositeName;
    stEShadowTech m_ShadowTech = stEShadowTech_NONE;
    boost::shared_ptr<shdShader> m_BranchShader;
    boost::shared_ptr<shdShader> m_LeafShader;
    float m_LeafBlend = 0.0f;
    std::unique_ptr<stLowDetailShader> m_LowDetailShader;
    std::unique_ptr<stShadowSpriteCtrl> m_ShadowSprites;
    float m_LowDetailBlend = 0.0f;
    float m_GlobalScale = 1.0f;
    bool m_ThreeQuads = true;
    bool m_HasShadowTextureMatrix = false;
    float m_ShadowTextureMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_Time = 0.0f;
    bool m_Enable = true;
    // Published only: no drawing reads it.
    float m_LodBranchAndFronds = 0.5f;
    boost::shared_ptr<qgTextureDx> m_CompositeTexture;
    float m_LightDirection[3] = {stTreeLight::DefaultDirection[0], stTreeLight::DefaultDirection[1],
                                 stTreeLight::DefaultDirection[2]};
    float m_Diffuse[4] = {stTreeLight::DefaultDiffuse[0], stTreeLight::DefaultDiffuse[1],
                          stTreeLight::DefaultDiffuse[2], 1.0f};
    float m_Ambient[4] = {stTreeLight::DefaultAmbient[0], stTreeLight::DefaultAmbient[1],
                          stTreeLight::DefaultAmbient[2], 1.0f};
    float m_Specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_LightMultiplier = 1.0f;
    std::unique_ptr<lgtLight> m_FixedLight;
    float m_WindMatrices[4][16] = {};
    float m_WindStrength = 0.3f;
    float m_WindAngle = 0.0f;
    // The light defaults' fixed-function light, and the light handed on once.
    void InitLight();
    // A cached model under its key, in the order loaded.
    struct CacheEntry
    {
        qkString m_Name;
        int32_t m_Seed = 0;
        float m_Size = 0.0f;
        boost::shared_ptr<stTree> m_Model;
    };
    std::vector<CacheEntry> m_Cache;
    bool m_IgnoreSeed = false;
    bool m_IgnoreSize = false;
    uint32_t m_Generation = 0;
};
