// genModuleOptionGraph: the screenshot, the large buildings, the actions and debug menu, the options-changed
// notice and the tables the other subsystems read the graphics options through.
#include "genModuleOptionGraph.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "envLensFlareCtrl.h"
#include "envWeatherHooks.h"
#include "genCameraOptionGraph.h"
#include "genCameraParams.h"
#include "genModuleEvent.h"
#include "genModuleSound.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoSoundOptionsHooks.h"
#include "ovw2ndViewportHooks.h"
#include "ovw2ndViewportModule.h"
#include "pfLocalTime.h"
#include "proGeneralHooks.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qgScreenshooter.h"
#include "qgStats.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qmOverlayDraw.h"
#include "scaCarpetHooks.h"
#include "secGeneralHooks.h"
#include "simPlayerManager.h"
#include "simTrafficHooks.h"
#include "srdRoadHooks.h"
#include "tcTerrainShaderHooks.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"
#include "wdWorldInstanceBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Looked up anew on each call and never kept: the hooks further down can be filled while no module
// exists, and they then answer with a fallback such as 0, false or null until one does.
genModuleOptionGraph* Options()
{
    return genModuleOptionGraph::Get();
}

// Fits the static OnSnapShot to the signature the event module expects. Both arguments are
// ignored, and the result is true even when there was no options module to take the request.
bool OnSnapShotAction(const void*, void*)
{
    genModuleOptionGraph::OnSnapShot();
    return true;
}

bool OnSnapShotHighResAction(const void*, void*)
{
    genModuleOptionGraph::OnSnapShotHighRes();
    return true;
}

// The two masks used in RegisterDebugMenu, 0x3F88 and 0x60, have no bit in common, so each toggle
// changes only its own flags. Without an engine the call does nothing.
void ShowStatistics(bool on, uint32_t mask)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        // The toggle's items are shown or hidden, and the display with them.
        if (qgStats* stats = engine->GetStats())
            stats->SetFlag(mask, on);
        engine->SetStatisticsDisplay(on);
    }
}

// The debug menu is handed the addresses of these two switches, so they are statics rather than
// locals of RegisterDebugMenu.
bool s_ResourceStats = false;
bool s_MemoryStats = false;

} // namespace

// Turns a profile name into a single folder name for TakeScreenshot. The result can be empty, for
// instance when the name is made up of slashes alone, and TakeScreenshot then treats it like
// having no profile.
qkString genModuleOptionGraph::SafeFolderName(const qkString& name)
{
    // The search starts over after each erase, so longer runs of dots shrink two at a time:
    // "x....y" becomes "x..y" and then "xy", while three dots leave one behind.
    std::string text(name.c_str());
    // ".." anywhere is taken out first, then the characters that could leave or mark a folder.
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find(".."))
        text.erase(at, 2);
    std::string safe;
    // The cast matters where char is signed: a byte above 0x7F, such as an accented letter in a
    // narrow code page, would otherwise be negative, fail the test against 0x20 and be dropped.
    for (char c : text)
        if (c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            safe.push_back(c);
    return qkString(safe.c_str());
}

// Builds the whole path first, making folders on the way, and only then hands it to the engine,
// which does the capture. The profile decides the subfolder and the local time decides the file
// name.
void genModuleOptionGraph::TakeScreenshot()
{
    // Stays empty when there is no player manager, no current profile or no valid name. The
    // picture then goes straight into the root folder.
    qkString profile;
    if (const simPlayerManager* players = simPlayerManager::Get())
    {
        qkUniString name;
        if (players->GetCurrentProfileName(name) && simPlayerManager::IsValidProfileName(name))
            profile = SafeFolderName(qkToNarrow(name));
    }
    // The folders are made one level at a time, parent first, because the profile's folder lies
    // inside this one.
    const qkString root = ProgramPath("../ScreenShot");
    if (!qkIsDirectoryPath(root))
        qkMakeDirectory(root);
    qkString folder = root;
    if (!profile.IsEmpty())
    {
        folder = folder + "/";
        folder = folder + profile;
        if (!qkIsDirectoryPath(folder))
            qkMakeDirectory(folder);
    }
    const pfLocalTime now = pfGetLocalTime();
    char file[96];
    // The fields after the year are padded to two digits, so names sort by time: with m_Month 3
    // and m_Day 5 at 14:07:09 the name ends in "0305_140709.bmp".
    std::snprintf(file, sizeof file, "vh_sshot_%d%.2d%.2d_%.2d%.2d%.2d.bmp", now.m_Year, now.m_Month, now.m_Day,
                  now.m_Hour, now.m_Minute, now.m_Second);
    qkString path = folder;
    path = path + "/";
    path = path + file;
    // The folders have already been made by now, so a call without an engine leaves them in place
    // but produces no picture.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RequestScreenshot(path.c_str(), nullptr, 1);
}

