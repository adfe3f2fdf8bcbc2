// qgEngineDx: the null device of the render engine, which keeps the state its callers set.
#include "qgEngineDx.h"

#include "motActorMotionBank.h"
#include "qgDrawRecord.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qgRenderTargetDx.h"
#include "qgSamplerStateCache.h"
#include "qgShape3D.h"
#include "qgTextureBank.h"
#include "qgTextureCtrl.h"
#include "qkMem.h"

namespace {

qgEngineDx* s_Engine = nullptr;

} // namespace

void qgScreenShotDx::Start(const char* folder, const char* prefix, uint32_t scale)
{
    m_Folder = folder != nullptr ? folder : "";
    m_Prefix = prefix != nullptr ? prefix : "";
    m_Scale = scale;
    m_Tile = 0;
    m_Views.clear();
}

qmMatrix qgScreenShotDx::GetTileProjection(const qmMatrix& full) const
{
    // Tile (column, row) covers x in [-1 + 2 column / N, -1 + 2 (column + 1) / N] and, from the top, y in
    // [1 - 2 (row + 1) / N, 1 - 2 row / N]; x' = N x + (N - 1 - 2 column) w and y' = N y - (N - 1 - 2 row) w
    // bring it to the whole screen.
    const float n = float(m_Scale == 0 ? 1 : m_Scale);
    const uint32_t scale = m_Scale == 0 ? 1 : m_Scale;
    const float column = float(m_Tile % scale);
    const float row = float(m_Tile / scale);
    qmMatrix stretch;
    stretch.At(0, 0) = n;
    stretch.At(1, 1) = n;
    stretch.At(3, 0) = n - 1.0f - 2.0f * column;
    stretch.At(3, 1) = -(n - 1.0f - 2.0f * row);
    qmMatrix tile(false);
    tile.SetProduct(stretch, full);
    return tile;
}

void qgScreenShotDx::SetView(const qmMatrix& view, const qmMatrix& projection)
{
    m_Views.push_back({m_Tile, view, projection});
}

qgEngineDx::qgEngineDx()
{
    m_Mode.m_Width = m_Width;
    m_Mode.m_Height = m_Height;
    m_Mode.m_RefreshRate = 60;
    m_Mode.m_Format = 4;
    m_Modes.push_back(m_Mode);
    m_Modes.push_back({800, 600, 60, 4});
    m_Modes.push_back({1024, 768, 60, 4});
    m_QuadRenderer = qkNEW(qkMEM_CAT_DEFAULT, qgQuadRenderer);
    m_Shape3D = qkNEW(qkMEM_CAT_DEFAULT, qgShape3D);
    m_TextureBank = qkNEW(qkMEM_CAT_DEFAULT, qgTextureBank);
    m_SamplerStateCache = qkNEW(qkMEM_CAT_DEFAULT, qgSamplerStateCache);
}

qgEngineDx::~qgEngineDx()
{
    // The loaders go before the drawers, as they were added after them.
    qkDELETE(m_TextureBank);
    qkDELETE(m_SamplerStateCache);
    qkDELETE(m_Shape3D);
    qkDELETE(m_QuadRenderer);
    qkDELETE(m_DebugFont);
    if (s_Engine == this)
        s_Engine = nullptr;
}

qgEngineDx* qgEngineDx::Get()
{
    return s_Engine;
}

qgEngineDx* qgEngineDx::Create()
{
    if (s_Engine == nullptr)
        s_Engine = new qgEngineDx();
    return s_Engine;
}

void qgEngineDx::Destroy()
{
    delete s_Engine;
    s_Engine = nullptr;
}

bool qgEngineDx::Init()
{
    m_Initialised = true;
    return true;
}

void qgEngineDx::ChooseDevice(int32_t adapter, const char* deviceType, const char* vertexProcessing,
                              uint32_t colourBits, uint32_t depthBits)
{
    m_Adapter = adapter;
    m_DeviceType = deviceType != nullptr ? deviceType : "";
    m_VertexProcessing = vertexProcessing != nullptr ? vertexProcessing : "";
    m_ColourBits = colourBits;
    m_DepthBits = depthBits;
}

