// tcTerrainShaderModule: the terrain's drawing module: terrain sets, patches, splatting and the map layer.
#pragma once

#include "P3f.h"
#include "qgTextureCtrl.h"
#include "qgVBDeclaration.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <vector>

class qkINI;
class shdFXInfluence;
class shdFXTerrain;
class shdFXTerritory;
class shdFXShadowVH;
class tcTerrainController;
class tcTerrainPatch;
class tcTerrainShaderBase;
struct tcCloudShadowInputs;
struct tcTerrainWeights;
struct tcTerritoryMap;
struct tcMinimapEntity;

// Shades the ground. It reads the terrain set in use into its list of layers (the textured DEFAULT and ROCK
// layers, then the cloud-shadow and territory layers), keeps the grid of 64-sample patches with their layer
// strips up to date as the ground changes, draws one splatting pass a layer over the visible patches and then
// the simulation's map image over them, and saves the set number and every patch's layer weights.
class tcTerrainShaderModule : public wdModuleBase
{
public:
    static constexpr uint32_t PATCH_SIZE = 64;
    static constexpr uint32_t VERSION = 5;
    static constexpr uint32_t LAYER_BLOCK_VERSION = 3;
    static constexpr int32_t GROUP_CLOUD_SHADOW = 2;
    static constexpr int32_t GROUP_TERRITORY = 3;
    enum RenderMode : uint32_t
    {
        RENDER_NORMAL = 0,
        RENDER_IGNITING = 1,
        RENDER_LOADING = 2,
    };