// A file that cannot be loaded gives an empty list, which the caller cannot tell from a file
// without entries. The order of the keys is the order of the names.
std::vector<qkString> genModuleOptionGraph::ReadLargeBuildingNames(const qkString& path)
{
    std::vector<qkString> names;
    qkINI ini;
    if (!ini.Load(path, false, false))
        return names;
    // With Keep0, Keep1 and Keep3 in the file the loop returns two names: it stops at Keep2. The
    // keys must therefore be numbered from 0 without gaps.
    for (int32_t i = 0;; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "Keep%d", i);
        // The first missing key ends the list (a later one is never read).
        if (!ini.GetValue("LARGEBUILDINGS", key, ""))
            break;
        // The value belongs to the key that GetValue has just found, so it has to be taken before
        // the next lookup.
        names.push_back(ini.GetCurrentValue());
    }
    return names;
}

// Can be run again at any time: it rebuilds the list from nothing. The list holds plain pointers
// found through the prototype controller, so it is usable only while those prototypes live and has
// to be rebuilt when they are replaced.
void genModuleOptionGraph::ReloadLargeBuildings()
{
    // Cleared before the checks, so a missing file entry or prototype controller leaves an empty
    // list and not the previous one.
    m_LargeBuildings.clear();
    // The ini file is located by its bare name through the virtual table, which supplies the path
    // to load.
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("_LargeBuildings.ini") : nullptr;
    const proPrototypeController* prototypes = proPrototypeController::Get();
    if (path == nullptr || prototypes == nullptr)
        return;
    // Names that match no prototype are skipped.
    for (const qkString& name : ReadLargeBuildingNames(*path))
        if (const proPrototype* prototype = prototypes->FindPrototype(name.c_str()))
            m_LargeBuildings.push_back(prototype);
}

// Compares addresses, not names, so the argument must be the very prototype object the controller
// returned during the last reload. Null is never kept. The search walks the whole list, so its
// cost grows with the number of entries.
bool genModuleOptionGraph::IsLargeBuildingKept(const proPrototype* prototype) const
{
    return prototype != nullptr &&
           std::find(m_LargeBuildings.begin(), m_LargeBuildings.end(), prototype) != m_LargeBuildings.end();
}

void genModuleOptionGraph::OnSnapShot()
{
    if (genModuleOptionGraph* options = Options())
        options->RequestScreenshot();
}

// Works only in the world editor, and only raises a flag. The picture itself waits until the
// m_TakeHighResolutionRequest hook collects the flag and clears it, so several calls before that
// count as one request.
void genModuleOptionGraph::OnSnapShotHighRes()
{
    genModuleOptionGraph* options = Options();
    // m_IsWorldEditor is called without a test of its own, so the program hooks have to be filled
    // before this action can arrive.
    if (options != nullptr && wdGetProgramHooks().m_IsWorldEditor())
        options->m_HighResolutionRequested = true;
}

// Binds the two action names to the callbacks above. Nothing is remembered or tried again when the
// event module is missing, so this has to run after that module exists.
void genModuleOptionGraph::RegisterActions()
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    events->SetActionCallback("SnapShot", OnSnapShotAction, nullptr);
    events->SetActionCallback("SnapShotHighRes", OnSnapShotHighResAction, nullptr);
}

