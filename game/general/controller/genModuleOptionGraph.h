// genModuleOptionGraph: the graphics quality the program renders with, rated once per machine and saved.
#pragma once

#include "genPerformanceRating.h"
#include "genQualitySettings.h"
#include "qkString.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qpIteratorMaster.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class proPrototype;
class qkBenchmark;
class qgScreenshooter;
template <class T> class qpPropertySet;

// Holds the five quality levels and the resolution (its settings), rates the machine against the rating
// tables with the benchmark the first time, limits every level to what the device and the memory allow,
// selects the texture cache folder of the texture quality, schedules the shadow-map refresh, keeps the culling
// camera, takes screenshots on request and keeps the large buildings always drawn. One for the program: the
// frame's static start-up makes and ignites it before the world, and the general controller's table takes it.
// Its files resolve under the program folder ("Data/Config/...").
class genModuleOptionGraph : public wdModuleBase, public qpIteratorMaster
{
public:
    static constexpr const char* SETTINGS_FILE = "Data/Config/GraphicOption.xml";
    static constexpr const char* BENCHMARK_FILE = "Data/Config/BenchmarkResults.xml";
    static constexpr int32_t SHADOW_REFRESH_PERIOD = 4;
    enum Table : int32_t
    {
        TABLE_LOD = 0,
        TABLE_TEXTURE = 1,
        TABLE_GEOMETRY = 2,
        TABLE_WATER = 3,
        TABLE_SHADOW = 4,
        TABLE_COUNT = 5,
    };

    explicit genModuleOptionGraph(wdControllerBase* controller = nullptr);
    ~genModuleOptionGraph() override;
    // The module the static start-up made (null before it and after its end).
    static genModuleOptionGraph* Get();
    static qpPropertySet<genModuleOptionGraph>* GetPropertyTable();

    const char* GetName() override { return "genModuleOptionGraph"; }
    bool Ignite(const char* name) override;
    void Reset() override;
    void PrepareRender() override;
    void Render() override;
    bool Serialize(qkStreamIO&) override { return false; }

    // The levels.
    genEQuality GetDetailLevel() const { return m_Settings.m_Geometry; }
    genEQuality GetTextureQuality() const { return m_Settings.m_Texture; }
    genEQuality GetLodLevel() const { return m_Settings.m_PerCamera; }
    genEQuality GetWaterLevel() const { return m_Settings.m_Water; }
    genEQuality GetShadowLevel() const { return m_Settings.m_Shadow; }
    bool IsWaterQualityHigh() const { return m_Settings.m_Water == genEQuality_HIGH; }
    bool IsShadowQualityHigh() const { return m_Settings.m_Shadow == genEQuality_HIGH; }
    void SetLodLevel(genEQuality level);
    void SetGeometryLevel(genEQuality level);
    void SetTextureQuality(genEQuality level);
    void SetWaterLevel(genEQuality level);
    void SetShadowLevel(genEQuality level);
    // LOW when memory is short (true when it was left unchanged).
    bool ClampDetailLevel(genEQuality& level) const;
    // DISABLED when the feature cannot run (true when it was left unchanged).
    bool ClampWaterLevel(genEQuality& level) const;
    bool ClampShadowLevel(genEQuality& level) const;
    // Pixel shaders 2.0 and the 64-bit float RGBA texture format; the shadow-map controller's path 0 or 1.
    bool IsWaterSupported() const;
    bool IsShadowSupported() const;
    // System memory below 512 MB or video memory below 64 MB.
    bool IsMemoryShort() const { return m_SystemMemory < 512u || m_VideoMemory < 64u; }
    // Texture and geometry LOW when memory is short, shadows and water DISABLED when short or unsupported; the
    // water clamp's result.
    bool ApplyHardwareLimits();
    // Each table's first row the machine meets, then the hardware limits.
    void ComputeRatedLevels();
    void InvalidateShadows() { m_ShadowRefreshCounter = -2; }

    std::pair<uint32_t, uint32_t> GetResolution() const
    {
        return {m_Settings.m_Resolution[0], m_Settings.m_Resolution[1]};
    }
    void SetResolution(uint32_t width, uint32_t height);
    void BuildResolutionList();
    bool IsResolutionListed(uint32_t width, uint32_t height) const;
    const std::vector<std::pair<uint32_t, uint32_t>>& GetResolutionList() const { return m_Resolutions; }

    // The settings file, written (an unwritable folder is logged, the levels are used all the same).
    bool SaveSettings();
    // The benchmark (first call only), the resolutions, the memory, the rating files, the settings file (rated
    // and written back when it does not load or the benchmark ran), the texture options and cache folders.
    void LoadSettings();
    bool HasBenchmarkRun() const { return m_BenchmarkRan; }

