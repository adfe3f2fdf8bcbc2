// tcTerrainController: the world controller that owns the map's terrain, its modules and the ground queries.
#pragma once

#include "P3f.h"
#include "tcHeightField.h"
#include "tcMapDimensions.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <vector>

class GameFrontiersModule;
class TerrainBorderModule;
class qkINI;
class qmRay;
class tcBrushModule;
class tcTerrainModule;
class tcTerrainShaderModule;
class tcWaterModule;

// The one terrain of the world: the map's dimensions, the module that holds the height field and the modules
// that draw, edit and bound the ground and the water. Everything that stands on the ground asks it for heights,
// normals, picks and the size of the map; brushes and the entity manager tell it which samples changed. Its
// constructor publishes it program-wide (Get).
class tcTerrainController : public wdControllerBase
{
public:
    tcTerrainController();
    ~tcTerrainController() override;

    // The program's terrain controller, or null.
    static tcTerrainController* Get();
    // The maker the world calls; Register puts it into the world's table.
    static wdControllerBase* Create();
    static void Register();

    bool Ignite(const char* name) override;
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    // The first terrain reflection pass; the second draws only while the shader module reflects.
    void RenderReflection() override;
    void RenderReflectionSecond();
    // The shader module's late pass, called by the world's main render after the other controllers.
    void RenderLate() override;
    // The border's skirt, drawn by the world after the other controllers' scenery.
    void RenderBorder();
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    bool m_bSaveSituation(qkFileZipDir& archive) override;
    bool m_bLinkSituation() override;

    // Makes the six modules in their order and starts each.
    void Init();
    // Takes cells x, cells y, cell size and patch size from the record, then resets.
    void SetMapDimensions(const tcMapDimensions& dimensions);
    // A square map of the size at the program-wide cell size, reset through the world.
    void ResetTerrain(uint32_t size);
    // The confirmation of a reset command: on Yes, ResetTerrain; nothing in a network session. True when
    // the map was reset.
    bool ConfirmResetTerrain(uint32_t size);

    // Queries; none fails, positions outside the map are clamped to its edge. The height queries are inline:
    // every object on the ground asks them every frame.
    void GetHeight(float x, float y, float& out) const
    {
        if (m_HeightField != nullptr)
            m_HeightField->GetHeight(x, y, out);
        else
            out = 0.0f;
    }
    float GetHeight(float x, float y) const
    {
        float height = 0.0f;
        GetHeight(x, y, height);
        return height;
    }
    void SnapToGround(P3f& point) const { GetHeight(point.x, point.y, point.z); }
    void GetHeightAndNormal(P3f& point, P3f& normal) const;
    float GetWorldSizeX() const;
    float GetWorldSizeY() const;
    float GetBaseHeight() const;
    // The water module's raw level times the height scale.
    float GetWaterHeight() const;
    // The ground under a screen point, through the current camera's ray.
    bool PickScreenPoint(int32_t x, int32_t y, P3f& out) const;
    bool RayCastTerrainAndWater(const qmRay& ray, P3f& out, bool& hitWater) const;
    // Two flat triangles (three points each, z = 0) per grid cell of the world rectangle.
    void GetCellTriangles(float x0, float y0, float x1, float y1, std::vector<P3f>& triangles) const;
    bool IsHeightDisplayOn() const;
    void SetHeightDisplay(bool on);
    // The editing mode: on while the game's terrain editor is open. Only then do the interface's three texture-set
    // commands act.
    bool IsEditingMode() const { return m_EditingMode; }
    void SetEditingMode(bool on) { m_EditingMode = on; }
    // While in the editing mode, terrain set 0, 1 or 2 becomes the one in use and the ground is rebuilt with it
    // (the shader module's SetTerrainSet). False, and nothing changes, outside the mode, for another set or
    // before Init.
    bool SelectTextureSet(int32_t set);

    // The ground of the sample rectangle (indices, corners inclusive) changed.
    void OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool retype);
    void OnPaintChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void OnPaintChangedQuiet(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    const tcMapDimensions& GetDimensions() const { return m_Dimensions; }
    tcTerrainModule* GetTerrainModule() const { return m_TerrainModule; }
    tcWaterModule* GetWaterModule() const { return m_WaterModule; }
    TerrainBorderModule* GetBorderModule() const { return m_BorderModule; }
    tcTerrainShaderModule* GetShaderModule() const { return m_ShaderModule; }
    tcBrushModule* GetBrushModule() const { return m_BrushModule; }
    GameFrontiersModule* GetFrontiersModule() const { return m_FrontiersModule; }
    // The height field of the terrain module, or null before Init and after Shutdown.
    tcHeightField* GetHeightField() const { return m_HeightField; }
    bool IsTerrainRenderOn() const { return m_TerrainRender; }
    // The editor's "Dynamic Foam Update" switch: a height brush's stroke rebuilds the shore foam when it ends.
    bool IsFoamUpdateOn() const { return m_FoamUpdate; }
    void SetFoamUpdate(bool on) { m_FoamUpdate = on; }
    void SetTerrainRender(bool on) { m_TerrainRender = on; }
    bool IsFirstFrame() const { return m_FirstFrame; }
    const std::vector<int32_t>& GetProfilerChannels() const { return m_ProfilerChannels; }

    // The program-wide cell size of a reset map (the editor's terrain palette sets it) and the default height
    // scale of older situations.
    static float GetDefaultCellSize();
    static void SetDefaultCellSize(float size);
    static constexpr float DEFAULT_HEIGHT_SCALE = 1.0f;
    // Situations older than this data version take the default height scale.
    static constexpr uint32_t HEIGHT_SCALE_VERSION = 32;
    // The user settings that hold [GRAPHICS] TerrainRender (read at Init; none: on).
    static void SetUserSettings(qkINI* settings);

private:
    void FillHooks();
    void ClearHooks();
    void AddDebugCommands();

    tcMapDimensions m_Dimensions;
    uint32_t m_Modified = 0;
    uint32_t m_Reserved[2] = {0, 0};
    bool m_TerrainRender = true;
    bool m_FoamUpdate = false;
    bool m_EditingMode = false;
    bool m_FirstFrame = true;
    tcTerrainModule* m_TerrainModule = nullptr;
    // The terrain module's height field, kept for the queries.
    tcHeightField* m_HeightField = nullptr;
    tcWaterModule* m_WaterModule = nullptr;
    TerrainBorderModule* m_BorderModule = nullptr;
    tcTerrainShaderModule* m_ShaderModule = nullptr;
    tcBrushModule* m_BrushModule = nullptr;
    GameFrontiersModule* m_FrontiersModule = nullptr;
    std::vector<int32_t> m_ProfilerChannels;
};
