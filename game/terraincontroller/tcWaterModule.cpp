// tcWaterModule: the water's geometry, waves, drawing paths, reflection plane and saved block.
#include "tcWaterModule.h"

#include "cVirtualTable.h"
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "fxWaterHeightSum.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qmPlane.h"
#include "shdFXWater.h"
#include "shdQKLoader.h"
#include "shdQKWaterReflection.h"
#include "tcFoam.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcWaterSurface.h"
#include "wdGeneralHooks.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Direct3D's pixel shader version codes hold the major number in the second lowest byte and the
// minor in the lowest, so versions compare as plain integers.
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;
constexpr uint32_t s_TriangleStrip = 5;
constexpr uint32_t s_LowestDetail = 2;
// Declaration types and usages.
constexpr uint32_t s_Float2 = 1, s_Float3 = 2, s_Colour = 4;
constexpr uint32_t s_UsagePosition = 0, s_UsageNormal = 3, s_UsageTexCoord = 5, s_UsageTangent = 6, s_UsageBinormal = 7,
                   s_UsageColour = 10;
// A string of the block: its length, then its bytes.
constexpr uint32_t s_MaxString = 4096;

bool IsReading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
}

const tcTerrainController* Terrain(wdControllerBase* controller)
{
    return static_cast<const tcTerrainController*>(controller);
}

} // namespace

// The fallback wave map's layers, targets and source, made on first use.
struct tcWaterModule::WaveResources
{
    // The three targets are the post-effect engine's, kept in use for the resources' life and given back to
    // its pool with them.
    ~WaveResources()
    {
        // The pool may be gone before the module; then the targets are only dropped with their
        // references. Slots left empty by a failed creation are skipped.
        if (fxEngine* effects = fxEngine::Get())
            for (const auto* target : {&m_Source, &m_Normal, &m_Sum})
                if (*target)
                    effects->ReleaseRenderTarget(*target);
    }
    fxWaterHeightSum m_HeightSum;
    fxCopyLayer m_Blit;
    boost::shared_ptr<fxRenderTarget> m_Source, m_Normal, m_Sum;
    boost::shared_ptr<qgTextureDx> m_Waves;
    // Stays 0 unless all three targets were made with their textures, and so doubles as the sign
    // that the wave map can be built.
    uint32_t m_Side = 0;
};

tcWaterModule::tcWaterModule(wdControllerBase* controller) : wdModuleBase(controller) {}

tcWaterModule::~tcWaterModule()
{
    Shutdown();
}

// A missing engine counts as fixed function, which keeps callers off the shader path.
bool tcWaterModule::UsesFixedFunction()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() < s_PixelShader11;
}

bool tcWaterModule::IsWaterQualityHigh() const
{
    return wdGetGeneralHooks().m_IsWaterQualityHigh();
}

// The result is the base class's alone: a SetUp that finds no engine does not fail the ignition,
// and can be called again later.
bool tcWaterModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    SetUp();
    return ok;
}

// Can be called repeatedly: each part is made only when its pointer is null, while the geometry is
// rebuilt every time.
bool tcWaterModule::SetUp()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    if (m_Effect == nullptr)
    {
        cVirtualTable* files = cVirtualTable::Get();
        const qkString* path = files != nullptr ? files->Find(EFFECT_FILE) : nullptr;
        m_Effect = shdFXWater::Create();
        m_Effect->Load(path != nullptr ? path->c_str() : nullptr);
    }
    if (m_Surface == nullptr && engine->GetPixelShaderVersion() >= s_PixelShader20 && engine->HasTextureFormat(33))
    {
        m_Surface = qkNEW(7, tcWaterSurface);
        m_Surface->Reset();
    }
    if (tcGetTerrainShaderHooks().m_GetDetailLevel() != s_LowestDetail)
        CreateFoam();
    // Must follow the creation of the surface, which gets its size and height only from this call.
    RebuildGeometry();
    m_SetUp = true;
    return true;
}

void tcWaterModule::CreateFoam()
{
    if (m_Foam == nullptr)
        m_Foam = qkNEW(7, tcFoam);
}

