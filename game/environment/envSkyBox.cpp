// envSkyBox: the sky box's cube map, its fade into the six faces, its cube and its drawing at the eye.
#include "envSkyBox.h"

#include "dispDev.h"
#include "envWeatherHooks.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "shdFXEnvSkyBox.h"
#include "shdFXSkyBox.h"
#include "tcTerrainController.h"

#include <cmath>

namespace {

// Keeps a cube map of the sky up to date and draws it around the eye. SetTexture starts a fade,
// Refresh advances it and has RedrawFaces draw the six faces, and Render then shows the cube map
// on the same small cube that the faces were drawn with. Init must have run with a started engine,
// since without its shaders and buffers the drawing calls return early. The cube map does not
// outlive a lost device, so the listener drops it and makes it again. RedrawFaces puts back the
// engine state it changes.
struct SkyVertex
{
    float m_Position[3];
    float m_Direction[3];
};
static_assert(sizeof(SkyVertex) == 24);

// A cube of edge 1 centred on the origin. RedrawFaces draws it as it is, while Render scales it
// and moves it to the eye.
constexpr float s_Corners[8][3] = {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                   {0.5f, -0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},
                                   {0.5f, 0.5f, 0.5f},    {0.5f, -0.5f, 0.5f}};
// Two triangles a side, as indices into s_Corners: 0, 4, 1 and 1, 4, 5 make the side at x = -0.5.
constexpr uint16_t s_Triangles[envSkyBox::INDEX_COUNT] = {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7,
                                                          3, 7, 0, 0, 7, 4, 4, 5, 6, 4, 6, 7, 3, 2, 1, 3, 1, 0};

// The faces in Direct3D's order (+X, -X, +Y, -Y, +Z, -Z): the direction looked along and the up vector.
constexpr float s_Faces[6][2][3] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
                                    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};

constexpr uint32_t s_HighEdge = 512, s_LowEdge = 256;
constexpr int32_t s_QualityLow = 2;
// The edge of the drawn cube in terrain cells, so each side lies 32 cells from the eye.
constexpr float s_CellsAround = 64.0f;

void Normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided by its length.
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// A matrix of sixteen floats in row order (row vectors: the translation in elements 12 to 14).
qmMatrix Rows(const float (&elements)[16])
{
    qmMatrix m;
    for (int i = 0; i < 16; ++i)
        m[i] = elements[i];
    return m;
}

// The left-handed look-at from the origin along the direction (the eye's translation row is then zero).
qmMatrix LookFromOrigin(const float direction[3], const float up[3])
{
    float z[3] = {direction[0], direction[1], direction[2]};
    Normalise(z);
    float x[3];
    Cross(up, z, x);
    Normalise(x);
    float y[3];
    Cross(z, x, y);
    // The axes go into the columns, as row vectors need. For the +X face, z is (1, 0, 0) and up is
    // (0, 1, 0), which gives x = (0, 0, -1) and y = (0, 1, 0).
    return Rows({x[0], y[0], z[0], 0.0f, x[1], y[1], z[1], 0.0f, x[2], y[2], z[2], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
}

// The left-handed perspective of a vertical field of view.
qmMatrix PerspectiveLH(float fovY, float aspect, float nearZ, float farZ)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    // Maps the near plane to depth 0 and the far plane to 1. With 0.1 and 5 the factor is about
    // 1.0204: at z = 5 that is (5.102 - 0.102) / 5 = 1.
    const float depth = farZ / (farZ - nearZ);
    return Rows({xScale, 0.0f, 0.0f, 0.0f, 0.0f, yScale, 0.0f, 0.0f, 0.0f, 0.0f, depth, 1.0f, 0.0f, 0.0f,
                 -nearZ * depth, 0.0f});
}

} // namespace

void envSkyDeviceListener::OnLostDevice()
{
    m_Sky.OnDeviceLost();
}

void envSkyDeviceListener::OnResetDevice()
{
    m_Sky.OnDeviceReset();
}

// The engine is handed a plain pointer to the listener, which this object owns, so the listener
// must leave the engine's list before it is freed. Without an engine no loss or reset is heard.
envSkyBox::envSkyBox() : m_Listener(std::make_unique<envSkyDeviceListener>(*this))
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(m_Listener.get());
}

envSkyBox::~envSkyBox()
{
    m_RenderToCube.reset();
    m_SkyShader.reset();
    // The listener takes itself out of the engine's list as it goes.
    m_Listener.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    // The vertex buffer and the cube map are also known to the engine's controllers, so they are
    // handed back there before the own references go. The sky texture came from outside, so only
    // the reference is dropped.
    if (engine != nullptr && m_Vertices)
        engine->GetVBCtrl().Destroy(m_Vertices);
    m_Vertices.reset();
    m_Indices.reset();
    if (engine != nullptr && m_CubeMap)
        engine->GetTextureCtrl().Unregister(m_CubeMap);
    m_CubeMap.reset();
    m_SkyTexture.reset();
}

