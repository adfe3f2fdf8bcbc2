// genModuleOptionGraph: the levels and their limits, the settings and rating files, the texture quality stack,
// the shadow refresh and the culling camera.
#include "genModuleOptionGraph.h"

#include "genCameraEx.h"
#include "genCameraModule.h"
#include "proDoodadModule.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgScreenshooter.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qkBenchmark.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSystemInfo.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <algorithm>

namespace {

// Set by Ignite, not by the constructor, so Get() finds a module only once it has been ignited.
// The destructor clears it again.
genModuleOptionGraph* s_Options = nullptr;
// While this is null, UpdateShadowRefresh takes the second viewport as not shown.
genModuleOptionGraph::SecondViewportQuery s_SecondViewport = nullptr;
qkString s_ProgramFolder;

constexpr uint32_t s_FloatRgba64 = 33;
constexpr int32_t s_BadQuality = -4;

// The rating files of each table, row 0 then row 1 (null: not loaded).
const char* const s_RatingFiles[genModuleOptionGraph::TABLE_COUNT][2] = {
    {"Data/Config/RatingCamera_HIGH.xml", "Data/Config/RatingCamera_MEDIUM.xml"},
    {"Data/Config/RatingTexture_HIGH.xml", "Data/Config/RatingTexture_MEDIUM.xml"},
    {"Data/Config/RatingGeometry_HIGH.xml", "Data/Config/RatingGeometry_MEDIUM.xml"},
    {"Data/Config/RatingWater.xml", nullptr},
    {"Data/Config/RatingShadow.xml", nullptr},
};

// Indexed by texture quality: 0 high, 1 medium, 2 low. Quality 3 is accepted by SelectTextureCache
// but has no entry here, so the index must be tested against 3 first.
const char* const s_CacheFolders[] = {"TextureCacheHigh/", "TextureCacheMedium/", "TextureCacheLow/"};

// The class's table while the property manager that owns it lives.
class OptionGraphTable : public qpPropertySet<genModuleOptionGraph>
{
public:
    OptionGraphTable() { s_Current = this; }
    // Clearing the pointer lets GetPropertyTable build a new table after the old one has gone. The
    // comparison keeps the destruction of an older table from wiping out a newer one.
    ~OptionGraphTable() override
    {
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline OptionGraphTable* s_Current = nullptr;
};

// Used by the geometry and texture setters. When memory is short every level comes back as LOW,
// even one below it such as DISABLED.
genEQuality Low(genEQuality level, bool shortOfMemory)
{
    return shortOfMemory ? genEQuality_LOW : level;
}

} // namespace

genModuleOptionGraph::genModuleOptionGraph(wdControllerBase* controller)
    : wdModuleBase(controller), m_Screenshooter(std::make_unique<qgScreenshooter>())
{
}

genModuleOptionGraph::~genModuleOptionGraph()
{
    // Only the module that Get() returns may empty the hooks. Destroying another instance, or one
    // never ignited, leaves the active one connected.
    if (s_Options == this)
    {
        genEmptyOptionGraphHooks();
        s_Options = nullptr;
    }
}

genModuleOptionGraph* genModuleOptionGraph::Get()
{
    return s_Options;
}

// Builds the table on the first call and returns the same one while it lives. Null means that the
// manager or one of the two other tables was not available; nothing is kept in that case, so a
// later call tries again.
qpPropertySet<genModuleOptionGraph>* genModuleOptionGraph::GetPropertyTable()
{
    if (OptionGraphTable::s_Current != nullptr)
        return OptionGraphTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    qpPropertySet<genQualitySettings>* settings = genQualitySettings::GetPropertyTable();
    qpPropertySet<qkBenchmark>* benchmark = qkBenchmark::GetPropertyTable();
    if (manager == nullptr || settings == nullptr || benchmark == nullptr)
        return nullptr;
    OptionGraphTable* table = qkNEW(qkMEM_CAT_PROPERTIES, OptionGraphTable);
    if (table == nullptr)
        return nullptr;
    using C = genModuleOptionGraph;
    table->CreateRootProperty();
    table->AddProperty("UseTSMFrustum", &C::m_UseTSMFrustum);
    // Nests the quality settings under "Settings", which is why their own table has to exist
    // before this one is built.
    table->AddAggregation(settings, &C::m_Settings, "Settings");
    manager->RegisterClass(table);
    return table;
}

void genModuleOptionGraph::SetProgramFolder(const char* folder)
{
    s_ProgramFolder = folder != nullptr ? folder : "";
}

// With the folder "C:/Game", "Data/Config" becomes "C:/Game/Data/Config". The slash is added here,
// so the folder is expected without one at its end. With no folder set, the path stays relative to
// the current directory.
qkString genModuleOptionGraph::ProgramPath(const char* relative)
{
    if (s_ProgramFolder.IsEmpty())
        return qkString(relative);
    qkString path = s_ProgramFolder;
    path = path + "/";
    path = path + relative;
    return path;
}

void genModuleOptionGraph::SetSecondViewportQuery(SecondViewportQuery query)
{
    s_SecondViewport = query;
}

// The argument is ignored and the result is always true: a failure to load or save the settings
// does not stop the module from starting.
bool genModuleOptionGraph::Ignite(const char* name)
{
    // Made before the world, without a controller: the general controller's table takes it later.
    if (GetController() != nullptr)
        wdModuleBase::Ignite("");
    (void)name;
    s_Options = this;
    genFillOptionGraphHooks();
    m_FixedCamera = false;
    LoadSettings();
    // Must follow LoadSettings, which fills in the texture level read here. LoadSettings has also
    // selected that level's cache folder, so the bottom stack entry holds the same quality and
    // popping it leaves the folder as it was.
    PushTextureQuality(m_Settings.m_Texture);
    return true;
}

// Drops a pending InvalidateShadows as well as a pending screenshot. The last camera type is kept,
// so the reset does not itself count as a camera change.
void genModuleOptionGraph::Reset()
{
    m_ShadowRefreshCounter = -1;
    m_ScreenshotRequested = false;
}

// The one level setter that does not call ApplyHardwareLimits, because those limits do not cover
// this level. Like the other setters it ignores values that are not levels and changes memory
// only; SaveSettings has to be called to write the file.
void genModuleOptionGraph::SetLodLevel(genEQuality level)
{
    if (genQualitySettings::IsLevel(level))
        m_Settings.m_PerCamera = level;
}

void genModuleOptionGraph::SetGeometryLevel(genEQuality level)
{
    if (!genQualitySettings::IsLevel(level))
        return;
    m_Settings.m_Geometry = Low(level, IsMemoryShort());
    ApplyHardwareLimits();
}

// Each accepted call adds a stack entry, even when the level stays the same. PopTextureQuality
// brings back the earlier folder and load options but does not touch m_Settings.m_Texture.
void genModuleOptionGraph::SetTextureQuality(genEQuality level)
{
    if (!genQualitySettings::IsLevel(level))
        return;
    m_Settings.m_Texture = Low(level, IsMemoryShort());
    ApplyHardwareLimits();
    // The entry stays on the stack: the new quality holds from here on.
    PushTextureQuality(m_Settings.m_Texture);
}

void genModuleOptionGraph::SetWaterLevel(genEQuality level)
{
    if (!genQualitySettings::IsLevel(level))
        return;
    m_Settings.m_Water = level;
    ApplyHardwareLimits();
}

void genModuleOptionGraph::SetShadowLevel(genEQuality level)
{
    if (!genQualitySettings::IsLevel(level))
        return;
    m_Settings.m_Shadow = level;
    ApplyHardwareLimits();
}

// The level is changed in place. With 256 MB of system memory HIGH becomes LOW and the result is
// false, while LOW stays LOW and the result is true.
bool genModuleOptionGraph::ClampDetailLevel(genEQuality& level) const
{
    if (!IsMemoryShort())
        return true;
    const bool unchanged = level == genEQuality_LOW;
    level = genEQuality_LOW;
    return unchanged;
}

bool genModuleOptionGraph::ClampWaterLevel(genEQuality& level) const
{
    if (!IsMemoryShort() && IsWaterSupported())
        return true;
    const bool unchanged = level == genEQuality_DISABLED;
    level = genEQuality_DISABLED;
    return unchanged;
}

bool genModuleOptionGraph::ClampShadowLevel(genEQuality& level) const
{
    if (!IsMemoryShort() && IsShadowSupported())
        return true;
    const bool unchanged = level == genEQuality_DISABLED;
    level = genEQuality_DISABLED;
    return unchanged;
}

bool genModuleOptionGraph::IsWaterSupported() const
{
    // The low word holds the shader version, major number in its high byte: 2.0 is 0x200 and
    // passes, 1.4 is 0x104 and fails. Without an engine water counts as unsupported, so
    // ClampWaterLevel disables it.
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && (engine->GetPixelShaderVersion() & 0xFFFF) >= 0x200 &&
           engine->HasTextureFormat(s_FloatRgba64);
}

bool genModuleOptionGraph::IsShadowSupported() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    const qgShadowMapCtrl& shadows = engine->GetShadowMapCtrl();
    return shadows.IsRenderPath0() || shadows.IsRenderPath1();
}