// Each pointer is cleared after its deletion, so the second call made by the destructor finds
// nothing left to free. The base class is shut down only while the module is still registered.
bool tcWaterModule::Shutdown()
{
    if (m_Foam != nullptr)
        qkDELETE(m_Foam);
    m_Foam = nullptr;
    if (m_Surface != nullptr)
        qkDELETE(m_Surface);
    m_Surface = nullptr;
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
    m_Effect = nullptr;
    if (m_Waves != nullptr)
        qkDELETE(m_Waves);
    m_Waves = nullptr;
    if (m_PlaneBuffer.Get())
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_PlaneBuffer.Get());
    m_PlaneBuffer.Set(boost::shared_ptr<qgVBDx>());
    m_SetUp = false;
    return IsRegistered() ? wdModuleBase::Shutdown() : true;
}

void tcWaterModule::RebuildGeometry()
{
    const tcTerrainController* terrain = Terrain(GetController());
    if (terrain == nullptr)
        return;
    const tcMapDimensions& d = terrain->GetDimensions();
    // The span is one less than the count: 513 at a cell size of 100 reach 51200 units. The
    // texture coordinates use the full count and repeat once every eight cells, here 64.125 times.
    const float x = d.m_CellSize * float(d.m_CellsX - 1), y = d.m_CellSize * float(d.m_CellsY - 1);
    const float h = GetWaterHeight();
    const float u = float(d.m_CellsX) * 0.125f, v = float(d.m_CellsY) * 0.125f;
    if (m_Surface != nullptr)
    {
        m_Surface->SetWidthDepth(qpP2f{{x, y}});
        m_Surface->SetTranslation(qpP3f{{0.0f, 0.0f, h}});
    }
    // Strip order: (0,y), (0,0), (x,y), (x,0), so four vertices make two triangles. The second
    // texture coordinate grows as y falls.
    const float corners[4][4] = {{0, y, 0, 0}, {0, 0, 0, v}, {x, y, u, 0}, {x, 0, u, v}};
    m_PlaneVertices.clear();
    // The normal points up, the tangent along +x and the binormal along -y, matching the
    // directions in which the two texture coordinates grow.
    for (const auto& c : corners)
        m_PlaneVertices.push_back({{c[0], c[1], h}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {c[2], c[3]}, 0xFFFFFFFFu});

    // The vertices above are kept even without an engine; only the device buffer depends on it.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (m_PlaneBuffer.Get())
        engine->GetVBCtrl().Destroy(m_PlaneBuffer.Get());
    // The slot is emptied before the new buffer is made, so a failure below leaves no plane at all
    // and Render skips it instead of drawing the old level.
    m_PlaneBuffer.Set(boost::shared_ptr<qgVBDx>());
    const bool fixed = UsesFixedFunction();
    qgVBDeclaration declaration;
    declaration.Reset();
    declaration.Add(s_Float3, s_UsagePosition);
    declaration.Add(s_Float3, s_UsageNormal);
    // The order of these elements must match the fields of PlaneVertex, because the vertices are
    // copied as raw bytes.
    if (!fixed)
    {
        declaration.Add(s_Float3, s_UsageTangent);
        declaration.Add(s_Float3, s_UsageBinormal);
        declaration.Add(s_Float2, s_UsageTexCoord);
        declaration.Add(s_Colour, s_UsageColour);
    }
    boost::shared_ptr<qgVBDx> buffer =
        engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_WRITEONLY, declaration, s_TriangleStrip);
    auto* out = buffer ? static_cast<uint8_t*>(buffer->GetLockedPointer()) : nullptr;
    if (out == nullptr)
        return;
    const uint32_t stride = buffer->GetStride();
    for (uint32_t i = 0; i < 4; ++i)
    {
        const PlaneVertex& p = m_PlaneVertices[i];
        // Position and normal are six floats, 24 bytes, which is all the fixed-function
        // declaration holds. The whole vertex has 14 floats and a colour, 60 bytes.
        std::memcpy(out + i * stride, &p, fixed ? 24 : sizeof(PlaneVertex));
    }
    buffer->Unlock();
    m_PlaneBuffer.Set(buffer);
}

// The first offset scrolls along its second component only, the other along both: ten seconds move
// it by 1.0 and 0.466. The wrap keeps the offsets small enough for fine steps in float: 3999.95 +
// 0.1 becomes 0.05.
void tcWaterModule::AdvanceWaves(float seconds)
{
    const float speedA[2] = {0.0f, 0.0333f}, speedB[2] = {0.1f, 0.0466f};
    for (int i = 0; i < 2; ++i)
    {
        m_WaveOffsetA[i] = std::fmod(m_WaveOffsetA[i] + speedA[i] * seconds, WRAP);
        m_WaveOffsetB[i] = std::fmod(m_WaveOffsetB[i] + speedB[i] * seconds, WRAP);
    }
}