void envSkyBox::CreateCubeMap(uint32_t edge)
{
    // The old reference goes first, so without an engine the sky box ends up with no cube map
    // rather than a stale one.
    m_CubeMap.reset();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().CreateCubeTexture(m_CubeMap, qkString(CUBE_NAME), edge, 1, pfD3DUSAGE_RENDERTARGET,
                                                   pfD3DFMT_A8R8G8B8, pfD3DPOOL_DEFAULT);
}

void envSkyBox::Init()
{
    CreateCubeMap(envGetWeatherHooks().m_GetTextureQuality() == s_QualityLow ? s_LowEdge : s_HighEdge);
    // Without a running device (a headless tool's world) there is nothing to draw with: no effect is loaded.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    m_RenderToCube.reset(new shdFXEnvSkyBox);
    m_RenderToCube->LoadEffect(qkString(shdFXEnvSkyBox::FILE));
    m_SkyShader.reset(new shdFXSkyBox);
    m_SkyShader->LoadEffect(qkString(shdFXSkyBox::FILE));

    // Must match SkyVertex: two groups of three floats, 24 bytes, position first.
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_TEXCOORD, 0);
    // A second Init gives the earlier buffer back to the controller before its pointer is
    // overwritten.
    if (m_Vertices)
        engine->GetVBCtrl().Destroy(m_Vertices);
    m_Vertices =
        engine->GetVBCtrl().CreateVBFromDeclaration(8, pfD3DUSAGE_WRITEONLY, declaration, pfD3DPT_TRIANGLELIST);
    if (m_Vertices)
    {
        // Each corner's texture coordinate is its own position: the direction looked up in the cube.
        if (auto* v = static_cast<SkyVertex*>(m_Vertices->GetLockedPointer()))
            for (int i = 0; i < 8; ++i)
                v[i] = {{s_Corners[i][0], s_Corners[i][1], s_Corners[i][2]},
                        {s_Corners[i][0], s_Corners[i][1], s_Corners[i][2]}};
        m_Vertices->Unlock();
    }
    m_Indices = std::make_unique<qgIBDx>();
    if (!m_Indices->Create(INDEX_COUNT, pfD3DUSAGE_WRITEONLY, qgIBDx::FORMAT_INDEX16))
    {
        // With no index buffer DrawCube returns at once, so a failed creation leaves the sky
        // undrawn.
        m_Indices.reset();
        return;
    }
    for (uint32_t i = 0; i < INDEX_COUNT; ++i)
        m_Indices->SetIndex(i, s_Triangles[i]);
    m_Indices->Unlock();
}

void envSkyBox::SetTexture(uint32_t slot, const qgTextureCtrl::Texture& texture)
{
    // Handing over the held texture again must not restart the fade, so a caller may pass it
    // repeatedly.
    if (slot != 1 || texture == m_SkyTexture)
        return;
    if (m_RenderToCube)
        m_RenderToCube->m_Fade = 0.0f;
    m_SkyTexture = texture;
}

void envSkyBox::SetFactor(uint32_t slot, float value)
{
    if (!m_RenderToCube)
        return;
    if (slot == 0)
        m_RenderToCube->m_Factor0 = value;
    else if (slot == 1)
        m_RenderToCube->m_Factor1 = value;
}

float envSkyBox::GetFade() const
{
    return m_RenderToCube ? m_RenderToCube->m_Fade : 0.0f;
}

void envSkyBox::Refresh()
{
    if (!m_SkyTexture || !m_RenderToCube)
        return;
    if (m_FirstRefresh)
    {
        // Just short of 1, so that Advance still has a step to make and the faces are redrawn. At
        // 0.0005 a millisecond the missing 0.001 takes 2 ms of game time, so the first sky appears
        // without a visible fade.
        m_RenderToCube->m_Fade = 0.999f;
        m_FirstRefresh = false;
    }
    const genModuleChrono* chrono = genModuleChrono::Get();
    const float elapsed = chrono != nullptr ? float(chrono->GetGameFrameTime()) : 0.0f;
    if (m_RenderToCube->Advance(elapsed))
        RedrawFaces();
}

void envSkyBox::DrawCube() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Vertices || !m_Indices)
        return;
    m_Vertices->Activate(0);
    m_Indices->Activate();
    // Eight vertices and 36 / 3 = 12 triangles.
    engine->DrawIndexedPrimitive(0, 0, 8, 0, m_IndexCount / 3, pfD3DPT_TRIANGLELIST);
}