// The result speaks for water alone: it can be true although texture, geometry or shadows were
// lowered. The per-camera level is left as it is.
bool genModuleOptionGraph::ApplyHardwareLimits()
{
    const bool shortOfMemory = IsMemoryShort();
    if (shortOfMemory)
    {
        m_Settings.m_Texture = genEQuality_LOW;
        m_Settings.m_Geometry = genEQuality_LOW;
    }
    ClampShadowLevel(m_Settings.m_Shadow);
    return ClampWaterLevel(m_Settings.m_Water);
}

void genModuleOptionGraph::ComputeRatedLevels()
{
    // Stands in when no benchmark has been loaded, so that the ratings can still be tested.
    const qkBenchmark empty;
    const qkBenchmark& benchmark = m_Benchmark ? *m_Benchmark : empty;
    genEQuality rated[TABLE_COUNT] = {};
    for (int32_t table = 0; table < TABLE_COUNT; ++table)
    {
        // Rows 2 and 3 ask for nothing, so a row is always met by then.
        int32_t row = 0;
        // The row number becomes the level. A machine that fails row 0 of the texture table but
        // meets row 1 gets genEQuality(1). Water and shadow load no file for row 1, so unless that
        // rating is filled in elsewhere they end at 0 or 1 before the hardware limits.
        while (row < 3 && !m_Ratings[table][row].IsMet(benchmark, m_SystemMemory, m_VideoMemory))
            ++row;
        rated[table] = genEQuality(row);
    }
    m_Settings.m_PerCamera = rated[TABLE_LOD];
    m_Settings.m_Texture = rated[TABLE_TEXTURE];
    m_Settings.m_Geometry = rated[TABLE_GEOMETRY];
    m_Settings.m_Water = rated[TABLE_WATER];
    m_Settings.m_Shadow = rated[TABLE_SHADOW];
    ApplyHardwareLimits();
}

