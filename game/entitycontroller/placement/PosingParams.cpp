// PosingParams: reading placement's settings from the section "POSING".
#include "PosingParams.h"

#include "qkINI.h"

namespace {

// Fills the placement settings from one section of the parameter file, in a single pass that can
// be repeated.
constexpr const char* SECTION = "POSING";

} // namespace

void PosingParams::PosingParamsInit(qkINI* ini)
{
    if (ini == nullptr)
        return;
    // The member is both fallback and target, so a repeated load falls back on the values already
    // held, not on the header's defaults.
    auto f = [ini](const char* key, float& value) { value = ini->GetFloat(SECTION, key, value); };
    f("Snap_Road_Point", m_SnapRoadPoint);
    f("Snap_Road_Segment", m_SnapRoadSegment);
    f("Road_Linear_Dist_For_Cost", m_RoadLinearDistForCost);
    f("BBox_Collision_Ext", m_BBoxCollisionExt);
    f("BBox_Collision_Road_Ext", m_BBoxCollisionRoadExt);
    f("BBox_Collision_Doodad_Ext", m_BBoxCollisionDoodadExt);
    f("Terrain_Type_BoxExt", m_TerrainTypeBoxExt);
    f("Terrain_Level_BoxExt", m_TerrainLevelBoxExt);
    f("Terrain_Level_Large_BoxExt", m_TerrainLevelLargeBoxExt);
    f("Snap_Building", m_SnapBuilding);
    m_NbSnapTestLocation = ini->GetInt(SECTION, "Nb_Snap_Test_Location", m_NbSnapTestLocation);
    f("Terrain_Level_Cost", m_TerrainLevelCost);
    qkString name;
    // Read into a local first, so the member changes only when the key was found.
    if (ini->GetValueIn(SECTION, "First_Road_Name", name))
        m_FirstRoadName = name;
    f("Max_Bridge_Delta", m_MaxBridgeDelta);
    f("Level_Smooth_Strength", m_LevelSmoothStrength);
    f("Level_Smooth_Strength_Bridge", m_LevelSmoothStrengthBridge);
    f("Level_Smooth_Strength_Ford", m_LevelSmoothStrengthFord);
    // The fallback is a literal in degrees because the member already holds radians: passing it
    // would convert it twice. 20 degrees become about 0.349.
    m_MinWallAngle = ini->GetFloat(SECTION, "Min_Wall_Angle", 20.0f) * 0.017453292f;
    f("Road_Width_Collision", m_RoadWidthCollision);
    f("Building_Collision_Tolerance", m_BuildingCollisionTolerance);
    f("Field_Collision_Tolerance", m_FieldCollisionTolerance);
    f("MinManualCarpetFieldArea_M2", m_MinManualCarpetFieldArea);
    f("MaxManualCarpetFieldArea_M2", m_MaxManualCarpetFieldArea);
}