bool qgEngineDx::Start3D()
{
    if (m_FailStart3D)
        return false;
    m_Started = true;
    return true;
}

bool qgEngineDx::Begin3D(void* window)
{
    if (m_FailBegin3D || (m_RequiredFormat != 0 && m_Mode.m_Format != m_RequiredFormat))
    {
        m_LastError = -2005530520; // the device could not be created in this mode
        return false;
    }
    m_Window = window;
    m_LastError = 0;
    return true;
}

void qgEngineDx::End3D()
{
    m_Window = nullptr;
    m_Started = false;
}

bool qgEngineDx::BeginScene()
{
    if (m_InScene)
        return false;
    m_InScene = true;
    ++m_Counters.m_Scenes;
    return true;
}

bool qgEngineDx::EndScene()
{
    if (!m_InScene)
        return false;
    m_InScene = false;
    return true;
}

bool qgEngineDx::DrawStatistics()
{
    if (!m_StatisticsDisplay || m_DebugFont == nullptr)
        return false;
    ++m_Counters.m_StatisticsDraws;
    return true;
}

bool qgEngineDx::SwapBuffers()
{
    ++m_Counters.m_Presents;
    return true;
}

void qgEngineDx::ClearColor()
{
    ++m_Counters.m_ColourClears;
    m_LastClearColor = m_BackgroundColor;
    m_LastClearViewPort = m_ViewPort;
    m_LastClearTarget = m_CurrentTarget;
}

qgRenderTargetDx& qgEngineDx::GetRenderTarget()
{
    if (!m_Target)
        m_Target = std::make_unique<qgRenderTargetDx>(*this, "Engine");
    m_Target->SetUp(m_Width, m_Height, m_BackgroundColor);
    return *m_Target;
}

qgRenderTargetDx& qgEngineDx::GetShadowRenderTarget()
{
    if (!m_ShadowTarget)
    {
        m_ShadowTarget = std::make_unique<qgRenderTargetDx>(*this, "Shadow");
        m_ShadowTarget->SetUp(2048, 2048, 0xFFFFFFFF);
    }
    return *m_ShadowTarget;
}

qgRenderTargetDx& qgEngineDx::GetScaledRenderTarget(float scale, uint32_t clearColour)
{
    qgRenderTargetDx* target = nullptr;
    for (auto& entry : m_ScaledTargets)
        if (entry.first == scale)
            target = entry.second.get();
    if (target == nullptr)
    {
        m_ScaledTargets.emplace_back(scale, std::make_unique<qgRenderTargetDx>(*this, "Scaled"));
        target = m_ScaledTargets.back().second.get();
    }
    target->SetUp(uint32_t(float(m_Width) * scale), uint32_t(float(m_Height) * scale), clearColour);
    return *target;
}

void qgEngineDx::SetClipPlane(uint32_t index, const qmPlane& plane)
{
    SetRenderState(RS_CLIPPLANEENABLE, index < 32 ? 1u << index : 0u);
    m_ClipPlane = plane;
}

void qgEngineDx::DisableClipPlanes()
{
    SetRenderState(RS_CLIPPLANEENABLE, 0);
}

motActorMotionBank& qgEngineDx::GetGraphBank()
{
    if (!m_GraphBank)
        m_GraphBank = std::make_unique<motActorMotionBank>();
    return *m_GraphBank;
}

qgTextureCtrl& qgEngineDx::GetTextureCtrl()
{
    if (!m_TextureCtrl)
        m_TextureCtrl = std::make_unique<qgTextureCtrl>();
    return *m_TextureCtrl;
}

void qgEngineDx::ClearZBuffer(float)
{
    ++m_Counters.m_DepthClears;
    m_LastClearViewPort = m_ViewPort;
    m_LastClearTarget = m_CurrentTarget;
}

void qgEngineDx::SetSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
}