void genModuleOptionGraph::RegisterDebugMenu()
{
    coDebugMenu* menu = coDebugMenu::Get();
    // In the world editor no entries are added at all, even when a debug menu exists.
    if (menu == nullptr || wdGetProgramHooks().m_IsWorldEditor())
        return;
    menu->AddView2ToggleGroup("Graphique");
    // The mask is fixed in each callback, which therefore captures nothing. The group named here
    // must match the one added just before.
    menu->AddView2Toggle("Graphique", "Resource Stats", &s_ResourceStats, [](bool on) { ShowStatistics(on, 0x3F88); });
    menu->AddView2Toggle("Graphique", "Memory Stats", &s_MemoryStats, [](bool on) { ShowStatistics(on, 0x60); });
    menu->AddSketchToggleGroup("Graphique");
    // Here the menu gets the address of a member, not of a static, which ties this entry to the
    // lifetime of this module. It has no callback: code that cares reads m_FixedCamera itself.
    menu->AddSketchToggle("Graphique", "Fixed Camera", &m_FixedCamera, nullptr);
    menu->AddCategory("Reloading InitFile");
    // The commands look the module up when they are chosen instead of capturing this, so they do
    // nothing if it is gone by then.
    menu->AddCommand("Reloading InitFile", "Reload _LargeBuildings.ini", [] {
        if (genModuleOptionGraph* options = Options())
            options->ReloadLargeBuildings();
    });
    menu->AddCommand("Reloading InitFile", "Reload GraphicOption.ini", [] {
        if (genModuleOptionGraph* options = Options())
        {
            // Loading has to come before the notice, because TellOptionsChanged sends out the
            // levels held in m_Settings at that moment.
            options->LoadSettings();
            options->TellOptionsChanged();
        }
    });
}

void genModuleOptionGraph::TellOptionsChanged()
{
    // The world tells every controller, which tell their modules (the sectors refresh their buildings'
    // levels); without a world nothing is drawn that could change.
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->NotifyGraphicsOptionsChanged(m_Settings.m_SetLevels.data(), uint32_t(m_Settings.m_SetLevels.size()));
}