void tcWaterModule::Process()
{
    uint32_t frame = 0, real = 0;
    if (!tcGetTerrainShaderHooks().m_GetRealTime(frame, real))
    {
        qkClock* clock = qkGlobals::GetClock();
        real = clock != nullptr ? uint32_t(clock->GetTime()) : 0;
        // The first call and a clock that ran backwards give a step of 0 instead of a jump. From
        // 5000 to 5016 the step is 16, passed on as 0.016 seconds.
        frame = m_LastClock != 0 && real >= m_LastClock ? real - m_LastClock : 0;
        m_LastClock = real;
    }
    AdvanceWaves(float(frame) * 0.001f);
}

void tcWaterModule::PrepareRender()
{
    if (IsWaterQualityHigh() || m_Effect == nullptr)
        return;
    float colour[4];
    // When the hook gives no colour, the effect keeps the one it had.
    if (tcGetTerrainShaderHooks().m_GetWaterColour(colour))
        m_Effect->SetWaterColour(colour);
}

bool tcWaterModule::MakeWaveResources()
{
    // Creation is tried once: if a target failed, later calls return false until Shutdown frees
    // the resources. A missing engine returns before anything is made, so that case is tried
    // again.
    if (m_Waves != nullptr)
        return m_Waves->m_Side != 0;
    qgEngineDx* engine = qgEngineDx::Get();
    fxEngine* effects = fxEngine::Get();
    if (engine == nullptr || effects == nullptr)
        return false;
    m_Waves = qkNEW(7, WaveResources);
    WaveResources& w = *m_Waves;
    // All three targets share this side, 128 at the lowest detail and 256 otherwise. It is chosen
    // at creation, so a later change of detail does not resize them.
    const uint32_t side = tcGetTerrainShaderHooks().m_GetDetailLevel() == s_LowestDetail ? 128 : 256;
    w.m_HeightSum.Init();
    w.m_HeightSum.CreatePixelShader(cVirtualTable::PathOrName(fxWaterHeightSum::SHADER_FILE).c_str());
    w.m_Blit.Init();
    // Targets of the back buffer's format, without depth.
    w.m_Source = effects->GetRenderTarget({side, side}, 37, false, false);
    w.m_Normal = effects->GetRenderTarget({side, side}, 37, false, false);
    w.m_Sum = effects->GetRenderTarget({side, side}, 37, false, false);
    engine->GetTextureCtrl().LoadTexture(w.m_Waves, cVirtualTable::PathOrName("Water_grayscale.tga"), 0);
    if (w.m_Source && w.m_Normal && w.m_Sum && w.m_Source->GetTexture() && w.m_Normal->GetTexture() &&
        w.m_Sum->GetTexture())
        w.m_Side = side;
    return w.m_Side != 0;
}

uint32_t tcWaterModule::GetWaveTextureSide() const
{
    return m_Waves != nullptr ? m_Waves->m_Side : 0;
}

