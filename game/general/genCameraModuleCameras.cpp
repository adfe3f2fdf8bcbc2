// genCameraModule: the cameras by name, the current and controlled camera, the controllers, the frame.
#include "genCameraModule.h"

#include "coDebugMenu.h"
#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "wdProgramHooks.h"

#include <cmath>

namespace {

// Keeps the named cameras and their three controllers and runs them through the frame. Ignite
// loads the parameter sets, then builds controllers and cameras; Process lets a controller move
// the controlled camera and then updates all cameras; PrepareRender applies the current camera and
// copies its view for the drawing. The current camera is the one shown and the controlled camera
// the one steered, and they may differ. Both pointers refer to cameras owned by the map, so they
// are cleared whenever the map is.
genCameraModule::CommandsInit s_CommandsInit = nullptr;

// The real frame time in seconds; a frame longer than a second counts as one of 0.033 s.
float FrameSeconds()
{
    const float seconds = genCameraControllerEx::GetFrameSeconds();
    if (!std::isfinite(seconds) || seconds < 0.0f)
        return 0.0f;
    // A frame of exactly 1.0 s passes unchanged, while one of 2.5 s moves the cameras as if it had
    // lasted 0.033 s.
    return seconds > 1.0f ? 0.033f : seconds;
}

} // namespace

// The function is called near the end of Ignite, so it must be set before then to take part.
void genCameraModule::SetCommandsInit(CommandsInit init)
{
    s_CommandsInit = init;
}

bool genCameraModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_LookAtMarker = m_MarkerPending = false;
    // The sets are filled before the controllers are made, since each controller is handed a
    // pointer to one of them below.
    LoadAllParams();
    // This comes before the cameras are cleared because it walks them to detach their controllers.
    DeleteControllers();
    m_Cameras.clear();
    m_CurrentCamera = m_ControlledCamera = nullptr;
    auto freeRoam = std::make_unique<genCameraControllerFreeRoam>(this);
    auto secondViewport = std::make_unique<genCameraControllerSecondViewport>(this);
    auto terrainBound = std::make_unique<genCameraControllerEx>(this);
    // The plain pointers are taken before the owners move into the vector; the move changes the
    // owner and not the object's address.
    m_FreeRoam = freeRoam.get();
    m_TerrainBound = terrainBound.get();
    m_SecondViewport = secondViewport.get();
    m_Controllers.push_back(std::move(freeRoam));
    m_Controllers.push_back(std::move(terrainBound));
    m_Controllers.push_back(std::move(secondViewport));
    for (auto& controller : m_Controllers)
        controller->SetParams(&GetCameraRecord(GCM_CAMERA_GAME));
    // The map is empty here, so AddCamera makes this camera both current and controlled. It also
    // gets the terrain-bound controller, which must therefore exist by now.
    genCameraEx* camera = AddCamera("genDefaultCamera");
    camera->SetPosition(P3f(10000.0f, 10000.0f, 10000.0f), true);
    camera->SetTarget(P3f(20000.0f, 20000.0f, 5000.0f), true);
    for (int32_t index = 0; index < 5; ++index)
        camera->SetValue(index, camera->GetValue(index));
    m_TerrainBound->Reposition(*camera);
    m_TerrainBound->ClampToMap(*camera);
    // This local camera is a template that carries a controller and nothing else: AddCamera takes
    // no other value from it.
    genCameraEx second;
    second.SetController(m_SecondViewport);
    AddCamera("2ndVP_Camera", &second);
    if (s_CommandsInit != nullptr)
        s_CommandsInit(*this);
    // The game's debug menu gets the group the weather module puts its toggles in.
    if (coDebugMenu* menu = coDebugMenu::Get(); menu != nullptr && !wdGetProgramHooks().m_IsWorldEditor())
        menu->AddView2ToggleGroup("Weather");
    return true;
}

// The cameras are detached first so that none keeps a pointer to a controller that is about to be
// destroyed. The three plain pointers refer to objects in the vector and have to be cleared with
// it.
void genCameraModule::DeleteControllers()
{
    for (auto& camera : m_Cameras)
        camera.second->SetController(nullptr);
    m_Controllers.clear();
    m_FreeRoam = m_TerrainBound = m_SecondViewport = nullptr;
}

bool genCameraModule::Shutdown()
{
    DeleteControllers();
    m_Cameras.clear();
    m_CurrentCamera = m_ControlledCamera = nullptr;
    return wdModuleBase::Shutdown();
}

// Returns null when the name is taken, leaving the existing camera unchanged. A template's
// controller is used even when it is null; the terrain-bound one is the choice without a template.
genCameraEx* genCameraModule::AddCamera(const char* name, const genCameraEx* templateCamera)
{
    const std::string key = name != nullptr ? name : "";
    if (m_Cameras.count(key) != 0)
        return nullptr;
    auto camera = std::make_unique<genCameraEx>();
    camera->SetName(qkString(key.c_str()));
    camera->SetController(templateCamera != nullptr ? templateCamera->GetController() : m_TerrainBound);
    genCameraEx* added = camera.get();
    m_Cameras.emplace(key, std::move(camera));
    // The first camera in an empty map becomes current and controlled, so a filled map starts with
    // both pointers set.
    if (m_Cameras.size() == 1)
    {
        m_CurrentCamera = m_ControlledCamera = added;
        added->SetActive(true);
    }
    return added;
}

// The map keeps ownership, and the pointer is good until the cameras are cleared or replaced by a
// loaded block.
genCameraEx* genCameraModule::FindCamera(const char* name) const
{
    const auto found = m_Cameras.find(name != nullptr ? name : "");
    return found != m_Cameras.end() ? found->second.get() : nullptr;
}

