// ovw2ndViewportModule: the frame and viewport, the camera over the target, the situation flag and the view's pass.
#include "ovw2ndViewportModule.h"

#include "dispDev.h"
#include "fwkGlobalSettings.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "ovw2ndViewportHooks.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdEnvironmentHooks.h"
#include "wdSectorHooks.h"
#include "wdWorldInstanceBase.h"

#include <cmath>

namespace {

// Renders the world a second time through the camera named by CAMERA_NAME, into a rectangle taken
// from an overlay widget. Ignite reads that rectangle and the field of view, InitCamera writes
// them to the camera, Process moves the camera around m_Target, and Draw swaps the current camera
// out, renders and puts it back. Process and Draw both stop at IsShowing, which joins three flags
// with the screen size. s_Instance is how the camera module's listener, which captures nothing,
// finds the module.
ovw2ndViewportModule* s_Instance = nullptr;

// CameraFOV is read in degrees while m_Fov is kept in radians: 60 * 0.017453292 gives 1.0471976.
constexpr float s_DegreesToRadians = 0.017453292f;
constexpr float s_EyeHeight = 190000.0f;
constexpr float s_NearPlane = 100.0f;
constexpr float s_FarPlane = 10000000.0f;
// Three quarters of a turn: the camera stands south of the target.
constexpr float s_Angle = 4.71238911f;
// Pixel shaders 1.1 and above (the engine's version word).
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;

qoWidget* Find(const char* name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

genCameraEx* FindCamera()
{
    genCameraModule* cameras = genCameraModule::Get();
    return cameras != nullptr ? cameras->FindCamera(ovw2ndViewportModule::CAMERA_NAME) : nullptr;
}

bool ScreenLargeEnough()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetWidth() >= ovw2ndViewportModule::MIN_SCREEN_WIDTH &&
           engine->GetHeight() >= ovw2ndViewportModule::MIN_SCREEN_HEIGHT;
}

} // namespace

ovw2ndViewportModule::ovw2ndViewportModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

ovw2ndViewportModule::~ovw2ndViewportModule()
{
    // Cleared only by the module it names, so an older module destroyed after a newer one was made
    // leaves Get() on the newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

ovw2ndViewportModule* ovw2ndViewportModule::Get()
{
    return s_Instance;
}

bool ovw2ndViewportModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_Frame = Find("WID_2NDVIEWPORT");
    // The rectangle is copied here once; moving the widget later does not move the view. Without
    // the widget m_Viewport keeps what it held.
    if (const qoWidget* inside = Find("WID_2NDVPINSIDE"))
        m_Viewport.Set(inside->GetX(), inside->GetY(), inside->GetWidth(), inside->GetHeight(), 0.0f, 1.0f);
    float degrees = 60.0f;
    if (qkINI* settings = fwkGetGlobalSettings())
        degrees = settings->GetFloat("2NDVIEWPORT_PARAM", "CameraFOV", 60.0f);
    // The finite test is needed because NaN compares false with both bounds. The bounds themselves
    // are refused: 180 becomes 60, 179 stays.
    if (!std::isfinite(degrees) || degrees <= 0.0f || degrees >= 180.0f)
    {
        qkREPORT(qkERR_WARNING, "[2NDVIEWPORT_PARAM] CameraFOV %g is not an angle of view; 60 is taken",
                 double(degrees));
        degrees = 60.0f;
    }
    m_Fov = degrees * s_DegreesToRadians;
    m_GroundDistance = 100000.0f;
    m_Active = false;
    m_Hidden = true;
    m_Enabled = true;
    // The module is looked up when the listener runs, not when it is set, so a camera block read
    // with no module alive does nothing.
    genCameraModule::SetBlockReadListener([] {
        if (s_Instance != nullptr)
            s_Instance->InitCamera();
    });
    return true;
}

bool ovw2ndViewportModule::Shutdown()
{
    // The listener goes first, so no later block read sets up the camera for a module that is shut
    // down.
    genCameraModule::SetBlockReadListener(nullptr);
    m_Frame = nullptr;
    return wdModuleBase::Shutdown();
}

bool ovw2ndViewportModule::InitCamera()
{
    // Value slots 0 to 3 take the field of view, aspect, near plane and far plane. The target goes
    // back to its starting place, so one given earlier by SetTarget is replaced.
    genCameraEx* camera = FindCamera();
    if (camera == nullptr)
        return false;
    camera->SetValue(0, m_Fov);
    // An empty viewport would divide by zero, so the camera then keeps its own aspect. The casts
    // matter: 320 x 240 gives 1.333, whole numbers would give 1.
    if (m_Viewport.m_Height > 0)
        camera->SetValue(1, float(m_Viewport.m_Width) / float(m_Viewport.m_Height));
    camera->SetValue(2, s_NearPlane);
    camera->SetValue(3, s_FarPlane);
    m_Target[0] = 76800.0f;
    m_Target[1] = 76800.0f;
    m_Target[2] = -79800.0f;
    camera->SetPosition(P3f(76800.0f, 76800.0f, s_EyeHeight), true);
    camera->SetTarget(P3f(m_Target[0], m_Target[1], m_Target[2]), true);
    return true;
}

