// simMapManagerModule: the simulation map manager: the layers of the city over the terrain (slot 0 of the simulation
// controller).
#pragma once

#include "qkSharedRef.h"
#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class qkINI;
class qgTextureDx;
class simLayerSmoother;
class simMapRenderCtrl;
class simRawSimulationMap;
class srdMeshSegment;

// The district of the formulas' query point: its road type, its influent culture and that culture's force.
struct simQueryDistrict
{
    int32_t m_RoadType = -1;
    int32_t m_InfluentCulture = -1;
    float m_InfluentForce = 0.0f;
};

// Owns the simulation's layers: one map per section of RUDSimMap.ini, kept by name and, when the section gives an
// identifier 0 to 22, by layer identifier. Every formula reads layer values through it at the query point, the
// layer computation fills the maps, and one map at a time is shown (a temporary map, while a building is placed
// or selected, stands in front of the current one). The one instance is published through a global pointer.
class simMapManagerModule : public wdModuleBase
{
public:
    static constexpr const char* FILE = "RUDSimMap.ini";
    static constexpr int32_t LAYER_SLOTS = 23;
    // The block's version word.
    static constexpr uint32_t BLOCK_VERSION = 2;

    explicit simMapManagerModule(wdControllerBase* controller);
    ~simMapManagerModule() override;

    // The published instance, or null.
    static simMapManagerModule* Get();

    // The layer commands of the debug menu (category "Sim Layer"), in the order they are registered: a label and
    // the identifier of the map each shows.
    static uint32_t GetLayerCommandCount();
    static const char* GetLayerCommandName(uint32_t index);
    static int32_t GetLayerCommandId(uint32_t index);
    // What a layer command does: shows the map of the identifier and tints every entity of the city by it.
    static void RunLayerCommand(int32_t id);

    const char* GetName() override { return "simMapManagerModule"; }
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Process() override { RefreshDisplay(); }
    bool Serialize(qkStreamIO& stream) override;

    // Reads the maps of an INI file (found by the virtual file table for Ignite); false, with a report, when the
    // file is missing or lacks a layer that the simulation reads. The maps read stay either way.
    bool LoadMaps(const qkString& path);
    bool LoadMaps(qkINI& ini, const char* fileName);
    void DeleteMaps();
    // Whether the last load found every layer the simulation reads (0 to 16), and whether a load failed (the
    // file missing or a layer lacking): the city runs no step then.
    bool AreLayersComplete() const { return m_LayersComplete; }
    bool HasLoadFailed() const { return m_LoadFailed; }
    static bool IsRequiredLayer(int32_t layer) { return layer >= 0 && layer <= 16; }

    // The layer's value at a world position; 0 for a missing layer and outside the map.
    float GetValue(int32_t layer, float x, float y) const;
    float GetValueAtQueryCell(int32_t layer) const { return GetValue(layer, m_QueryX, m_QueryY); }
    simRawSimulationMap* GetLayer(int32_t layer) const;
    // The layers' cells a load read (by slot; an empty list leaves the slot alone), put back by
    // RestoreLoadedCells over the layers the load computes again, where the sizes agree.
    void KeepLoadedCells(std::vector<qkVector<int16_t>> cells) { m_LoadedCells = std::move(cells); }
    void RestoreLoadedCells();
    simRawSimulationMap* FindMapById(int32_t id) const;
    simRawSimulationMap* FindMapByName(const qkString& name) const;
    uint32_t GetMapCount() const { return uint32_t(m_Maps.size()); }

    // The display.
    void ShowMap(const qkString& name);
    void ShowMapById(int32_t id);
    void ShowTemporaryMapById(int32_t id);
    void HideTemporaryMap();
    void HideMap();
    // Hides the display when the map of identifier 1 is the one shown or the one a temporary map stands in
    // front of; any other display stays (the game-mode panels' buttons).
    void HideMapOne();
    // Fills a layer from the terrain's grid of cells: its range from the water level to the largest value,
    // and the value of every cell whose ground lies above the water level, at the cell's world position (cell
    // index x cell size). Layer 21 takes the heights, 22 the slopes (the editor's "See Heights" and "See
    // Slopes"). False without the layer or a grid.
    bool FillFromTerrain(int32_t layer, uint32_t cellsX, uint32_t cellsY, float cellSize, float waterLevel,
                         const std::function<float(uint32_t, uint32_t)>& ground,
                         const std::function<float(uint32_t, uint32_t)>& value);
    bool IsMapShown(int32_t mode) const { return m_DisplayOn && m_DisplayMode == mode; }
    simRawSimulationMap* GetShownMap() const { return m_TemporaryMap != nullptr ? m_TemporaryMap : m_CurrentMap; }
    bool IsDisplayOn() const { return m_DisplayOn; }
    // Whether the terrain shows the display surface (the shown map's RenderByMap).
    bool IsTerrainMapDisplayOn() const { return m_TerrainDisplay; }
    void RefreshDisplay();
    // The overlay marks: the service kinds 0 to 16 marked for display (the layer a selection or a placement
    // is about). Display state only: the marks are never saved and no computation reads them.
    void MarkServiceKind(int32_t kind)
    {
        if (kind >= 0 && kind <= 16)
            m_ServiceMarks |= 1u << uint32_t(kind);
    }
    void ClearServiceMarks() { m_ServiceMarks = 0; }
    bool IsServiceKindMarked(int32_t kind) const
    {
        return kind >= 0 && kind <= 16 && (m_ServiceMarks & (1u << uint32_t(kind))) != 0;
    }
    // The display surface: one A8R8G8B8 pixel per cell of the shown map.
    const qkVector<uint32_t>& GetSurface() const { return m_Surface; }
    uint32_t GetSurfaceWidth() const { return m_SurfaceWidth; }
    uint32_t GetSurfaceHeight() const { return m_SurfaceHeight; }

