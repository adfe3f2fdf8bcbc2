// genCameraModule: the camera module: the current camera that the game views the world through.
#include "genCameraModule.h"

#include "P4f.h"
#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "qmRay.h"

#include <cmath>

namespace {

// Points to the module constructed last and does not own it.
genCameraModule* s_Camera = nullptr;

} // namespace

genCameraModule::genCameraModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Camera = this;
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
        m_Params[type].SetType(E_GCM_CameraParam(type));
}

genCameraModule::~genCameraModule()
{
    // Only the published module clears the pointer, so destroying an older one leaves a newer one
    // reachable.
    if (s_Camera == this)
        s_Camera = nullptr;
}

genCameraModule* genCameraModule::Get()
{
    return s_Camera;
}

const char* genCameraModule::GetCameraTypeName(int32_t type)
{
    // The order must match the enumeration's values, because the type is the index.
    static const char* const s_Names[GCM_CAMERA_COUNT] = {"STREET",      "NEIGHBOUR",   "GAME",       "MAPPY",
                                                          "FIRSTPERSON", "SEVENDOLLAR", "POSTALCARD", "FREE",
                                                          "THIRDPERSON", "HIGHGAME",    "UP",         "FPS"};
    return type >= 0 && type < GCM_CAMERA_COUNT ? s_Names[type] : nullptr;
}

void genCameraModule::SetView(const qmMatrix& view, const qmMatrix& projection)
{
    // Set here so that the module knows the frame supplies the view itself.
    m_FrameView = true;
    m_View = view;
    m_Projection = projection;
    // The current camera's render camera is what the sectors and the sun's pass read: it holds the view drawn.
    if (m_CurrentCamera != nullptr)
    {
        qgCamera& render = m_CurrentCamera->GetRenderCamera();
        render.m_Eye = m_Position;
        render.m_Target = m_Target;
        render.m_View = view;
        render.m_Projection = projection;
    }
}

bool genCameraModule::GetWorldRay(float x, float y, float width, float height, qmRay& ray) const
{
    if (!(width > 0.0f && height > 0.0f))
        return false;
    qmMatrix viewProjection;
    viewProjection.SetProduct(m_Projection, m_View);
    qmMatrix inverse;
    if (!inverse.Inverse(viewProjection))
        return false;
    // Maps pixels to -1 to 1, with y flipped because screen rows count downward. In an 800 by 600
    // viewport the point (600, 150) becomes (0.5, 0.5).
    const float nx = 2.0f * x / width - 1.0f;
    const float ny = 1.0f - 2.0f * y / height;
    const P4f nearPoint = qmTransformVector4(P4f(nx, ny, 0.0f, 1.0f), inverse);
    const P4f farPoint = qmTransformVector4(P4f(nx, ny, 1.0f, 1.0f), inverse);
    if (nearPoint.w == 0.0f || farPoint.w == 0.0f)
        return false;
    // Dividing by w undoes the perspective; the w of 0 refused above would make that impossible.
    const P3f from(nearPoint.x / nearPoint.w, nearPoint.y / nearPoint.w, nearPoint.z / nearPoint.w);
    const P3f to(farPoint.x / farPoint.w, farPoint.y / farPoint.w, farPoint.z / farPoint.w);
    // The direction passed is the whole span from the near to the far plane, not a unit vector.
    ray = qmRay(from, to - from);
    return true;
}

float genCameraModule::GetCultureViewAlpha() const
{
    const int32_t type = static_cast<int32_t>(GetCurrentCameraType());
    return type >= 0 && type < 12 ? m_CultureViewAlpha[type] : 1.0f;
}

void genCameraModule::SetCultureViewAlpha(E_GCM_CameraParam type, float factor)
{
    const int32_t index = static_cast<int32_t>(type);
    if (index >= 0 && index < 12)
        m_CultureViewAlpha[index] = factor;
}

E_GCM_CameraParam genCameraModule::GetParamType(uint32_t entry) const
{
    // An entry of 8 or more is passed on as -1, which leaves the answer for it to the controller.
    if (const genCameraControllerEx* controller = GetControlledController())
        return controller->GetListenerType(entry < 8 ? int32_t(entry) : -1);
    return entry < m_ParamTypeCount ? m_ParamTypes[entry] : GCM_CAMERA_GAME;
}

void genCameraModule::SetParamTypes(const E_GCM_CameraParam* types, uint32_t count)
{
    m_ParamTypeCount = 0;
    // At most 16 types are kept, the size of the array; further ones are dropped.
    for (uint32_t i = 0; i < count && i < 16; ++i)
        m_ParamTypes[m_ParamTypeCount++] = types[i];
}

genCameraParams& genCameraModule::GetCameraRecord(E_GCM_CameraParam type)
{
    const int32_t index = static_cast<int32_t>(type);
    // The reference is to the live set, so writing through it with a type outside the range
    // changes the Game set.
    return m_Params[index >= 0 && index < GCM_CAMERA_COUNT ? index : GCM_CAMERA_GAME];
}

bool genCameraModule::ProjectToScreen(const P3f& world, float width, float height, float& x, float& y) const
{
    if (!(width > 0.0f && height > 0.0f))
        return false;
    qmMatrix viewProjection;
    viewProjection.SetProduct(m_Projection, m_View);
    const P4f h = qmTransformVector4(P4f(world.x, world.y, world.z, 1.0f), viewProjection);
    // A point at or behind the eye plane has w of 0 or less, and dividing by it would mirror the
    // point onto the screen. x and y are left untouched in that case.
    if (!(h.w > 0.0f))
        return false;
    // The reverse of the mapping in GetWorldRay: 0.5 across a width of 800 gives 600.
    x = (h.x / h.w + 1.0f) * 0.5f * width;
    y = (1.0f - h.y / h.w) * 0.5f * height;
    return std::isfinite(x) && std::isfinite(y);
}

E_GCM_CameraParam genCameraModule::GetCurrentCameraType() const
{
    // The controller's type wins over m_Type, so a type given by SetCurrentCameraType shows only
    // while no controlled camera has a controller.
    if (const genCameraControllerEx* controller = GetControlledController())
        return controller->GetCurrentType();
    return m_Type;
}
