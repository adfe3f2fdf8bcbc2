// PosingParams: the distances, tolerances and factors of placement, read from the section "POSING".
#pragma once

#include "qkString.h"

#include <cstdint>

class qkINI;

// Placement's settings: the 23 keys of "POSING" of the global parameter file, each with its default, and
// four fixed values of the crossroads and housing-block rules. World units are centimetres.
struct PosingParams
{
    float m_SnapRoadPoint = 500.0f;
    float m_SnapRoadSegment = 300.0f;
    float m_RoadLinearDistForCost = 2000.0f;
    float m_BBoxCollisionExt = 2400.0f;
    float m_BBoxCollisionRoadExt = 3200.0f;
    float m_BBoxCollisionDoodadExt = 800.0f;
    float m_TerrainTypeBoxExt = 400.0f;
    float m_TerrainLevelBoxExt = 600.0f;
    float m_TerrainLevelLargeBoxExt = 600.0f;
    float m_SnapBuilding = 2000.0f;
    int32_t m_NbSnapTestLocation = 7;
    float m_TerrainLevelCost = 10.0f;
    qkString m_FirstRoadName{"Ground_Track"};
    float m_MaxBridgeDelta = 400.0f;
    float m_LevelSmoothStrength = 0.3f;
    float m_LevelSmoothStrengthBridge = 0.5f;
    float m_LevelSmoothStrengthFord = 0.5f;
    // Read in degrees, kept in radians.
    float m_MinWallAngle = 20.0f * 0.017453292f;
    float m_RoadWidthCollision = 100.0f;
    float m_BuildingCollisionTolerance = 20.0f;
    float m_FieldCollisionTolerance = 20.0f;
    float m_MinManualCarpetFieldArea = 100.0f;
    float m_MaxManualCarpetFieldArea = 8000.0f;
    // The fixed values: two lengths and two angles (5 and 30 degrees, the last the steepest road).
    float m_Fixed1 = 2000.0f;
    float m_Fixed2 = 1000.0f;
    float m_FixedAngle1 = 0.08726646f;
    float m_MaxRoadSlope = 0.5235988f;

    // Reads every key of "POSING"; a missing key keeps its default. Without settings nothing changes.
    void PosingParamsInit(qkINI* ini);
};
