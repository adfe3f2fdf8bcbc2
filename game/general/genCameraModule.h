// genCameraModule: the camera module: the current camera that the game views the world through.
#pragma once

#include "P3f.h"
#include "qmMatrix.h"
#include "wdModuleBase.h"

#include <cstdint>

class qmRay;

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

// The parameter set of one camera type, as far as the simulation reads it.
struct genCameraRecord
{
    // The building colouring overlay tints the houses by their culture under this camera type.
    uint8_t m_BuildingCulturalAlarm = 0;
};

// Holds the current camera: its type, its position (which the puppets measure their distance from), its target
// and its view and projection, through which a screen point becomes a ray into the world. It is published
// through a program-wide pointer while it lives.
class genCameraModule : public wdModuleBase
{
public:
    explicit genCameraModule(wdControllerBase* controller);
    ~genCameraModule() override;

    // The program's camera module, or null.
    static genCameraModule* Get();

    const char* GetName() override { return "genCameraModule"; }

    const P3f& GetCurrentCameraPosition() const { return m_Position; }
    void SetCurrentCameraPosition(const P3f& position) { m_Position = position; }
    const P3f& GetCurrentCameraTarget() const { return m_Target; }
    void SetCurrentCameraTarget(const P3f& target) { m_Target = target; }
    E_GCM_CameraParam GetCurrentCameraType() const { return m_Type; }
    void SetCurrentCameraType(E_GCM_CameraParam type) { m_Type = type; }
    // The upper-case name of a camera type as the enumeration registry gives it ("STREET", ..., "FPS"); null
    // outside the twelve.
    static const char* GetCameraTypeName(int32_t type);

    // The factor of the current camera type's record that scales the alpha of the roads' culture view
    // (1 unless the camera settings give another).
    float GetCultureViewAlpha() const;
    void SetCultureViewAlpha(E_GCM_CameraParam type, float factor);

    // The camera type of an entry of the current camera controller's parameter list; the game type when there is
    // no controller or no such entry.
    E_GCM_CameraParam GetParamType(uint32_t entry) const;
    void SetParamTypes(const E_GCM_CameraParam* types, uint32_t count);
    // The parameter set of a camera type (the game type's outside the twelve).
    genCameraRecord& GetCameraRecord(E_GCM_CameraParam type);
    // The current camera's view and projection (row vectors, depth 0 to 1).
    void SetView(const qmMatrix& view, const qmMatrix& projection);
    // The world ray through a screen point of a viewport of the size given: from the near plane towards the
    // far plane. False when the view cannot be inverted or the viewport is empty.
    bool GetWorldRay(float x, float y, float width, float height, qmRay& ray) const;
    // The screen point of a world point in a viewport of the size given (pixels from the top-left corner).
    // False when the point is behind the camera or the viewport is empty.
    bool ProjectToScreen(const P3f& world, float width, float height, float& x, float& y) const;

private:
    P3f m_Position;
    P3f m_Target;
    E_GCM_CameraParam m_Type = GCM_CAMERA_GAME;
    float m_CultureViewAlpha[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    genCameraRecord m_Records[GCM_CAMERA_COUNT];
    E_GCM_CameraParam m_ParamTypes[16] = {};
    uint32_t m_ParamTypeCount = 0;
    qmMatrix m_View{true};
    qmMatrix m_Projection{true};
};
