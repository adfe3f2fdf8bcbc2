// tcTerrainShaderModule: the terrain's drawing module: patches, splatting layers and the height and map display.
#pragma once

#include "qkVector.h"
#include "tcTerrainLayer.h"
#include "wdModuleBase.h"

#include <cstdint>

class tcTerrainController;

// Draws the ground in patches with its splatting layers. So far it keeps the layer list that the steepness
// update looks layers up in, the display switches and the changed flag; the patch grid and its passes come with
// the terrain's drawing.
class tcTerrainShaderModule : public wdModuleBase
{
public:
    explicit tcTerrainShaderModule(tcTerrainController* controller);
    const char* GetName() override { return "tcTerrainShaderModule"; }

    // The controller's PostIgnite: every patch takes its layers again.
    void PostIgnite() { ReloadAllLayers(); }
    void ReloadAllLayers() {}
    // The full rebuild of the maps and patches (from a stream when given) for the controller's size.
    void RebuildPatches(qkStreamIO* stream);
    // The patches that overlap the sample rectangle rebuild their vertices and layers, or only their layers.
    void RefreshPatchesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RefreshLayersInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RefreshLayersInRectQuiet(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The closing draw steps after the terrain module's Render, the late pass of the world's main render and
    // the second reflection draw.
    void RenderClosingSteps() {}
    void RenderLate() {}
    void RenderReflectionSecond() {}

    // The layer of a group with an index, and the layer of the group with the same two textures and another
    // mapping mode; null when there is none.
    const tcTerrainLayer* FindLayer(int32_t group, int32_t index) const;
    const tcTerrainLayer* FindLayerWithMapping(int32_t group, const tcTerrainLayer& like, int32_t mapping) const;
    void AddLayer(const tcTerrainLayer& layer) { m_Layers.push_back(layer); }

    bool IsHeightDisplayOn() const { return m_HeightDisplay; }
    void SetHeightDisplay(bool on) { m_HeightDisplay = on; }
    bool IsMapDisplayOn() const { return m_MapDisplay; }
    void SetMapDisplay(bool on) { m_MapDisplay = on; }
    bool IsReflecting() const { return m_Reflecting; }
    void SetReflecting(bool on) { m_Reflecting = on; }
    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }
    // How many full rebuilds and rectangle refreshes ran (the patches are not built yet).
    uint32_t GetRebuildCount() const { return m_Rebuilds; }
    uint32_t GetRefreshCount() const { return m_Refreshes; }

private:
    tcTerrainController* m_Terrain;
    qkVector<tcTerrainLayer> m_Layers;
    bool m_HeightDisplay = false;
    bool m_MapDisplay = false;
    bool m_Reflecting = false;
    bool m_Changed = false;
    uint32_t m_Rebuilds = 0;
    uint32_t m_Refreshes = 0;
};