// Runs a chain in which each step reads the one before: the grayscale texture is copied to the
// source target, two shifted readings of it are summed, and the sum is turned into normals for the
// effect. The device state is saved before and put back after.
void tcWaterModule::UpdateWaveNormalMap()
{
    if (!MakeWaveResources() || m_Effect == nullptr)
        return;
    WaveResources& w = *m_Waves;
    qgEngineDx* engine = qgEngineDx::Get();
    pfRenderDevice& device = engine->GetDevice();
    // The layers draw into the wave textures with their own viewport and states; the frame's are kept.
    pfD3DVIEWPORT9 viewport;
    device.GetViewport(viewport);
    const uint32_t fvf = device.GetFVF();
    // Stage states 1 to 5 (colour and alpha operations and arguments), 11 (coordinate index); render states
    // 7, 14, 15, 22, 27 and 60 (texture factor).
    static const uint32_t s_StageStates[] = {1, 2, 3, 4, 5, 6, 11};
    static const uint32_t s_RenderStates[] = {7, 14, 15, 19, 20, 22, 27, 60};
    // Both arrays take their size from the lists above, and the saving and restoring loops run
    // over the same lists, so a further state only needs adding there.
    uint32_t stages[4][std::size(s_StageStates)];
    uint32_t states[std::size(s_RenderStates)];
    for (uint32_t stage = 0; stage < 4; ++stage)
        for (size_t i = 0; i < std::size(s_StageStates); ++i)
            stages[stage][i] = engine->GetTextureStageState(stage, s_StageStates[i]);
    for (size_t i = 0; i < std::size(s_RenderStates); ++i)
        states[i] = engine->GetRenderState(s_RenderStates[i]);
    w.m_Blit.Copy(*w.m_Source, w.m_Waves);
    qkClock* clock = qkGlobals::GetClock();
    // The clock is in milliseconds, so t grows by 1 in 20 seconds, one full width of the texture.
    // Without a clock the waves stand still.
    const float t = (clock != nullptr ? float(clock->GetTime()) : 0.0f) * 0.00005f;
    // Mirrored in u then moved along u; and moved along both axes.
    const float a[16] = {-1, 0, 0, 0, 0, 1, 0, 0, t, 0, 1, 0, 0, 0, 0, 1};
    // The shift sits in the third row. At 10000 ms t is 0.5, so this reading is moved by 0.55 and
    // 0.1 while the mirrored one is moved by 0.5 in u.
    const float b[16] = {1, 0, 0, 0, 0, 1, 0, 0, 1.1f * t, 0.2f * t, 1, 0, 0, 0, 0, 1};
    const boost::shared_ptr<qgTextureDx> source = w.m_Source->GetTexture();
    w.m_HeightSum.Run(*w.m_Sum, source, a, source, b);
    fxEngine::Get()->ConvertGrayscaleToNormalMap(w.m_Normal, w.m_Sum);
    m_Effect->SetNormalMap(w.m_Normal->GetTexture());
    // Direct3D 9 resets the viewport to the whole target whenever a render target is set, so the
    // saved one has to be put back after the last layer.
    device.SetViewport(viewport);
    device.SetFVF(fvf);
    for (uint32_t stage = 0; stage < 4; ++stage)
    {
        for (size_t i = 0; i < std::size(s_StageStates); ++i)
            engine->SetTextureStageState(stage, s_StageStates[i], stages[stage][i]);
        // The textures are cleared, not restored: whatever draws next must bind its own.
        engine->SetTexture(stage, nullptr);
    }
    for (size_t i = 0; i < std::size(s_RenderStates); ++i)
        engine->SetRenderState(s_RenderStates[i], states[i]);
}

void tcWaterModule::UpdateWaterSettings(uint32_t realMilliseconds)
{
    shdQKLoader& loader = GetShdQKLoader();
    // The hook fills a copy, so when it returns false the loader's settings stay as they were,
    // whatever it wrote. The time is set in either case.
    shdQKWaterSettings water = loader.GetSettings().m_Water;
    if (tcGetTerrainShaderHooks().m_GetDayEffectWater(water))
        loader.GetSettings().m_Water = water;
    loader.SetTime(realMilliseconds);
}

qgTextureDx* tcWaterModule::GetWaveNormalMap() const
{
    return m_Effect != nullptr ? m_Effect->GetNormalMap() : nullptr;
}

// Updates the shared water settings, then draws either the reflecting surface or the plane, and
// the foam last. High quality on a device without the surface falls back to the plane.
void tcWaterModule::Render()
{
    qkPROBASE_SCOPE("Water render");
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    uint32_t frame = 0, real = 0;
    // Without the hook's time this uses the clock value Process stored, so Process has to run
    // first in the frame.
    if (!tcGetTerrainShaderHooks().m_GetRealTime(frame, real))
        real = m_LastClock;
    UpdateWaterSettings(real);
    if (IsWaterQualityHigh() && m_Surface != nullptr)
    {
        float block[12];
        // The defaults replace the whole block of twelve floats when the hook gives none.
        if (!tcGetTerrainShaderHooks().m_GetWaterParameters(block))
            std::memcpy(block, shdQKWaterReflection::DEFAULT_WATER_PARAMETERS, sizeof(block));
        GetShdQKLoader().SetWaterParameters(block);
        qkPROBASE_SCOPE("ReflectionSurface Render");
        m_Surface->Draw();
    }
    else if (m_Effect != nullptr && m_PlaneBuffer.Get())
    {
        // The wave map is made when the plane is drawn: the frame's other screens (the loading screen) keep
        // their device as they set it.
        if (!UsesFixedFunction())
            UpdateWaveNormalMap();
        engine->SetWorldMatrix(qmMatrix(true), true);
        qgVBDx* buffer = m_PlaneBuffer.Get().get();
        // End is called only after a Begin that succeeded; a failed one skips the plane, and the
        // foam is still drawn.
        if (m_Effect->Begin(nullptr))
        {
            const uint32_t passes = m_Effect->GetEffectPassCount();
            for (uint32_t pass = 0; pass < passes; ++pass)
            {
                m_Effect->BeginPass(pass);
                // The offsets that AdvanceWaves scrolled are handed over again in every pass,
                // between its BeginPass and the draw.
                m_Effect->SetDrawParameters(pass, m_WaveOffsetA, m_WaveOffsetB);
                buffer->Activate(0);
                buffer->Draw(0, 2);
                m_Effect->EndPass();
            }
            m_Effect->End();
        }
    }
    // Drawn after the water on either path, and also when neither the surface nor the plane could
    // be drawn.
    if (m_Foam != nullptr)
    {
        qkPROBASE_SCOPE("Foam render");
        m_Foam->Draw();
    }
}