namespace {

// The options screen's groups: 0 level of detail, 1 geometry, 2 texture, 3 water, 4 shadows.
int32_t GetScreenLevel(int32_t option)
{
    const genModuleOptionGraph* options = Options();
    if (options == nullptr)
        return 0;
    // These numbers are shared with SetScreenLevel below, and both switches have to agree. Group 1
    // is read as the detail level here but written through SetGeometryLevel there.
    switch (option)
    {
    case 0:
        return options->GetLodLevel();
    case 1:
        return options->GetDetailLevel();
    case 2:
        return options->GetTextureQuality();
    case 3:
        return options->GetWaterLevel();
    case 4:
        return options->GetShadowLevel();
    default:
        return 0;
    }
}

void SetScreenLevel(int32_t option, int32_t level)
{
    genModuleOptionGraph* options = Options();
    // The level arrives as a plain number, so it is checked against both ends of the quality range
    // before the cast. A value outside it is dropped and the present setting stays.
    if (options == nullptr || level < genEQuality_HIGH || level > genEQuality_DISABLED)
        return;
    const genEQuality quality = static_cast<genEQuality>(level);
    switch (option)
    {
    case 0:
        options->SetLodLevel(quality);
        break;
    case 1:
        options->SetGeometryLevel(quality);
        break;
    case 2:
        options->SetTextureQuality(quality);
        break;
    case 3:
        options->SetWaterLevel(quality);
        break;
    case 4:
        options->SetShadowLevel(quality);
        break;
    // An unknown group changes nothing, just as GetScreenLevel answers 0 for it.
    default:
        break;
    }
}

// Gives the options screen its access to the graphics and sound modules through function tables,
// so the screen needs neither class. Each entry tests for its module when it is called. Every
// entry set here is emptied again in EmptyOptionsScreenHooks, so the two lists have to grow
// together.
void FillOptionsScreenHooks()
{
    gmoGraphicsOptionsHooks& screen = gmoGetGraphicsOptionsHooks();
    screen.m_GetLevel = GetScreenLevel;
    screen.m_SetLevel = SetScreenLevel;
    screen.m_IsMemoryShort = [] { return Options() != nullptr && Options()->IsMemoryShort(); };
    screen.m_IsWaterSupported = [] { return Options() != nullptr && Options()->IsWaterSupported(); };
    screen.m_IsShadowSupported = [] { return Options() != nullptr && Options()->IsShadowSupported(); };
    // On false the two outputs are left as they were, so the caller must look at the result before
    // using them.
    screen.m_GetResolution = [](uint32_t& width, uint32_t& height) {
        if (Options() == nullptr)
            return false;
        width = Options()->GetResolution().first;
        height = Options()->GetResolution().second;
        return true;
    };
    screen.m_GetResolutionCount = []() -> uint32_t {
        return Options() != nullptr ? uint32_t(Options()->GetResolutionList().size()) : 0u;
    };
    // The index is tested against the list as it is now, not against a count fetched earlier
    // through m_GetResolutionCount. Valid indices run from 0 to the count less one.
    screen.m_GetResolutionAt = [](uint32_t index, uint32_t& width, uint32_t& height) {
        if (Options() == nullptr || index >= Options()->GetResolutionList().size())
            return false;
        width = Options()->GetResolutionList()[index].first;
        height = Options()->GetResolutionList()[index].second;
        return true;
    };
    screen.m_SetResolution = [](uint32_t width, uint32_t height) {
        if (genModuleOptionGraph* options = Options())
            options->SetResolution(width, height);
    };
    screen.m_RestoreRatedLevels = [] {
        if (genModuleOptionGraph* options = Options())
            options->ComputeRatedLevels();
    };
    screen.m_SaveSettings = [] { return Options() != nullptr && Options()->SaveSettings(); };
    screen.m_RequestScreenshot = [] {
        if (genModuleOptionGraph* options = Options())
            options->RequestScreenshot();
    };
    // The options screen's volumes: 0 the game, 1 the music, 2 the interface.
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    // Asks for the engine as well as the module, since a sound module can exist without one. The
    // volume entries below need only the module.
    sound.m_HasEngine = [] {
        return genModuleSound::Get() != nullptr && genModuleSound::Get()->GetEngine() != nullptr;
    };
    // Any number other than 0 or 1 is taken as the interface volume. m_SetVolume sorts its numbers
    // the same way, so a value written under a number is read back under the same one.
    sound.m_GetVolume = [](int32_t volume) -> int32_t {
        const genModuleSound* module = genModuleSound::Get();
        if (module == nullptr)
            return 0;
        return volume == 0   ? module->GetInGameVolume()
               : volume == 1 ? module->GetMusicVolume()
                             : module->GetInterfaceVolume();
    };
    sound.m_SetVolume = [](int32_t volume, int32_t percent) {
        genModuleSound* module = genModuleSound::Get();
        if (module == nullptr)
            return;
        if (volume == 0)
            module->SetInGameVolume(percent);
        else if (volume == 1)
            module->SetMusicVolume(percent);
        else
            module->SetInterfaceVolume(percent);
    };
    sound.m_SaveConfig = [] { return genModuleSound::Get() != nullptr && genModuleSound::Get()->SaveConfig(); };
}

// Takes back everything FillOptionsScreenHooks set, in both tables. Code that calls these entries
// must expect null from here on.
void EmptyOptionsScreenHooks()
{
    gmoGraphicsOptionsHooks& screen = gmoGetGraphicsOptionsHooks();
    screen.m_GetLevel = nullptr;
    screen.m_SetLevel = nullptr;
    screen.m_IsMemoryShort = nullptr;
    screen.m_IsWaterSupported = nullptr;
    screen.m_IsShadowSupported = nullptr;
    screen.m_GetResolution = nullptr;
    screen.m_GetResolutionCount = nullptr;
    screen.m_GetResolutionAt = nullptr;
    screen.m_SetResolution = nullptr;
    screen.m_RestoreRatedLevels = nullptr;
    screen.m_SaveSettings = nullptr;
    screen.m_RequestScreenshot = nullptr;
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    sound.m_HasEngine = nullptr;
    sound.m_GetVolume = nullptr;
    sound.m_SetVolume = nullptr;
    sound.m_SaveConfig = nullptr;
}

} // namespace

