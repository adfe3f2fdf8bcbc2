// tcBrushModule: the terrain's editing brushes.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The height, soil, forest, tool, texture and passage brushes; they come with the terrain's editing. It
// already keeps the polygon mode that a situation load switches off.
class tcBrushModule : public wdModuleBase
{
public:
    explicit tcBrushModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    const char* GetName() override { return "tcBrushModule"; }

    void SetPolygonMode(bool on) { m_PolygonMode = on; }
    bool IsPolygonMode() const { return m_PolygonMode; }
    // The terrain set the shader module drew with at its last rebuild (the texture brush paints its layers).
    void SetTerrainSet(int32_t set) { m_TerrainSet = set; }
    int32_t GetTerrainSet() const { return m_TerrainSet; }

private:
    bool m_PolygonMode = false;
    int32_t m_TerrainSet = 0;
};
