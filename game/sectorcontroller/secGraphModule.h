// secGraphModule: the sector controller's module that owns the sector scene graph, its quad tree and its draws.
#pragma once

#include "P3f.h"
#include "lgtTSMProjection.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "sgPassList.h"
#include "wdModuleBase.h"

#include <cstdint>

class qgCamera;
class qgRenderContext;
class sgActionCtrl;
class secActionReflectionCulling;
class secCutsceneFX;
class sgGraphEngine;
class sgLight;
class sgNode;
class sgPriorityList;
class secGraphQuadTree;
class secShadowFitter;

// The camera context that the levels of detail and the fades read: the view mode, the camera in use and what
// follows from it.
struct secLodCamera
{
    static constexpr int32_t MODE_ORDINARY = 1;
    static constexpr int32_t MODE_REFLECTION = 2;

    int32_t m_Mode = 0;
    qgCamera* m_Camera = nullptr;
    P3f m_CameraPosition = P3f(0.0f, 0.0f, 0.0f);
    P3f m_EyePosition = P3f(0.0f, 0.0f, 0.0f);
    float m_ViewScale = 1.0f;
    // Radians, in the reflection view only: the pitch below the horizon of the view's upper edge.
    float m_ViewPitch = 0.0f;
};

// Owns the sector scene graph: every drawn city object hangs in its quad tree under the graph's root. It keeps
// the sun light, the render context the graph is drawn with and its pass list, and draws the graph in the main
// pass and in the water's reflection. One instance exists, published program-wide by its constructor.
class secGraphModule : public wdModuleBase
{
public:
    // The world event on which the quad tree is rebuilt.
    static constexpr int32_t EVENT_REBUILD_QUAD_TREE = 0x20001;
    // The scene that the name " " stands for.
    static constexpr const char* DEFAULT_SCENE = "../Data/_Scene/SnowGarden.sg";

    explicit secGraphModule(wdControllerBase* controller);
    ~secGraphModule() override;

    // The program's graph module, or null.
    static secGraphModule* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // Drops the doodad quads and the old quad trees from under the graph's root and rebuilds the quad tree.
    void Reset() override;
    void Process() override;
    void RenderReflection() override;
    void Render() override;
    // Reading resets the module; nothing is written, and the module says it has no situation data.
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "secGraphModule"; }

    // The sun's shadow pass, once a frame before the scene: the sun's shadow camera fitted to the view, the
    // graph drawn from it into the 1024 x 1024 shadow map, the light matrices left in the shadow attribute.
    void RenderShadowPass();
    // Fits the sun's shadow camera to the current camera out to the distance (nothing while the options
    // freeze it, or without a camera or a sun).
    void FitShadowCamera(float distance);
    // The shadow map's side, and the height the shadow distance is measured from (the terrain's land level;
    // the largest float, no shadows, without a terrain).
    static constexpr uint32_t SHADOW_MAP_SIZE = 1024;
    static float GetShadowReferenceHeight();
    const qmMatrix& GetShadowTextureMatrix() const { return m_ShadowTextureMatrix; }
    // How many casting graphics the last shadow pass drew itself (0 when the game shader set drew them).
    uint32_t GetShadowCasterCount() const { return m_ShadowCasters; }
    qgCamera* GetLightCamera() const { return m_LightCamera; }
    // The last fit (null before the first): its corners and centre, which the debug display marks.
    const secShadowFitter* GetLastShadowFit() const { return m_LastFit; }
    // The trapezoid matrix of the last shadow pass (the identity when it could not be built, as then told).
    const qmMatrix& GetTrapezoidMatrix() const { return m_TrapezoidMatrix; }
    bool IsTrapezoidBuilt() const { return m_TrapezoidBuilt; }
    // The debug display of the shadow fit: markers, the light's and the view's volumes.
    void DrawShadowDebug();

    // The pass listener's two operations; OnPassBegin answers its kind.
    uint32_t OnPassBegin(qgRenderContext& context, uint32_t passKind);
    void OnPassEnd(qgRenderContext& context, uint32_t passKind);
    // The graphics options changed: for every entry of their per-entry values that is 0, the building levels
    // of the graph are refreshed (RefreshLevels on every building). The graphics options module calls it.
    void OnOptionsChanged(const int32_t* values, uint32_t count) override;
    // How many buildings the last OnOptionsChanged refreshed (counting each refresh).
    uint32_t GetLastRefreshCount() const { return m_LastRefreshCount; }
    // A world event: 0x20001 rebuilds the quad tree, any other code changes nothing.
    void OnEvent(int32_t code, int32_t argument1, int32_t argument2);

    // Deletes the quad tree and builds a new one (PrepareQuadTree); the objects that hung in the old tree are
    // inserted into the new one, and those it refuses hang under the graph's root.
    void RebuildQuadTree();
    // Hangs the new quad root under the graph's root and builds it over the terrain's map widened by 3200.
    void PrepareQuadTree();
    bool InsertInQuadTree(sgNode* node);
    // floor(log2(patches) + 0.01), the depth of the tree over a map of that many patches per side.
    static int32_t ComputeQuadDepth(uint32_t patchesPerSide);

    // The quad-tree leaves in view after the last main pass (the visible sectors), in the tree's order. When the
    // set differs from the one before, and at the first main pass after the tree was built, the street scenes
    // are told (secSimulationHooks::m_OnVisibleSectorsChanged); a frame that shows the same sectors tells
    // nothing. The main pass calls it after its draw.
    void UpdateVisibleSectors();
    const qkVector<const secGraphQuadTree*>& GetVisibleSectors() const { return m_VisibleSectors; }
    // The scene's counts: the drawables the last main pass's cull listed, and the objects hung in the quad
    // tree (0 without one).
    uint32_t GetVisibleCount() const { return m_VisibleCount; }
    uint32_t GetObjectCount() const;

    // Builds the scene file under the graph's root; " " (without regard to case) stands for DEFAULT_SCENE.
    bool LoadScene(const qkString& name);
    // Asks for the scene to be loaded at the next Process.
    void RequestSceneLoad(const qkString& name);
    void DeleteSunLight();
    void SetLodCamera(int32_t mode, qgCamera* camera);
    static void SetCullSwitch(bool on) { s_CullSwitch = on; }
    // The two byte switches the ground's cloud shadows read: the pass runs while the first is clear and the
    // second set, as they start.
    void SetGroundShadowSwitch(uint32_t index, bool on)
    {
        if (index < 2)
            m_GroundShadowSwitches[index] = on ? 1 : 0;
    }
    bool GetGroundShadowSwitch(uint32_t index) const { return index < 2 && m_GroundShadowSwitches[index] != 0; }
    // Sets the visible flag of the node and of every node of its subtree that is a graphic.
    static void SetVisibleRecursive(sgNode* node, bool visible);

    sgGraphEngine* GetGraphEngine() const { return m_Engine; }
    sgActionCtrl* GetActionController() const { return m_Actions; }
    sgNode* GetGraph() const { return m_Graph; }
    secGraphQuadTree* GetQuadRoot() const { return m_QuadRoot; }
    sgLight* GetSunLight() const { return m_SunLight; }
    qgRenderContext& GetRenderContext() { return *m_RenderContext; }
    const sgPassList& GetPassList() const { return m_PassList; }
    const secLodCamera& GetLodCamera() const { return m_LodCamera; }
    qmFrustum& GetReflectionVolume() { return m_ReflectionVolume; }
    secActionReflectionCulling* GetReflectionCulling() const { return m_ReflectionCulling; }
    sgPriorityList& GetOtherViewList() { return *m_OtherViewList; }
    const qkString& GetSceneName() const { return m_SceneName; }
    // Set when the world prepares a situation load; cleared by the next Process.
    void SetLoading(bool loading) { m_Loading = loading; }
    bool IsLoading() const { return m_Loading; }
    bool IsSceneLoadPending() const { return m_SceneLoadPending; }

    // The debug toggle "Hide Mobilier", and the cull switch (the main pass culls no faces while it is set).
    static bool s_HideMobilier;
    static bool s_CullSwitch;