void ovw2ndViewportModule::Reset()
{
    // m_Hidden, the target and the camera are left as they are; a later Show or SetActive works
    // from there.
    m_Active = false;
    if (m_Frame != nullptr)
        m_Frame->SetVisibleAndEnable(false);
    m_Enabled = true;
}

bool ovw2ndViewportModule::IsShowing() const
{
    // Worked out anew at each call, so a change of screen size counts from the next Process or
    // Draw. Both sides must reach their minimum: 1280 x 767 fails.
    return m_Active && !m_Hidden && m_Enabled && ScreenLargeEnough();
}

void ovw2ndViewportModule::Hide()
{
    m_Hidden = true;
    if (m_Frame != nullptr)
        m_Frame->SetVisibleAndEnable(false);
}

void ovw2ndViewportModule::Show()
{
    // Cleared before the test, because IsShowing reads it.
    m_Hidden = false;
    if (IsShowing() && m_Frame != nullptr)
        m_Frame->SetVisibleAndEnable(true);
}

void ovw2ndViewportModule::SetTarget(float x, float y, float z)
{
    m_Target[0] = x;
    m_Target[1] = y;
    m_Target[2] = z;
}

void ovw2ndViewportModule::Process()
{
    if (!IsShowing())
        return;
    genCameraEx* camera = FindCamera();
    if (camera == nullptr)
        return;
    m_Angle = s_Angle;
    // At three quarters of a turn the cosine is about 0 and the sine -1: for the target (76800,
    // 76800) and distance 100000 the eye stands at (76800, -23200). Its height is absolute and
    // does not follow the target's z.
    const P3f eye(m_Target[0] + std::cos(m_Angle) * m_GroundDistance,
                  m_Target[1] + std::sin(m_Angle) * m_GroundDistance, s_EyeHeight);
    camera->SetPosition(eye, true);
    camera->SetTarget(P3f(m_Target[0], m_Target[1], m_Target[2]), true);
    camera->SetValue(3, s_FarPlane);
}

bool ovw2ndViewportModule::Serialize(qkStreamIO& stream)
{
    // The locals start with the present values, so the same calls serve writing and reading.
    // m_Enabled is assigned after both fields have passed, so a failed read leaves it alone.
    uint32_t version = BLOCK_VERSION;
    if (stream.Serialize(&version, sizeof(version), 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "ovw2ndViewportModule: the second viewport's block is cut short");
        return false;
    }
    if (version != BLOCK_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "ovw2ndViewportModule: the second viewport's block version %u is unknown",
                 version);
        return false;
    }
    uint8_t enabled = m_Enabled ? 1 : 0;
    if (stream.Serialize(&enabled, 1, 1) != 1 || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "ovw2ndViewportModule: the second viewport's block is cut short");
        return false;
    }
    m_Enabled = enabled != 0;
    return true;
}

void ovw2ndViewportModule::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    genCameraModule* cameras = genCameraModule::Get();
    wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent();
    if (!IsShowing() || engine == nullptr || cameras == nullptr || FindCamera() == nullptr)
        return;
    // The decorations the view is drawn without.
    m_Drawing = true;
    wdEnvironmentHooks& environment = wdGetEnvironmentHooks();
    ovw2ndViewportHooks& hooks = ovwGet2ndViewportHooks();
    // The three states are read before they are switched off, because the end of the pass puts
    // back these values rather than plain true.
    const bool weather = environment.m_IsWeatherCaptureFlagOn();
    const bool preview = hooks.m_IsPlacementPreviewShown();
    const bool display = hooks.m_IsEntityDisplayOn();
    environment.m_SetWeatherCaptureFlag(false);
    hooks.m_ShowPlacementPreview(false);
    hooks.m_SetEntityDisplay(false);

    // Direct3D scenes do not nest, so one already open is ended before the view begins its own.
    if (engine->IsInScene())
        engine->EndScene();
    genCameraEx* kept = cameras->GetCurrentCamera();
    cameras->SetCurrentCameraByName(CAMERA_NAME);
    // The minor version is the low byte and the major the next: 0xFFFF0200 (2.0) passes,
    // 0xFFFF0100 (1.0) does not.
    if (engine->GetPixelShaderVersion() >= s_PixelShader11)
        wdGetSectorHooks().m_RenderSectorShadowPass();
    cameras->ApplyCurrentCamera();
    hooks.m_ApplyGraphicsOptions();

    dispDev& device = engine->GetDispDev();
    device.PushViewPort();
    m_Viewport.Apply();
    // The clear takes the engine's background colour, so it is set to 0 just for that call and put
    // back at once. The viewport is applied beforehand to keep the clear inside the view's
    // rectangle.
    const uint32_t background = engine->GetBackgroundColor();
    engine->SetBackgroundColor(0);
    engine->ClearColor();
    engine->SetBackgroundColor(background);
    engine->ClearZBuffer(1.0f);
    engine->BeginScene();
    if (world != nullptr)
        world->RenderScene();
    device.PopViewPort();

    // Making the camera current is not enough: it has to be applied again, with the graphics
    // options, before the caller draws on.
    cameras->SetCurrentCamera(kept);
    cameras->ApplyCurrentCamera();
    hooks.m_ApplyGraphicsOptions();
    m_Drawing = false;
    environment.m_SetWeatherCaptureFlag(weather);
    hooks.m_ShowPlacementPreview(preview);
    hooks.m_SetEntityDisplay(display);
}