// The old camera is switched off before the new one is switched on, so passing the camera that is
// already current leaves it active. Null leaves no current camera, and the controlled camera is
// not touched.
void genCameraModule::SetCurrentCamera(genCameraEx* camera)
{
    if (m_CurrentCamera != nullptr)
        m_CurrentCamera->SetActive(false);
    m_CurrentCamera = camera;
    if (camera != nullptr)
        camera->SetActive(true);
}

void genCameraModule::SetCurrentCameraByName(const char* name)
{
    if (genCameraEx* camera = FindCamera(name))
        SetCurrentCamera(camera);
}

// A result that is not null implies a controlled camera, which is why the callers dereference
// m_ControlledCamera without a test of their own.
genCameraControllerEx* genCameraModule::GetControlledController() const
{
    return m_ControlledCamera != nullptr ? m_ControlledCamera->GetController() : nullptr;
}

void genCameraModule::Process()
{
    const float seconds = FrameSeconds();
    if (genCameraControllerEx* controller = GetControlledController())
        controller->Update(*m_ControlledCamera, seconds);
    for (auto& camera : m_Cameras)
        camera.second->Update(seconds);
    // A reloaded set reaches the controllers here, after this frame's updates. The flag is cleared
    // even when no controller uses that type, since a later switch fetches the record itself.
    for (genCameraParams& set : m_Params)
    {
        if (!set.IsChanged())
            continue;
        for (auto& controller : m_Controllers)
            if (controller->GetCurrentType() == set.GetType())
                controller->SetParams(&set);
        set.SetChanged(false);
    }
}

bool genCameraModule::ApplyCurrentCamera()
{
    if (m_CurrentCamera == nullptr)
        return false;
    // Apply has to come before the copies, which are taken from the render camera. Without a
    // current camera the copies keep their last values.
    m_CurrentCamera->Apply();
    const qgCamera& render = m_CurrentCamera->GetRenderCamera();
    m_Position = render.m_Eye;
    m_Target = render.m_Target;
    m_View = render.m_View;
    m_Projection = render.m_Projection;
    return true;
}

void genCameraModule::PrepareRender()
{
    if (!m_FrameView)
        ApplyCurrentCamera();
    // The flag is one frame's: the point is taken now, the sphere drawn in this frame's Render.
    m_MarkerPending = m_LookAtMarker && m_CurrentCamera != nullptr;
    // The target is read after the camera has been applied, so the marker sits where this frame
    // looks.
    if (m_MarkerPending)
        m_MarkerPoint = m_Target;
    m_LookAtMarker = false;
}

void genCameraModule::Render()
{
    if (m_MarkerPending)
    {
        // Cleared before the engine is tested, so a sphere that cannot be drawn now does not turn
        // up in a later frame.
        m_MarkerPending = false;
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine != nullptr && engine->IsStarted())
            engine->GetShape3D().DrawSphere(m_MarkerPoint, LookAtMarkerRadius, LookAtMarkerColour, false);
    }
    if (genCameraControllerEx* controller = GetControlledController())
        controller->GetFootprint().Render(FrameSeconds());
}

void genCameraModule::SetCameraType(int32_t type, bool atOnce)
{
    if (genCameraControllerEx* controller = GetControlledController())
        controller->SetCameraType(*m_ControlledCamera, type, atOnce);
}

void genCameraModule::SetCameraTypeAndLookAt(int32_t type, const P3f& point)
{
    if (genCameraControllerEx* controller = GetControlledController())
        controller->SetTypeAndLookAt(*m_ControlledCamera, type, point);
}

void genCameraModule::ChangeMode()
{
    if (genCameraControllerEx* controller = GetControlledController())
        controller->CycleMode(*m_ControlledCamera);
}

void genCameraModule::ResetRotation()
{
    if (genCameraControllerEx* controller = GetControlledController())
        controller->ResetRotation(*m_ControlledCamera);
}

void genCameraModule::CenterOn(const P3f& point)
{
    genCameraControllerEx* controller = GetControlledController();
    // One coordinate that is infinite or not a number refuses the whole point, before it can spoil
    // the camera's position.
    if (controller == nullptr || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return;
    genCameraEx& camera = *m_ControlledCamera;
    // Keeping the offset moves the view without turning it. An eye at (10, 10, 30) with its target
    // at (10, 20, 0), centred on (110, 120, 0), goes to (110, 110, 30) before Reposition and
    // ClampToMap adjust it.
    const P3f offset = camera.GetPosition() - camera.GetTarget();
    camera.SetTarget(point, false);
    camera.SetPosition(point + offset, false);
    controller->SetParams(&GetCameraRecord(controller->GetCurrentType()));
    controller->Reposition(camera);
    controller->ClampToMap(camera);
}

void genCameraModule::ToggleCamera(bool on, int32_t type)
{
    genCameraControllerEx* controller = GetControlledController();
    if (controller == nullptr)
        return;
    if (on)
    {
        // Free and FPS are not remembered, so going from Game to Free, then to FPS and then off
        // leads back to Game and not to Free.
        const int32_t current = controller->GetCurrentType();
        if (current != GCM_CAMERA_FREE && current != GCM_CAMERA_FPS)
            m_ToggledType = current;
        controller->SetParams(&GetCameraRecord(E_GCM_CameraParam(type)));
    }
    else
        controller->SetParams(&GetCameraRecord(E_GCM_CameraParam(m_ToggledType)));
}

void genCameraModule::ToggleFreeCamera(bool on)
{
    ToggleCamera(on, GCM_CAMERA_FREE);
}

void genCameraModule::ToggleFpsCamera(bool on)
{
    ToggleCamera(on, GCM_CAMERA_FPS);
}
