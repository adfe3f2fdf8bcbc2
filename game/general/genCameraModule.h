// genCameraModule: the camera module: the current camera that the game views the world through.
#pragma once

#include "P3f.h"
#include "genCameraParams.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "wdModuleBase.h"

#include <cstdint>

class qmRay;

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
    // The module's base, then every parameter set read from its file.
    bool Ignite(const char* name) override;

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
    genCameraParams& GetCameraRecord(E_GCM_CameraParam type);
    // Every parameter set back to its defaults with its type, then read from its file.
    void LoadAllParams();
    // The parameter file of a type: the folder (by default "../data/system/"), "camera_", the type's name,
    // ".xml". Loading reads it into the type's set (a missing file or a damaged one leaves the set as it was;
    // a refused value keeps the set's value and is told); false when the file was not read. Saving writes
    // the set; when that fails a warning box tells the path; false then.
    bool LoadParams(int32_t type);
    bool SaveParams(int32_t type);
    static qkString GetParamsPath(int32_t type);
    // The folder of the parameter files (tests and tools give theirs; null: the default).
    static void SetParamsFolder(const char* folder);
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
    genCameraParams m_Params[GCM_CAMERA_COUNT];
    E_GCM_CameraParam m_ParamTypes[16] = {};
    uint32_t m_ParamTypeCount = 0;
    qmMatrix m_View{true};
    qmMatrix m_Projection{true};
};
