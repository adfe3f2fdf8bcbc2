// genCameraParams: the parameter set of one camera type: placement, motion, what the player may do, and what
// the world shows from that height.
#pragma once

#include "genCameraOptionGraph.h"

#include <cstdint>

class qkEnum;

// The twelve camera types of the camera module, in the order of its enumeration.
enum E_GCM_CameraParam : int32_t
{
    GCM_CAMERA_STREET,
    GCM_CAMERA_NEIGHBOUR,
    GCM_CAMERA_GAME,
    GCM_CAMERA_MAPPY,
    GCM_CAMERA_FIRST_PERSON,
    GCM_CAMERA_SEVEN_DOLLAR,
    GCM_CAMERA_POSTAL_CARD,
    GCM_CAMERA_FREE,
    GCM_CAMERA_THIRD_PERSON,
    GCM_CAMERA_HIGH_GAME,
    GCM_CAMERA_UP,
    GCM_CAMERA_FPS,
    GCM_CAMERA_COUNT,
};
// The names the files and the property grid use: "Street" ... "FPS".
qkEnum* qkGetEnumDescriptor(const E_GCM_CameraParam*);

// The camera controllers take a working copy of the set of their type; other subsystems read the set of the
// type they display through the camera module. Its properties are the parameter file's keys, in file order;
// a write through the module's setters marks the set changed, which the module consumes once the controllers
// of that type took it again.
class genCameraParams
{
public:
    genCameraParams() = default;
    virtual ~genCameraParams() = default;
    genCameraParams(const genCameraParams&) = default;
    genCameraParams& operator=(const genCameraParams&) = default;

    // The class's property set, made on first use (null without the property manager).
    static qpPropertySet<genCameraParams>* GetPropertyTable();

    // The name of a camera type ("Street" ... "FPS"), null outside the twelve.
    static const char* GetTypeName(int32_t type);

    // The options block of the graphics options' level of detail: 0 High, 1 Medium, anything else Low.
    const genCameraOptionGraph& GetGraphOptions() const;
    using LodReader = int32_t (*)();
    static void SetLodLevelReader(LodReader reader);

    // Every field from Type to "Building_CulturalAlarm" but "Tree/DisplayHFace"; neither the changed flag nor
    // the option blocks.
    void CopySteering(const genCameraParams& source);

    // The values the camera's motion could not live with, put back from the set before reading (a field of
    // view outside 0.01 to pi - 0.01, a pitch beyond +-1.5607964 or 0 in the map view, a distance, inertia or
    // plane not above 0, anything not finite, a type outside the twelve); each refused key is told with the
    // file's name. The number refused.
    uint32_t RefuseUnsound(const genCameraParams& before, const char* file);

    float GetFov() const { return m_Fov; }
    float GetAltitude() const { return m_Altitude; }
    float GetRotationDist() const { return m_RotationDist; }
    float GetPitch() const { return m_Pitch; }
    float GetStrafeSpeed() const { return m_StrafeSpeed; }
    float GetVerticalStrafeSpeed() const { return m_VerticalStrafeSpeed; }
    float GetRotateSpeed() const { return m_RotateSpeed; }
    float GetInertiaFactor() const { return m_InertiaFactor; }
    float GetDragMiddleRotateSpeed() const { return m_DragMiddleRotateSpeed; }
    E_GCM_CameraParam GetType() const { return m_Type; }
    void SetType(E_GCM_CameraParam type) { m_Type = type; }
    void SetRotationDist(float distance) { m_RotationDist = distance, m_Changed = 1; }
    void SetAltitude(float altitude) { m_Altitude = altitude, m_Changed = 1; }
    void SetFov(float fov) { m_Fov = fov, m_Changed = 1; }
    void SetPitch(float pitch) { m_Pitch = pitch, m_Changed = 1; }
    bool IsChanged() const { return m_Changed != 0; }
    void SetChanged(bool changed) { m_Changed = changed ? 1 : 0; }

    E_GCM_CameraParam m_Type = GCM_CAMERA_GAME;
    float m_Fov = 1.0471976f;
    float m_NearPlane = 100.0f;
    float m_FarPlane = 110000.0f;
    float m_InertiaFactor = 10.0f;
    float m_StrafeSpeed = 1000.0f;
    float m_VerticalStrafeSpeed = 1000000.0f;
    float m_RotateSpeed = 0.25f;
    float m_Altitude = 5000.0f;
    float m_RotationDist = 3000.0f;
    float m_Pitch = 0.7853982f;
    uint8_t m_CanStrafe = 1;
    uint8_t m_CanRotate = 1;
    uint8_t m_InvertRotation = 0;
    float m_DragMiddleRotateSpeed = 0.8f;
    float m_TreeMinSizeForLod = 0.0f;
    float m_TreeGlobalScale = 1.0f;
    uint8_t m_TreeDisplayHFace = 1;
    float m_ShadowZBias = -0.002f;
    float m_ShadowDistanceBias = 1.015f;
    float m_ShadowFrustumLength = 50000.0f;
    float m_ShadowQScale = 8.0f;
    float m_TerrainUvScaleFactor = 1.0f;
    float m_TerrainUvScaleFactorRock = 1.0f;
    float m_RoadDecalZNearBias = 0.1f;
    float m_RoadDecalZFarBias = 30.0f;
    float m_HelicoScale = 3.0f;
    float m_InfluenceCircleThickness = 600.0f;
    float m_RoadCulturalAlarmOpacity = 0.0f;
    uint8_t m_BuildingCulturalAlarm = 0;
    genCameraOptionGraph m_High;
    genCameraOptionGraph m_Medium;
    genCameraOptionGraph m_Low;

private:
    uint8_t m_Changed = 0;
};