void qgEngineDx::ApplyMode(const qgDisplayModeDx& mode, bool withSize)
{
    m_Mode.m_RefreshRate = mode.m_RefreshRate;
    m_Mode.m_Format = mode.m_Format;
    if (withSize)
    {
        m_Mode.m_Width = mode.m_Width;
        m_Mode.m_Height = mode.m_Height;
        SetSize(mode.m_Width, mode.m_Height);
    }
}

bool qgEngineDx::ChangeResolution(uint32_t width, uint32_t height, uint32_t format, uint32_t refreshRate)
{
    if (m_FailChangeResolution)
        return false;
    m_Mode = {width, height, refreshRate, format};
    SetSize(width, height);
    return true;
}

void qgEngineDx::SetRenderOption(uint32_t option, bool on)
{
    if (on)
        m_RenderOptions |= option;
    else
        m_RenderOptions &= ~option;
}

void qgEngineDx::ApplyProfilerRequests()
{
    if (m_ProfilerStartRequested)
        m_Profiling = true;
    if (m_ProfilerStopRequested)
        m_Profiling = false;
    m_ProfilerStartRequested = false;
    m_ProfilerStopRequested = false;
}

void qgEngineDx::SetFailures(bool start3D, bool begin3D, bool changeResolution)
{
    m_FailStart3D = start3D;
    m_FailBegin3D = begin3D;
    m_FailChangeResolution = changeResolution;
}

void qgEngineDx::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= 256)
        return;
    m_RenderStates[state] = value;
    ++m_DeviceCounters.m_StateChanges;
}

void qgEngineDx::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= 64)
        return;
    m_TextureStageStates[stage][state] = value;
    ++m_DeviceCounters.m_StateChanges;
}

uint32_t qgEngineDx::GetTextureStageState(uint32_t stage, uint32_t state) const
{
    return stage < MAX_STAGES && state < 64 ? m_TextureStageStates[stage][state] : 0;
}

void qgEngineDx::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler >= MAX_STAGES || type >= 16)
        return;
    m_SamplerStates[sampler][type] = value;
    ++m_DeviceCounters.m_StateChanges;
}

uint32_t qgEngineDx::GetSamplerState(uint32_t sampler, uint32_t type) const
{
    return sampler < MAX_STAGES && type < 16 ? m_SamplerStates[sampler][type] : 0;
}

void qgEngineDx::SetMaterial(const float* material17)
{
    for (int i = 0; i < 17; ++i)
        m_Material[i] = material17[i];
    ++m_DeviceCounters.m_StateChanges;
}

void qgEngineDx::SetTexture(uint32_t stage, const void* texture)
{
    if (stage >= MAX_STAGES)
        return;
    m_Textures[stage] = texture;
    ++m_DeviceCounters.m_StateChanges;
}

void qgEngineDx::SetWorldMatrix(const float* matrix16)
{
    for (int i = 0; i < 16; ++i)
        m_WorldMatrix[i] = matrix16[i];
    ++m_DeviceCounters.m_WorldMatrixSets;
}

void qgEngineDx::SetStreamSource(uint32_t stream, const void* buffer)
{
    if (stream == 0)
        m_StreamSource = buffer;
}

void qgEngineDx::SetFVF(uint32_t fvf)
{
    m_FVF = fvf;
    ++m_DeviceCounters.m_FVFSets;
}

void qgEngineDx::DrawPrimitive(uint32_t type, uint32_t start, uint32_t count)
{
    m_LastDraw[0] = type;
    m_LastDraw[1] = start;
    m_LastDraw[2] = count;
    ++m_DeviceCounters.m_DrawCalls;
    m_DeviceCounters.m_Primitives += count;
}

void qgEngineDx::DrawDebugMarker(const float* position, float radius, const uint8_t* colour, uint32_t flags)
{
    (void)flags;
    for (int i = 0; i < 3; ++i)
        m_LastMarker[i] = position[i];
    m_LastMarker[3] = radius;
    for (int i = 0; i < 4; ++i)
        m_LastMarkerColour[i] = colour[i];
    ++m_DeviceCounters.m_Markers;
}