// Depends on BuildResolutionList having run: while the list is empty every request ends in the
// default resolution. The default itself is not looked up in the list.
void genModuleOptionGraph::SetResolution(uint32_t width, uint32_t height)
{
    if (IsResolutionListed(width, height))
        m_Settings.m_Resolution = qpP2u32{{width, height}};
    else
        m_Settings.m_Resolution = m_Settings.m_DefaultResolution;
}

void genModuleOptionGraph::BuildResolutionList()
{
    m_Resolutions.clear();
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    for (const qgDisplayModeDx& mode : engine->GetModeList())
    {
        // The 16-bit formats (and the 15-bit one) are left out.
        const bool sixteenBits = mode.m_Format >= 1 && mode.m_Format <= 3;
        // Both sides have to reach the minimum: 1024x768 is kept, but 1280x720 is dropped for its
        // height.
        if (mode.m_Height < 768 || mode.m_Width < 1024 || sixteenBits)
            continue;
        // The device can list one size several times, for example once per refresh rate; the page
        // of choices needs it once.
        if (!IsResolutionListed(mode.m_Width, mode.m_Height))
            m_Resolutions.emplace_back(mode.m_Width, mode.m_Height);
    }
}

bool genModuleOptionGraph::IsResolutionListed(uint32_t width, uint32_t height) const
{
    return std::find(m_Resolutions.begin(), m_Resolutions.end(), std::make_pair(width, height)) != m_Resolutions.end();
}