void genFillOptionGraphHooks()
{
    // The camera parameter sets pick their graphic options by the LOD level; their switches test the shadow
    // and water levels.
    genCameraParams::SetLodLevelReader([]() -> int32_t { return Options() != nullptr ? Options()->GetLodLevel() : 0; });
    genCameraOptionGraph::SetShadowLevelReader(
        []() -> int32_t { return Options() != nullptr ? Options()->GetShadowLevel() : 0; });
    genCameraOptionGraph::SetWaterLevelReader(
        []() -> int32_t { return Options() != nullptr ? Options()->GetWaterLevel() : 0; });
    // From here on the entries follow one pattern: a captureless function that asks for the module
    // on each call, so readers see the present setting and never a copy made when the tables were
    // filled.
    wdGeneralHooks& general = wdGetGeneralHooks();
    general.m_IsWaterQualityHigh = [] { return Options() != nullptr && Options()->IsWaterQualityHigh(); };
    // The refresh consists of marking the shadows as out of date; no other option is recomputed
    // here.
    general.m_RefreshGraphicOptions = [] {
        if (genModuleOptionGraph* options = Options())
            options->InvalidateShadows();
    };
    general.m_GetScreenshooter = []() -> qgScreenshooter* {
        return Options() != nullptr ? Options()->GetScreenshooter() : nullptr;
    };
    // Reading the request also uses it up: the first caller gets true, and later ones get false
    // until OnSnapShotHighRes raises the flag again.
    general.m_TakeHighResolutionRequest = [] {
        genModuleOptionGraph* options = Options();
        if (options == nullptr || !options->IsHighResolutionSnapshotRequested())
            return false;
        options->ClearHighResolutionSnapshotRequest();
        return true;
    };
    secGeneralHooks& sectors = secGetGeneralHooks();
    sectors.m_GetDetailLevel = []() -> int32_t { return Options() != nullptr ? Options()->GetDetailLevel() : 0; };
    sectors.m_GetShadowsOn = [] { return Options() != nullptr && Options()->IsShadowQualityHigh(); };
    sectors.m_GetShadowLevel = []() -> int32_t { return Options() != nullptr ? Options()->GetShadowLevel() : 0; };
    // On false the structure is untouched and the caller keeps its own defaults.
    sectors.m_GetShadowOptions = [](secShadowOptions& out) {
        const genModuleOptionGraph* options = Options();
        if (options == nullptr)
            return false;
        out.m_Trapezoid = options->m_UseTSMFrustum;
        return true;
    };
    // Hands out a copy, so the sectors can keep it beyond the next camera change. Without a volume
    // yet, the output is left alone and the result is false.
    sectors.m_GetCullingVolume = [](qmFrustum& out) {
        const genModuleOptionGraph* options = Options();
        if (options == nullptr || !options->HasCullingVolume())
            return false;
        out = options->GetCullingVolume();
        return true;
    };
    proGeneralHooks& prototypes = proGetGeneralHooks();
    // The trees' full-detail shadows follow the shadows option.
    prototypes.m_IsTreeFeatureOn = [] { return Options() != nullptr && Options()->IsShadowQualityHigh(); };
    prototypes.m_GetGraphicsDetailLevel = []() -> int {
        return Options() != nullptr ? Options()->GetDetailLevel() : 0;
    };
    // Lets the prototypes' side ask for the list to be matched again, which is needed because the
    // list points at prototype objects.
    prototypes.m_ReadLargeBuildings = [] {
        if (genModuleOptionGraph* options = Options())
            options->ReloadLargeBuildings();
    };
    tcGetTerrainShaderHooks().m_GetDetailLevel = []() -> uint32_t {
        return Options() != nullptr ? uint32_t(Options()->GetDetailLevel()) : 0u;
    };
    simGetTrafficHooks().m_GetDetailLevel = []() -> int32_t {
        return Options() != nullptr ? Options()->GetDetailLevel() : 0;
    };
    srdGetRoadHooks().m_GetTextureQuality = []() -> int32_t {
        return Options() != nullptr ? Options()->GetTextureQuality() : 0;
    };
    // The weather's lens flare draws its part of the tile while a tiled screenshot runs; the sky box, the day
    // effects and the impostors load their textures by the texture quality.
    envWeatherHooks& weather = envGetWeatherHooks();
    weather.m_IsTiledRendering = [] {
        const genModuleOptionGraph* options = Options();
        return options != nullptr && options->GetScreenshooter()->IsActive();
    };
    // m_Running is written on every call, but the other fields only while a tiled screenshot is
    // active. A reader must test it first, or it would use values left from earlier.
    weather.m_GetTiledShot = [](envTiledShot& shot) {
        const genModuleOptionGraph* options = Options();
        const qgScreenshooter* shooter = options != nullptr ? options->GetScreenshooter() : nullptr;
        shot.m_Running = shooter != nullptr && shooter->IsActive();
        if (!shot.m_Running)
            return;
        shot.m_Tile = int32_t(shooter->GetTileIndex());
        shot.m_Tiles = int32_t(shooter->GetTilesPerSide());
        shot.m_Projection = shooter->GetTileProjection().GetElements();
    };
    weather.m_GetTextureQuality = []() -> int32_t { return Options() != nullptr ? Options()->GetTextureQuality() : 0; };
    // Unlike the sectors' entry this returns a pointer to the module's own volume, not a copy. It
    // is meant for use at once, and null means that there is no volume to test against.
    qmGetOverlayDrawHooks().m_GetCameraFrustum = []() -> const qmFrustum* {
        const genModuleOptionGraph* options = Options();
        return options != nullptr && options->HasCullingVolume() ? &options->GetCullingVolume() : nullptr;
    };
    // Laying carpets redraws the shadows (the placement's own entry tells the engine and the refresh above).
    scaGetCarpetHooks().m_InvalidateShadows = [] {
        if (genModuleOptionGraph* options = Options())
            options->InvalidateShadows();
    };
    // The second viewport refreshes the shadows every frame it is shown, and has the options take its camera.
    genModuleOptionGraph::SetSecondViewportQuery([] {
        // Asked anew each time, so opening or closing the second viewport takes effect without
        // filling the hooks again.
        const ovw2ndViewportModule* second = ovw2ndViewportModule::Get();
        return second != nullptr && second->IsShowing();
    });
    ovwGet2ndViewportHooks().m_ApplyGraphicsOptions = [] {
        if (genModuleOptionGraph* options = Options())
            options->PrepareRender();
    };
    FillOptionsScreenHooks();
}