private:
    class PassListener;
    // Takes the module's listener off the engine's render passes.
    void DetachPassListener();
    // The two counted references to the attributes of kinds 3 and 2, kept beside the context's table.
    struct KeptAttributes;

    void AttachAttributes();

    KeptAttributes* m_KeptAttributes = nullptr;
    // Owned; made by the constructor, so that the context is there for the module's whole life.
    qgRenderContext* m_RenderContext = nullptr;
    sgActionCtrl* m_Actions = nullptr;
    sgGraphEngine* m_Engine = nullptr;
    sgNode* m_Graph = nullptr;
    secGraphQuadTree* m_QuadRoot = nullptr;
    sgPassList m_PassList;
    PassListener* m_PassListener = nullptr;
    sgLight* m_SunLight = nullptr;
    qkString m_SceneName;
    bool m_SceneLoadPending = false;
    bool m_Loading = false;
    qmFrustum m_ReflectionVolume;
    secActionReflectionCulling* m_ReflectionCulling = nullptr;
    // Owned: the list of the views drawn from another eye than the main one (the sun's shadow pass, the
    // water's reflection), which each fills, draws and empties.
    sgPriorityList* m_OtherViewList = nullptr;
    // The cutscene overlay: bars, fades and subtitles, advanced every Process.
    secCutsceneFX* m_CutsceneFX = nullptr;
    secLodCamera m_LodCamera;
    // Owned: the sun's shadow camera, the last fit, and the shadow texture matrix of the last shadow pass.
    qgCamera* m_LightCamera = nullptr;
    secShadowFitter* m_LastFit = nullptr;
    qmMatrix m_ShadowTextureMatrix;
    // The sun's trapezoidal projection, computed once a frame in the shadow pass, and its matrix.
    lgtTSMProjection m_Trapezoid;
    qmMatrix m_TrapezoidMatrix;
    bool m_TrapezoidBuilt = false;
    uint32_t m_ShadowCasters = 0;
    uint32_t m_LastRefreshCount = 0;
    uint32_t m_VisibleCount = 0;
    uint8_t m_GroundShadowSwitches[2] = {0, 1};
    // The nodes inserted into the quad tree so far, and the room made for them in the frame's lists.
    uint32_t m_InsertedNodes = 0;
    uint32_t m_ReservedNodes = 0;
    // The visible sectors of the last main pass, and the scratch list of the pass being compared; set when
    // the tree was built again and the kept leaves are gone.
    qkVector<const secGraphQuadTree*> m_VisibleSectors;
    qkVector<const secGraphQuadTree*> m_SectorScratch;
    bool m_SectorsStale = true;
};