    explicit tcTerrainShaderModule(tcTerrainController* controller);
    ~tcTerrainShaderModule() override;
    const char* GetName() override { return "tcTerrainShaderModule"; }
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override { RebuildPatches(nullptr); }
    void PrepareRender() override;
    void Render() override;
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO&) override { return true; }
    bool m_bPostLinkSituation() override;
    // The extra slot: clears the pending-refresh flag.
    void ClearPendingRefresh() { m_PendingRefresh = false; }

    // The controller's PostIgnite: every patch takes its layers again.
    void PostIgnite() { ReloadAllLayers(); }
    void ReloadAllLayers();
    void InitResetTerrain(float& cellSize, float& heightScale, uint32_t& patchesX, uint32_t& patchesY);
    void SetTerrainSet(int32_t set);
    int32_t GetTerrainSet() const { return m_SetNumber; }
    // The full rebuild of the layers and patches (from a stream when given) for the controller's size.
    void RebuildPatches(qkStreamIO* stream);
    void RequestPatchRefresh() { m_PendingRefresh = true; }
    void RefreshPendingPatches();
    // The patches that overlap the sample rectangle (storage rows, inclusive) rebuild their vertices and layers,
    // or only their layers.
    void RefreshPatchesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RefreshLayersInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RefreshLayersInRectQuiet(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The patch's visibility in the last visibility step (the row counted from world y = 0); true outside.
    bool IsPatchVisibleAt(int32_t column, int32_t row) const;

    // The terrain set's layers.
    bool LoadTerrainSet(bool readContents);
    // Loads the set from an INI already read (the file name is only reported).
    void LoadTerrainSetFrom(qkINI& ini, bool readContents);
    void AddRockMappings();
    const float* GetMappingAngle(uint32_t index) const { return m_MappingAngles[index < 2 ? index : 0]; }
    uint32_t CountLayersInGroup(int32_t group) const;
    uint32_t CountTexturedLayersInGroup(int32_t group) const;
    tcTerrainShaderBase* FindLayer(int32_t group, int32_t index) const;
    tcTerrainShaderBase* FindLayerWithMapping(int32_t group, int32_t index, int32_t mapping) const;
    // The texture index (layer x 2 + texture 0 or 1) of the group's layer with the same textures as the given
    // index's layer and the mapping (0 Z, 1 X, 2 X1, 3 X2, 4 Y, 5 Y1, 6 Y2); false when no layer has it.
    bool FindTextureVariant(int32_t group, int32_t texture, int32_t mapping, int32_t& variant) const;
    void CollectLayersOfGroup(int32_t group, std::vector<tcTerrainShaderBase*>& out) const;
    // Appends a layer (the module owns it); the special layers stay at the end.
    void AddLayer(tcTerrainShaderBase* layer);
    uint32_t GetLayerCount() const { return uint32_t(m_Layers.size()); }
    uint32_t GetTexturedLayerCount() const { return m_Layers.size() >= 2 ? uint32_t(m_Layers.size()) - 2 : 0; }
    tcTerrainShaderBase* GetLayer(uint32_t i) const { return i < m_Layers.size() ? m_Layers[i] : nullptr; }
    const std::vector<uint32_t>& GetDrawOrder() const { return m_DrawOrder; }
    uint32_t GetResourceColour() const { return m_ResourceColour; }

    // The smooth normal and the x tangent at a sample (y counted from the top of the map).
    static P3f ComputeVertexNormal(const uint16_t* raw, uint32_t cellsX, uint32_t cellsY, float cellSize,
                                   float heightScale, int32_t x, int32_t y);
    static P3f ComputeSlopeTangent(const uint16_t* raw, uint32_t cellsX, uint32_t cellsY, float cellSize,
                                   float heightScale, int32_t x, int32_t y);
    const uint8_t* GetFalloff() const { return m_Falloff; }

    // The map layer: the image copied into the terrain's own map-layer texture ("influenceMap", made again at
    // another size), and the map display turned on; nothing without an image or a started engine.
    void SetMapLayerTexture(qgTextureDx* image);
    void SetMapDisplay(bool on) { m_MapDisplay = on; }
    bool IsMapDisplayOn() const { return m_MapDisplay; }
    void SetOverlayTexture(const qgTextureCtrl::Texture& texture) { m_OverlayTexture = texture; }
    const qgTextureCtrl::Texture& GetMapLayerTexture() const { return m_MapLayerTexture; }
    void RenderMapLayer();
    // The closing draw steps after the terrain module's Render: the map layer, then the territory.
    void RenderClosingSteps()
    {
        RenderMapLayer();
        RenderTerritory();
    }
    // The territory shading: the patches that overlap the sample rectangle (storage rows, inclusive) rebuild
    // their alphas from the simulation's cells, or all of them; the pass draws them.
    void RebuildTerritoryInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RebuildTerritory();
    void RenderTerritory();
    // "_Territory reload shader": the territory effect made and loaded again.
    void ReloadTerritoryEffect();
    shdFXTerritory* GetTerritoryEffect() const { return m_TerritoryEffect; }

    // The minimap's two textures: the terrain (at most 256 x 256, refilled after a terrain change) and the
    // entity layer (a texel a map cell, repainted inside its dirty rectangles).
    static constexpr uint32_t MINIMAP_COLOURS = 22;
    static constexpr uint32_t MAX_DIRTY_RECTS = 256;
    struct DirtyRect
    {
        int32_t m_X0, m_Y0, m_X1, m_Y1;
    };
    // The 22 colours from the INI given, or the settings file when none; each colour that is not one to four
    // numbers is reported and read as white.
    void ReadMinimapColors(qkINI* ini = nullptr);
    // "_Terrain reload minimap color": MinimapColors.ini when the virtual file table has it, else the settings.
    void ReloadMinimapColors();
    bool UpdateMinimapTexture();
    bool UpdateMinimapEntityLayer();
    void AddDirtyFootprint(const tcMinimapEntity& entity);
    void MarkMinimapAllDirty();
    uint32_t GetEntityMinimapColor(const tcMinimapEntity& entity) const;
    const std::vector<uint32_t>& GetMinimapColors() const { return m_MinimapColors; }
    const std::vector<DirtyRect>& GetDirtyRects() const { return m_DirtyRects; }
    const qgTextureCtrl::Texture& GetMinimapTexture() const { return m_MinimapTexture; }
    const qgTextureCtrl::Texture& GetEntityLayerTexture() const { return m_EntityLayerTexture; }
    void SetChanged() { m_Changed = true; }
    const tcTerritoryMap& GetTerritoryMap() const { return *m_TerritoryMap; }
    // The late pass: the cloud and sun shadows over the visible ground.
    void RenderLate() { RenderCloudShadows(); }
    void RenderCloudShadows();
    // "_Terrain reload shadow shader": the cloud-shadow effect made and loaded again, whatever the device.
    void ReloadShadowEffect();
    // The cloud-shadow effect follows the shadow-map rendering path the inputs give: made (again) when a path is
    // first known or changes, dropped when the path goes (2) or the device has no pixel shaders 1.1. The path is
    // often chosen after the terrain starts, so the late pass asks at every frame.
    void FollowShadowPath(const tcCloudShadowInputs& inputs);
    // The path the cloud-shadow effect was made for (2: none made).
    int32_t GetShadowEffectPath() const { return m_ShadowEffectPath; }
    shdFXShadowVH* GetShadowEffect() const { return m_ShadowEffect; }
    void RenderReflection() override {}
    void RenderReflectionSecond() {}
    bool IsHeightDisplayOn() const { return m_HeightDisplay; }
    void SetHeightDisplay(bool on) { m_HeightDisplay = on; }
    bool IsReflecting() const { return m_Reflecting; }
    void SetReflecting(bool on) { m_Reflecting = on; }
    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }

    // The patch grid and its state.
    uint32_t GetPatchesX() const { return m_CellsX / PATCH_SIZE; }
    uint32_t GetPatchesY() const { return m_CellsY / PATCH_SIZE; }
    const std::vector<tcTerrainPatch*>& GetPatches() const { return m_Patches; }
    uint32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(uint32_t mode) { m_RenderMode = mode; }
    bool IsRefreshPending() const { return m_PendingRefresh; }
    bool IsAnyVisible() const { return m_AnyVisible; }
    bool IsAnyVisibleUnderWater() const { return m_AnyVisibleUnderWater; }
    float GetNearestDistance() const { return m_NearestDistance; }
    uint32_t GetCellsX() const { return m_CellsX; }
    uint32_t GetCellsY() const { return m_CellsY; }
    float GetProgress() const { return m_Progress; }
    // The factor of the height scale the terrain is drawn with (the editor's test of a z scale).
    float GetZScale() const { return m_ZScale; }
    void SetZScale(float scale);
    void SetProgressCallback(void (*callback)(float percent)) { m_ProgressCallback = callback; }
    tcTerrainController* GetTerrain() const { return m_Terrain; }
    qgVBDeclaration& GetPatchDeclaration() { return m_Declarations[0]; }
    qgVBDeclaration& GetColourDeclaration() { return m_Declarations[1]; }
    qgVBDeclaration& GetTwoStreamDeclaration() { return m_Declarations[2]; }
    qgVBDeclaration& GetOneStreamDeclaration() { return m_Declarations[3]; }
    // The scratch weight maps the patches share.
    uint8_t* GetScratchMap(uint32_t i) { return m_Scratch[i & 1].data(); }
    shdFXTerrain* GetTerrainEffect() const { return m_TerrainEffect; }
    shdFXInfluence* GetInfluenceEffect() const { return m_InfluenceEffect; }
    // How many full rebuilds and rectangle refreshes ran.
    uint32_t GetRebuildCount() const { return m_Rebuilds; }
    uint32_t GetRefreshCount() const { return m_Refreshes; }
    bool m_WireFrame = false;
    bool m_CyclingOn = false;
    bool m_DebugOutlines = false;
    bool m_DebugPatchBoxes = false;
    bool m_InfluenceToggle = false;
    uint32_t m_CycleIndex = 0;

    // The saved layer block. Reading checks every count against the bytes left and every weight map against
    // its patch's size; a block that does not fit, or was saved with other layers, is dropped whole (matches
    // false) and the patches start from their defaults.
    bool SerializePatchLayers(qkStreamIO& stream, bool& matches);
    void LoadEffects();