bool genModuleOptionGraph::SaveSettings()
{
    const qkString path = ProgramPath(SETTINGS_FILE);
    if (m_Settings.SaveXML(path.c_str()))
        return true;
    qkREPORT(qkERR_FILE_WRITE,
             "genModuleOptionGraph: the graphics options could not be written to %s; the levels "
             "are used all the same",
             path.c_str());
    return false;
}

// The order matters: the benchmark, the memory sizes and the rating files are the input of
// ComputeRatedLevels, and the resolution list must exist before the loaded resolution is checked
// against it.
void genModuleOptionGraph::LoadSettings()
{
    // The results, ratings and settings are written under the program folder's "Data/Config".
    for (const char* folder : {"Data", "Data/Config"})
    {
        const qkString path = ProgramPath(folder);
        if (!qkIsDirectoryPath(path))
            qkMakeDirectory(path);
    }
    if (!m_Benchmark)
    {
        m_Benchmark = std::make_unique<qkBenchmark>();
        m_Benchmark->LoadOrRun(ProgramPath(BENCHMARK_FILE).c_str(), true, m_BenchmarkRan);
    }
    BuildResolutionList();
    // Without system information the sizes keep their earlier values. They start at 0, which
    // IsMemoryShort treats as short.
    if (const qkSystemInfo* info = qkSystemInfo::Get())
    {
        m_SystemMemory = uint32_t(info->GetPhysicalMemory());
        m_VideoMemory = info->GetDisplayMemory();
    }
    for (int32_t table = 0; table < TABLE_COUNT; ++table)
        for (int32_t row = 0; row < 2; ++row)
            if (s_RatingFiles[table][row] != nullptr)
                m_Ratings[table][row].LoadOrCreate(ProgramPath(s_RatingFiles[table][row]).c_str());
    const bool loaded = m_Settings.LoadXML(ProgramPath(SETTINGS_FILE).c_str());
    // A new benchmark run replaces the levels even when the settings file loaded, since they are
    // then rated again from its results.
    if (!loaded || m_BenchmarkRan)
    {
        ComputeRatedLevels();
        SaveSettings();
    }
    // A saved size may be missing from the current mode list, for instance after a change of
    // monitor.
    if (!IsResolutionListed(m_Settings.m_Resolution[0], m_Settings.m_Resolution[1]))
        m_Settings.m_Resolution = m_Settings.m_DefaultResolution;
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        // The base scale, set before any entry is pushed. It knows two steps only; the push in
        // Ignite then sets the exact one, so quality 2 has 0.5 here and 0.25 afterwards.
        textures.SetSizeScale(m_Settings.m_Texture == genEQuality_HIGH ? 1.0f : 0.5f);
        textures.SetMipSetting(32);
        textures.SetColorDepth(2);
        textures.SetUseDDSCache(true);
        textures.SetGenerateDDS(true);
    }
    for (const char* folder : s_CacheFolders)
    {
        const qkString path = ProgramPath(folder);
        if (!qkIsDirectoryPath(path))
            qkMakeDirectory(path);
    }
    SelectTextureCache(m_Settings.m_Texture);
}

// For a value outside 0 to 3 the unchanged current quality is returned, so PushTextureQuality
// still stores a value that can be restored. The quality is recorded even when there is no engine
// to receive the folder.
int32_t genModuleOptionGraph::SelectTextureCache(int32_t quality)
{
    if (quality < 0 || quality > 3)
    {
        qkREPORT(s_BadQuality, "invalide texture quality settings");
        return m_CacheQuality;
    }
    const int32_t previous = m_CacheQuality;
    m_CacheQuality = quality;
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        textures.SetCacheFolder(qkString(quality < 3 ? s_CacheFolders[quality] : ""));
        const qkString folder = textures.GetCacheFolder();
        if (!folder.IsEmpty())
        {
            const qkString path = ProgramPath(folder.c_str());
            if (!qkIsDirectoryPath(path))
                qkMakeDirectory(path);
        }
    }
    return previous;
}

