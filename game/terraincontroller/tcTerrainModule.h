// tcTerrainModule: the terrain controller's first module, owner of the height field and the terrain info map.
#pragma once

#include "P3f.h"
#include "wdModuleBase.h"

#include <cstdint>

class qmRay;
class tcHeightField;
class tcTerrainController;
class tcTerrainInfoMap;
class tcTerrainShaderModule;

// Holds the map's height field and info map: resets them to the controller's size, saves them in its block,
// updates the steepness groups after ground changes and marches rays over the heights.
class tcTerrainModule : public wdModuleBase
{
public:
    explicit tcTerrainModule(tcTerrainController* controller);
    ~tcTerrainModule() override;

    // Makes the height field and the info map at the controller's size.
    bool Ignite(const char* name) override;
    // Nothing is left to do once the other modules exist.
    void PostIgnite() {}
    bool Shutdown() override;
    void Reset() override;
    // The height field's block, then the info map's; a block unlike the controller's map fails.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "tcTerrainModule"; }

    // The steepness groups of the rectangle (sample indices, corners inclusive) from the normals; samples below
    // the raw water level are flat. With retype, steep samples painted with a mapped ROCK layer take the same
    // layer unmapped, when the shader module has one.
    void UpdateSteepness(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool retype, uint16_t waterLevel,
                         tcTerrainShaderModule* shader);

    // The first point above the ground along the ray, marched in cell steps and refined in unit steps; false
    // when the ray leaves the map, with the point on its edge. The direction is scratch and changes.
    bool RayMarch(qmRay& ray, P3f& out) const;
    // As RayMarch against the higher of the ground and the water level; hitWater tells which was met.
    bool RayCast(qmRay& ray, P3f& out, bool& hitWater, float waterLevel) const;

    tcHeightField* GetHeightField() const { return m_HeightField; }
    tcTerrainInfoMap* GetInfoMap() const { return m_InfoMap; }

private:
    bool March(qmRay& ray, P3f& out, bool* hitWater, float waterLevel) const;

    tcTerrainController* m_Terrain;
    tcHeightField* m_HeightField = nullptr;
    tcTerrainInfoMap* m_InfoMap = nullptr;
};