private:
    void BuildFalloff();
    void BuildDeclarations();
    void CreatePatches();
    void DeletePatches();
    void DeleteLayers();
    void RefreshInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool geometry);
    void RegisterDebugItems();
    void FillMinimapTexture();
    void RepaintEntityLayer();

    tcTerrainController* m_Terrain;
    uint32_t m_RenderMode = RENDER_NORMAL;
    uint32_t m_CellsX = 0;
    uint32_t m_CellsY = 0;
    int32_t m_SetNumber = 0;
    std::vector<tcTerrainShaderBase*> m_Layers;
    std::vector<uint32_t> m_DrawOrder;
    uint8_t m_Falloff[25] = {};
    float m_MappingAngles[2][2] = {{0.0f, 1.0f}, {0.70710677f, 0.70710677f}};
    qgVBDeclaration m_Declarations[4];
    std::vector<tcTerrainPatch*> m_Patches;
    std::vector<uint8_t> m_Scratch[2];
    float m_Progress = 0.0f;
    float m_ZScale = 1.0f;
    void (*m_ProgressCallback)(float percent) = nullptr;
    shdFXTerrain* m_TerrainEffect = nullptr;
    shdFXInfluence* m_InfluenceEffect = nullptr;
    shdFXTerritory* m_TerritoryEffect = nullptr;
    shdFXShadowVH* m_ShadowEffect = nullptr;
    int32_t m_ShadowEffectPath = 2;
    std::vector<uint32_t> m_MinimapColors;
    qgTextureCtrl::Texture m_MinimapTexture;
    qgTextureCtrl::Texture m_EntityLayerTexture;
    std::vector<DirtyRect> m_DirtyRects;
    // The last snapshot of the territory cells; the patches' entries point into it.
    tcTerritoryMap* m_TerritoryMap = nullptr;
    bool m_AnyVisible = false;
    bool m_AnyVisibleUnderWater = false;
    float m_NearestDistance = 3.4028235e38f;
    float m_CycleTime = 0.0f;
    bool m_PendingRefresh = false;
    bool m_Changed = false;
    uint32_t m_ResourceColour = 0xFF000000u;
    qgTextureCtrl::Texture m_MapLayerTexture;
    qgTextureCtrl::Texture m_OverlayTexture;
    bool m_MapDisplay = false;
    bool m_HeightDisplay = false;
    bool m_Reflecting = false;
    uint32_t m_Rebuilds = 0;
    uint32_t m_Refreshes = 0;
    // The weights of a matching saved block, per patch (coverage and variant of each slot), until the patches
    // take them.
    std::vector<std::vector<tcTerrainWeights>> m_LoadedWeights;
};