void envSkyBox::RedrawFaces()
{
    qgEngineDx* engine = qgEngineDx::Get();
    auto* cube = dynamic_cast<qgCubeTextureDx*>(m_CubeMap.get());
    pfRenderCubeTexture* faces = cube != nullptr ? cube->GetD3DCubeTexture() : nullptr;
    // Leaves before anything is pushed or changed, so the pushes and pops below stay paired.
    if (engine == nullptr || faces == nullptr)
        return;
    pfRenderDevice& device = engine->GetDevice();
    dispDev& wrapper = engine->GetDispDev();
    // The three matrices are kept by hand, while the wrapper's stacks keep the render target,
    // depth surface and viewport. Both must be taken before the loop changes them.
    const qmMatrix view = engine->GetViewMatrix();
    const qmMatrix projection = engine->GetProjectionMatrix();
    const qmMatrix world = engine->GetWorldMatrix();
    wrapper.PushRenderTarget(0);
    // The faces need no depth (the pass tests none), and the frame's depth surface may be smaller than a face.
    wrapper.PushDepthStencil();
    wrapper.PushViewPort();
    device.SetDepthStencilSurface(nullptr);
    // A quarter turn at aspect 1 makes each view cover exactly one face, so the six meet without
    // gap or overlap. The cube's sides, 0.5 away, lie between the planes at 0.1 and 5.
    engine->SetProjectionMatrix(PerspectiveLH(1.5707964f, 1.0f, 0.1f, 5.0f), true);
    qmMatrix identity;
    identity.SetIdentity();
    engine->SetWorldMatrix(identity, true);
    pfD3DSURFACE_DESC level;
    faces->GetLevelDesc(0, level);
    const pfD3DVIEWPORT9 viewport{0, 0, level.Width, level.Height, 0.0f, 1.0f};
    for (uint32_t face = 0; face < 6; ++face)
    {
        engine->SetViewMatrix(LookFromOrigin(s_Faces[face][0], s_Faces[face][1]), true);
        pfRenderSurface* target = faces->GetCubeMapSurface(face, 0);
        // A face that cannot be bound is skipped before a scene is begun, and the others are still
        // drawn.
        if (target == nullptr || device.SetRenderTarget(0, target) != pfD3D_OK)
            continue;
        // Direct3D 9 resets the viewport when target 0 changes, so it is set after the target. For
        // the same reason the saved viewport is popped after the saved target.
        device.SetViewport(viewport);
        // Scenes cannot nest, so one is begun and ended here only when the caller has none open.
        const bool begun = !engine->IsInScene();
        if (begun)
            device.BeginScene();
        if (m_RenderToCube->Begin(nullptr) != 0)
        {
            if (m_RenderToCube->BeginPass(0))
            {
                m_SkyTexture->Activate(1);
                DrawCube();
            }
            m_RenderToCube->End();
        }
        if (begun)
            device.EndScene();
    }
    wrapper.PopRenderTarget(0);
    wrapper.PopDepthStencil();
    wrapper.PopViewPort();
    engine->SetWorldMatrix(world, true);
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
}

void envSkyBox::Render(const P3f& eye)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_SkyTexture || !m_SkyShader || engine == nullptr)
        return;
    tcTerrainController* terrain = tcTerrainController::Get();
    // Without a terrain the default cell size stands in. A cell size of 2 would give a cube of
    // edge 128.
    const float scale =
        s_CellsAround * (terrain != nullptr ? terrain->GetDimensions().m_CellSize : tcMapDimensions().m_CellSize);
    // Centring the cube on the eye keeps the sky at the same distance wherever the camera goes.
    // The lookup direction is a vertex field of its own, so scale and position do not alter it.
    const qmMatrix world =
        Rows({scale, 0.0f, 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f, 0.0f, 0.0f, scale, 0.0f, eye.x, eye.y, eye.z, 1.0f});
    engine->SetWorldMatrix(world, true);
    if (m_SkyShader->Begin(nullptr) == 0)
        return;
    if (m_SkyShader->BeginPass(0))
    {
        if (m_CubeMap)
            m_CubeMap->Activate(0);
        DrawCube();
    }
    m_SkyShader->End();
}

void envSkyBox::RenderAtCamera()
{
    if (const genCameraModule* cameras = genCameraModule::Get())
        Render(cameras->GetCurrentCameraPosition());
}

void envSkyBox::OnDeviceLost()
{
    if (!m_CubeMap)
        return;
    // Direct3D 9 refuses to reset a device while default pool resources remain, so the manager's
    // hold and the own reference both have to go.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().Unregister(m_CubeMap);
    m_CubeMap.reset();
}

void envSkyBox::OnDeviceReset()
{
    // Drops a cube map that is still held when a reset comes without a loss before it, so that two
    // are never registered under the one name.
    OnDeviceLost();
    CreateCubeMap(s_HighEdge);
    // The new cube map has no picture yet, so the fade is put near its end and the next advance
    // redraws the faces with almost the whole sky at once.
    if (m_RenderToCube)
        m_RenderToCube->m_Fade = 0.999f;
}