    // The texture quality's cache folder ("TextureCacheHigh/", "TextureCacheMedium/", "TextureCacheLow/", none
    // for 3); the previous quality. Another value is reported and changes nothing.
    int32_t SelectTextureCache(int32_t quality);
    void PushTextureQuality(int32_t quality);
    void PopTextureQuality();
    int32_t GetCacheQuality() const { return m_CacheQuality; }
    size_t GetTextureQualityDepth() const { return m_TextureQualities.size(); }

    // The shadow refresh: 0 this frame, -1 none until an invalidation or a camera change, -2 invalidated.
    void UpdateShadowRefresh();
    int32_t GetShadowRefreshCounter() const { return m_ShadowRefreshCounter; }
    // Whether the second viewport is shown (the second viewport module gives it; none: never).
    using SecondViewportQuery = bool (*)();
    static void SetSecondViewportQuery(SecondViewportQuery query);

    // The culling camera: the view volume the sectors cull with, frozen while "Fixed Camera" is on.
    const qmFrustum& GetCullingVolume() const { return m_CullingVolume; }
    bool HasCullingVolume() const { return m_HasCullingVolume; }
    bool IsCameraFixed() const { return m_FixedCamera; }
    void SetCameraFixed(bool fixed) { m_FixedCamera = fixed; }

    // A bitmap of the whole screen at the end of the frame, into "../ScreenShot/<profile>/vh_sshot_....bmp".
    void TakeScreenshot();
    void RequestScreenshot() { m_ScreenshotRequested = true; }
    bool IsScreenshotRequested() const { return m_ScreenshotRequested; }
    bool IsHighResolutionSnapshotRequested() const { return m_HighResolutionRequested; }
    void ClearHighResolutionSnapshotRequest() { m_HighResolutionRequested = false; }
    // A profile name as a folder name: separators, "..", ':' and control characters dropped.
    static qkString SafeFolderName(const qkString& name);

    // "_LargeBuildings.ini": the prototypes named by "Keep0", "Keep1", ... of "LARGEBUILDINGS".
    void ReloadLargeBuildings();
    // The names of "Keep0", "Keep1", ... up to the first missing key (none for a missing or empty file).
    static std::vector<qkString> ReadLargeBuildingNames(const qkString& path);
    bool IsLargeBuildingKept(const proPrototype* prototype) const;
    size_t GetLargeBuildingCount() const { return m_LargeBuildings.size(); }

    // The actions "SnapShot" and "SnapShotHighRes", and the debug menu (the game only).
    void RegisterActions();
    void RegisterDebugMenu();
    // The world tells every controller that the graphics options changed (the sectors refresh their
    // buildings' levels for the levels set through the properties).
    void TellOptionsChanged();
    static void OnSnapShot();
    static void OnSnapShotHighRes();

    uint32_t GetSystemMemory() const { return m_SystemMemory; }
    uint32_t GetVideoMemory() const { return m_VideoMemory; }
    void SetMemory(uint32_t systemMemory, uint32_t videoMemory)
    {
        m_SystemMemory = systemMemory;
        m_VideoMemory = videoMemory;
    }
    genQualitySettings& GetSettings() { return m_Settings; }
    qkBenchmark* GetBenchmark() const { return m_Benchmark.get(); }
    genPerformanceRating& GetRating(int32_t table, int32_t row) { return m_Ratings[table][row]; }
    qgScreenshooter* GetScreenshooter() const { return m_Screenshooter.get(); }

    // The program's files: the folder the "Data/..." and cache folders resolve under ("" the current one).
    static void SetProgramFolder(const char* folder);
    static qkString ProgramPath(const char* relative);

    bool m_UseTSMFrustum = true;

private:
    qmMatrix m_CullingView;
    qmMatrix m_CullingProjection;
    qmFrustum m_CullingVolume;
    bool m_HasCullingVolume = false;
    bool m_FixedCamera = false;
    int32_t m_ShadowRefreshPeriod = SHADOW_REFRESH_PERIOD;
    int32_t m_ShadowRefreshCounter = -1;
    int32_t m_LastCameraType = -1;
    std::unique_ptr<qkBenchmark> m_Benchmark;
    bool m_BenchmarkRan = false;
    uint32_t m_VideoMemory = 0;
    uint32_t m_SystemMemory = 0;
    std::unique_ptr<qgScreenshooter> m_Screenshooter;
    genQualitySettings m_Settings;
    int32_t m_CacheQuality = 0;
    std::deque<int32_t> m_TextureQualities;
    genPerformanceRating m_Ratings[TABLE_COUNT][4];
    std::vector<const proPrototype*> m_LargeBuildings;
    bool m_ScreenshotRequested = false;
    bool m_HighResolutionRequested = false;
    std::vector<std::pair<uint32_t, uint32_t>> m_Resolutions;
};

// The tables through which the camera sets, the framework, the sectors, the prototypes, the terrain, the traffic,
// the roads, the overlay drawings, the carpets and the placement read or tell the graphics options.
void genFillOptionGraphHooks();
void genEmptyOptionGraphHooks();