    // The query point at which the formulas read the layers (world units), and the subject's road segment.
    void SetQueryPoint(float x, float y)
    {
        m_QueryX = x;
        m_QueryY = y;
    }
    float GetQueryX() const { return m_QueryX; }
    float GetQueryY() const { return m_QueryY; }
    void SetSubjectRoadSegment(srdMeshSegment* segment) { m_SubjectSegment = segment; }
    srdMeshSegment* GetSubjectRoadSegment() const { return m_SubjectSegment; }
    void ForgetRoadSegment(const srdMeshSegment* segment);
    // The query district, read from the subject's road segment as it is now: its road type, the culture that
    // dominates it (-1 none) and that culture's force (0 without one). Without a segment: road type -1, no culture.
    simQueryDistrict GetQueryDistrict() const;
    // The attractiveness of a place (x, y) for a culture (0 to 5) and an activity parameter (0 to 4): the road
    // values at a door there, on the subject's road segment (the nearest segment without one); 0 outside the
    // ranges.
    float GetAttractiveness(float x, float y, int32_t culture, int32_t parameter) const;

    // The terrain base arrays of layers 0, 4 and 5 (any other identifier gets the Land one).
    qkVector<int16_t>& GetBaseArray(int32_t layer);

    // The water level the terrain layers are measured from (the terrain's, once it tells it).
    float GetWaterLevel() const { return m_WaterLevel; }
    void SetWaterLevel(float level) { m_WaterLevel = level; }

    int32_t GetColorMinForMap() const { return m_ColorMinForMap; }
    int32_t GetColorMinForRoad() const { return m_ColorMinForRoad; }
    bool m_UseHardwareForMaps = false;

    // The world extent (world units) that the maps are sized to: the terrain's, else 256 cells of 100.
    static void GetTerrainExtent(float& x, float& y);
    // The offset and smoothing that end a layer's computation, with their scratch grid.
    simLayerSmoother& GetSmoother() { return *m_Smoother; }
    // The render control (null before Ignite and after Shutdown).
    simMapRenderCtrl* GetRenderCtrl() const { return m_RenderCtrl.get(); }
    // The overlay texture of the shown map (rebuilt by RefreshDisplay when a device is there) and the alpha
    // texture of the Land map.
    const boost::shared_ptr<qgTextureDx>& GetLayerTexture() const { return m_LayerTexture.Get(); }
    const boost::shared_ptr<qgTextureDx>& GetAlphaTexture() const { return m_AlphaTexture.Get(); }
    // Sizes every map to the terrain again and clears it (a terrain change).
    void ResizeAllMaps();

private:
    void RefreshTextures(const simRawSimulationMap* shown);

    std::map<qkString, std::unique_ptr<simRawSimulationMap>> m_Maps;
    simRawSimulationMap* m_Layers[LAYER_SLOTS] = {};
    std::vector<qkVector<int16_t>> m_LoadedCells;
    simRawSimulationMap* m_CurrentMap = nullptr;
    simRawSimulationMap* m_TemporaryMap = nullptr;
    int32_t m_DisplayMode = 0;
    uint32_t m_ServiceMarks = 0;
    bool m_DisplayOn = false;
    bool m_TerrainDisplay = false;
    bool m_ExternalSurface = false;
    bool m_LayersComplete = false;
    bool m_LoadFailed = false;
    srdMeshSegment* m_SubjectSegment = nullptr;
    qkVector<int16_t> m_BaseArrays[3];
    qkVector<uint32_t> m_Surface;
    uint32_t m_SurfaceWidth = 0;
    uint32_t m_SurfaceHeight = 0;
    float m_QueryX = 0.0f;
    float m_QueryY = 0.0f;
    float m_WaterLevel = 0.0f;
    int32_t m_ColorMinForMap = 64;
    int32_t m_ColorMinForRoad = 64;
    std::unique_ptr<simMapRenderCtrl> m_RenderCtrl;
    std::unique_ptr<simLayerSmoother> m_Smoother;
    qkSharedSlot<qgTextureDx> m_LayerTexture;
    qkSharedSlot<qgTextureDx> m_AlphaTexture;
};

extern template class qkSharedSlot<qgTextureDx>;