// Stores the quality being left, not the new one. From quality 0, pushing 2 stores 0, selects
// "TextureCacheLow/" and scales by 0.25; the matching pop selects "TextureCacheHigh/" again.
void genModuleOptionGraph::PushTextureQuality(int32_t quality)
{
    const int32_t previous = SelectTextureCache(quality);
    m_TextureQualities.push_back(previous);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgTextureCtrl& textures = engine->GetTextureCtrl();
    // Comes before SetSizeScale so that the new scale applies to the pushed options and the pop
    // can bring back the old ones.
    textures.PushLoadOptions();
    if (quality >= 0 && quality <= 2)
        textures.SetSizeScale(quality == 0 ? 1.0f : (quality == 1 ? 0.5f : 0.25f));
    else
        qkREPORT(s_BadQuality, "invalide texture settings");
}

// Does nothing on an empty stack, so a surplus call does no harm.
void genModuleOptionGraph::PopTextureQuality()
{
    if (m_TextureQualities.empty())
        return;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().PopLoadOptions();
    SelectTextureCache(m_TextureQualities.back());
    m_TextureQualities.pop_back();
}

// Run once per frame by PrepareRender, since each call advances the counter. A shown second
// viewport gives 0 on every frame.
void genModuleOptionGraph::UpdateShadowRefresh()
{
    m_ShadowRefreshPeriod = SHADOW_REFRESH_PERIOD;
    const genCameraModule* cameras = genCameraModule::Get();
    // Without a camera module the game camera is assumed, which belongs to the types refreshed
    // only on demand.
    const int32_t type = cameras != nullptr ? int32_t(cameras->GetCurrentCameraType()) : GCM_CAMERA_GAME;
    const bool secondViewport = s_SecondViewport != nullptr && s_SecondViewport();
    // Tested first, so an invalidation or a camera change also reaches the on-demand cameras: they
    // get 0 for one frame and fall back to -1 on the next.
    if (secondViewport || type != m_LastCameraType || m_ShadowRefreshCounter == -2)
        m_ShadowRefreshCounter = 0;
    else if (type == GCM_CAMERA_STREET || type == GCM_CAMERA_NEIGHBOUR || type == GCM_CAMERA_GAME ||
             type == GCM_CAMERA_MAPPY || type == GCM_CAMERA_HIGH_GAME || type == GCM_CAMERA_UP)
        m_ShadowRefreshCounter = -1;
    else
        m_ShadowRefreshCounter = (m_ShadowRefreshCounter + 1) % m_ShadowRefreshPeriod;
    m_LastCameraType = type;
}

// The shadow schedule comes before the early returns, so it keeps running while the culling camera
// is fixed or no camera exists. In both cases the last captured volume stays in use.
void genModuleOptionGraph::PrepareRender()
{
    UpdateShadowRefresh();
    if (m_ShadowRefreshCounter == 0)
        if (proDoodadModule* doodads = proDoodadModule::Get())
            doodads->RefreshAll();
    if (m_FixedCamera)
        return;
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    qgCamera& render = camera->GetRenderCamera();
    // Brings the matrices up to date before they are copied, so that culling does not work with
    // those of an earlier frame.
    render.UpdateMatrices();
    m_CullingView = render.m_View;
    m_CullingProjection = render.m_Projection;
    render.GetFrustum(m_CullingVolume);
    m_HasCullingVolume = true;
}

// Requests are a flag, not a count: several made before this call give one picture.
void genModuleOptionGraph::Render()
{
    if (!m_ScreenshotRequested)
        return;
    TakeScreenshot();
    m_ScreenshotRequested = false;
}