// On false the output is left untouched. The bias is added to w alone, which shifts the plane
// along its normal without tilting it.
bool tcWaterModule::GetReflectionPlane(qmPlane& out) const
{
    if (m_Surface == nullptr)
        return false;
    m_Surface->GetReflectionPlane(out);
    out.w += m_Surface->GetClipBias();
    return true;
}

const qgVBDx* tcWaterModule::GetPlaneBuffer() const
{
    return m_PlaneBuffer.Get().get();
}

// Writing puts out two zero lengths, eight bytes, so the block keeps its layout though the text is
// no longer held.
bool tcWaterModule::SerializeStrings(qkStreamIO& stream, bool reading)
{
    // Two strings, read within the bytes left and dropped; written empty.
    for (int i = 0; i < 2; ++i)
    {
        uint32_t length = 0;
        if (reading ? stream.Read(&length, 4, 1) != 1 : stream.Write(&length, 4, 1) != 1)
            return false;
        if (!reading)
            continue;
        // Checked before any byte is skipped, so a corrupt length can neither run past the stream
        // nor cause a long loop.
        if (length > s_MaxString || length > stream.GetRemaining())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[tcWaterModule] a string of %u bytes runs past the water block", length);
            return false;
        }
        char buffer[256];
        // Skips the text through a small fixed buffer: 600 bytes go in steps of 256, 256 and 88.
        for (uint32_t left = length; left > 0;)
        {
            const uint32_t step = left < sizeof(buffer) ? left : uint32_t(sizeof(buffer));
            if (stream.Read(buffer, 1, step) != step)
                return false;
            left -= step;
        }
    }
    return true;
}

// The block is the version, the foam (from 6), two strings (from 3) and the level (from 2). One
// path reads and writes, so the order of the steps is the file format. Writing uses the current
// version and so puts out every part.
bool tcWaterModule::Serialize(qkStreamIO& stream)
{
    qkPROBASE_SCOPE("tcWaterModule::Serialize");
    const bool reading = IsReading(stream);
    uint32_t version = VERSION;
    if (reading ? stream.Read(&version, 4, 1) != 1 : stream.Write(&version, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[tcWaterModule] the water block has no version");
        return false;
    }
    bool ok = true;
    if (version >= 5 && version <= 7)
    {
        if (m_Foam == nullptr)
        {
            // A foam of its own reads the block and lets it go.
            tcFoam scratch;
            // Version 5 has no foam data to read. When writing without a foam, the scratch one
            // puts out its block, so the parts after it stay where a reader expects them.
            ok = version == 5 || scratch.Serialize(stream);
        }
        else if (version >= 6)
            ok = m_Foam->Serialize(stream);
    }
    if (ok && version >= 3 && version <= 7)
        ok = SerializeStrings(stream, reading);
    if (ok && version >= 2 && version <= 7)
    {
        // Starts from the current level, which is what gets written. When reading, the member
        // changes only after a full read, so a short stream leaves it alone.
        uint16_t level = m_WaterLevel;
        ok = reading ? stream.Read(&level, 2, 1) == 1 : stream.Write(&level, 2, 1) == 1;
        if (ok && reading)
            m_WaterLevel = level;
        if (!ok)
            qkREPORT(qkERR_CORRUPT_DATA, "[tcWaterModule] the water block ends before its level");
    }
    if (!ok)
        return false;
    if (reading)
    {
        // Levels from versions before 7 are read only to move past them, then replaced: a version
        // 6 block holding 5000 still ends with 3750.
        if (version < 7)
            m_WaterLevel = DEFAULT_WATER_LEVEL;
        // The plane and the surface still have the old height at this point and must be rebuilt
        // for the level just loaded.
        RebuildGeometry();
    }
    return true;
}
