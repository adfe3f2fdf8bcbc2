// genCameraModule: the camera module: the current camera that the game views the world through.
#pragma once

#include "P3f.h"
#include "genCameraParams.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class genCameraControllerEx;
class genCameraEx;
class qkStreamIO;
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
    // The module's base, every parameter set read from its file, the three controllers with the Game set, the
    // default camera (current and controlled) and the second viewport's camera, then the camera actions.
    bool Ignite(const char* name) override;
    // The controllers, then every camera.
    bool Shutdown() override;
    // The controlled camera's controller, every camera's smoothing (a frame above 1 s counts as 0.033 s), then
    // the sets changed since the last frame given again to the controllers of their type.
    void Process() override;
    // The current camera into the render camera (unless the program's frame places the view itself).
    void PrepareRender() override;
    // The footprint band of the controlled camera's controller, fading over the real frame time.
    void Render() override;
    // Tagged version 104 (102 to 104 read): the cameras by name with their records and controllers' names, the
    // controlled and current indices, the Free-Roam and Terrain-Bound controllers' blocks. A block that holds
    // more than 64 cameras, a name twice, a record that is cut or not finite or a controller type outside the
    // twelve is refused whole and the cameras stay as they were; a block read makes the default camera current
    // and controlled, and the default and second viewport's cameras are made again when missing.
    bool Serialize(qkStreamIO& stream) override;
    // What is told once a camera block was read (the second viewport sets its camera up again; null: nothing).
    using BlockReadListener = void (*)();
    static void SetBlockReadListener(BlockReadListener listener);

    // The cameras: a new one by name (null when the name exists), taking the template's controller, else the
    // Terrain-Bound one; the only camera becomes current, controlled and active.
    genCameraEx* AddCamera(const char* name, const genCameraEx* templateCamera = nullptr);
    genCameraEx* FindCamera(const char* name) const;
    uint32_t GetCameraCount() const { return uint32_t(m_Cameras.size()); }
    genCameraEx* GetCurrentCamera() const { return m_CurrentCamera; }
    genCameraEx* GetControlledCamera() const { return m_ControlledCamera; }
    genCameraEx* GetDefaultCamera() const { return FindCamera("genDefaultCamera"); }
    void SetCurrentCamera(genCameraEx* camera);
    void SetCurrentCameraByName(const char* name);
    void SetControlledCamera(genCameraEx* camera) { m_ControlledCamera = camera; }
    // The controller of the controlled camera, or null.
    genCameraControllerEx* GetControlledController() const;
    genCameraControllerEx* GetFreeRoamController() const { return m_FreeRoam; }
    genCameraControllerEx* GetTerrainBoundController() const { return m_TerrainBound; }
    genCameraControllerEx* GetSecondViewportController() const { return m_SecondViewport; }
    // What the controlled camera's controller does: a type (at once or smoothly), a type looking at a point
    // from the south, the mode cycle, the eye put back south of the look-at point, a point to look at from the
    // same offset. Nothing without a controlled camera or its controller.
    void SetCameraType(int32_t type, bool atOnce);
    void SetCameraTypeAndLookAt(int32_t type, const P3f& point);
    void ChangeMode();
    void ResetRotation();
    void CenterOn(const P3f& point);
    // The editor's free and first-person cameras: on remembers the type (unless free or first person) and
    // installs the set Free or FPS; off installs the remembered type.
    void ToggleFreeCamera(bool on);
    void ToggleFpsCamera(bool on);
    // Set by the sector renderer's debug switch: the next frame draws a marker at the look-at point.
    void SetLookAtMarker() { m_LookAtMarker = true; }
    // The marker: a blue sphere of this radius at the current look-at point.
    static constexpr float LookAtMarkerRadius = 1000.0f;
    static constexpr uint32_t LookAtMarkerColour = 0xFF0000FFu;
    // Called once the module is ignited to declare the camera actions (the general controller gives it).
    using CommandsInit = void (*)(genCameraModule& module);
    static void SetCommandsInit(CommandsInit init);

    const P3f& GetCurrentCameraPosition() const { return m_Position; }
    void SetCurrentCameraPosition(const P3f& position) { m_Position = position; }
    const P3f& GetCurrentCameraTarget() const { return m_Target; }
    void SetCurrentCameraTarget(const P3f& target) { m_Target = target; }
    // The type of the controlled camera's controller; without one, the type the program's frame gave.
    E_GCM_CameraParam GetCurrentCameraType() const;
    void SetCurrentCameraType(E_GCM_CameraParam type) { m_Type = type; }
    // The upper-case name of a camera type as the enumeration registry gives it ("STREET", ..., "FPS"); null
    // outside the twelve.
    static const char* GetCameraTypeName(int32_t type);

    // The factor of the current camera type's record that scales the alpha of the roads' culture view
    // (1 unless the camera settings give another).
    float GetCultureViewAlpha() const;
    void SetCultureViewAlpha(E_GCM_CameraParam type, float factor);

    // The type an entry (0 to 7) of the controlled camera's controller shows during a blend (Game outside 0 to
    // 7); without a controller, the types the program's frame gave, else Game.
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
    // Once a frame gives a view, the frame places the view and the module no longer applies its camera.
    void SetView(const qmMatrix& view, const qmMatrix& projection);
    // The current camera as it stands now, applied to the engine: its eye and look-at point, view and
    // projection become the module's view (what the picks, puppets and colouring read). PrepareRender does it
    // every frame after the frame's Process (unless a frame gives its own view); the frames call it when they
    // place the camera, so that the first Process reads a sound view. False without a current camera.
    bool ApplyCurrentCamera();
    // The world ray through a screen point of a viewport of the size given: from the near plane towards the
    // far plane. False when the view cannot be inverted or the viewport is empty.
    bool GetWorldRay(float x, float y, float width, float height, qmRay& ray) const;
    // The screen point of a world point in a viewport of the size given (pixels from the top-left corner).
    // False when the point is behind the camera or the viewport is empty.
    bool ProjectToScreen(const P3f& world, float width, float height, float& x, float& y) const;

private:
    void ToggleCamera(bool on, int32_t type);
    void DeleteControllers();

    std::map<std::string, std::unique_ptr<genCameraEx>> m_Cameras;
    genCameraEx* m_CurrentCamera = nullptr;
    genCameraEx* m_ControlledCamera = nullptr;
    std::vector<std::unique_ptr<genCameraControllerEx>> m_Controllers;
    genCameraControllerEx* m_FreeRoam = nullptr;
    genCameraControllerEx* m_TerrainBound = nullptr;
    genCameraControllerEx* m_SecondViewport = nullptr;
    int32_t m_ToggledType = GCM_CAMERA_GAME;
    bool m_LookAtMarker = false;
    // PrepareRender takes the request with the point; Render draws it in the scene, after the frame's clear.
    bool m_MarkerPending = false;
    P3f m_MarkerPoint;
    bool m_FrameView = false;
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