// The counterpart of genFillOptionGraphHooks: it sets to null each entry filled there, including
// the options screen's tables. A hook added to one function needs its line in the other, or it
// would go on pointing at this code after the rest was disconnected.
void genEmptyOptionGraphHooks()
{
    genCameraParams::SetLodLevelReader(nullptr);
    genCameraOptionGraph::SetShadowLevelReader(nullptr);
    genCameraOptionGraph::SetWaterLevelReader(nullptr);
    wdGeneralHooks& general = wdGetGeneralHooks();
    general.m_IsWaterQualityHigh = nullptr;
    general.m_RefreshGraphicOptions = nullptr;
    genModuleOptionGraph::SetSecondViewportQuery(nullptr);
    ovwGet2ndViewportHooks().m_ApplyGraphicsOptions = nullptr;
    general.m_GetScreenshooter = nullptr;
    general.m_TakeHighResolutionRequest = nullptr;
    secGeneralHooks& sectors = secGetGeneralHooks();
    sectors.m_GetDetailLevel = nullptr;
    sectors.m_GetShadowsOn = nullptr;
    sectors.m_GetShadowLevel = nullptr;
    sectors.m_GetShadowOptions = nullptr;
    sectors.m_GetCullingVolume = nullptr;
    proGeneralHooks& prototypes = proGetGeneralHooks();
    prototypes.m_IsTreeFeatureOn = nullptr;
    prototypes.m_GetGraphicsDetailLevel = nullptr;
    prototypes.m_ReadLargeBuildings = nullptr;
    tcGetTerrainShaderHooks().m_GetDetailLevel = nullptr;
    simGetTrafficHooks().m_GetDetailLevel = nullptr;
    srdGetRoadHooks().m_GetTextureQuality = nullptr;
    envWeatherHooks& weather = envGetWeatherHooks();
    weather.m_IsTiledRendering = nullptr;
    weather.m_GetTiledShot = nullptr;
    weather.m_GetTextureQuality = nullptr;
    qmGetOverlayDrawHooks().m_GetCameraFrustum = nullptr;
    scaGetCarpetHooks().m_InvalidateShadows = nullptr;
    EmptyOptionsScreenHooks();
}
