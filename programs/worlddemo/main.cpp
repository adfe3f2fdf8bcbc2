// worlddemo: starts the frame and the game world headless or in a window, with the real prototype controller and
// the sample script project, runs frames, saves and loads.
#include "DemoForest.h"
#include "DemoLevel.h"
#include "DemoSound.h"
#include "DemoTown.h"
#include "DemoUi.h"
#include "PosingRoadPiece.h"
#include "VideoHooks.h"
#include "cLinkTable.h"
#include "coRegister.h"
#include "entController.h"
#include "envImpostor.h"
#include "envImpostorModule.h"
#include "envWeatherModule.h"
#include "fvComposition.h"
#include "fvEditorFrameWnd.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "genCameraCommands.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genGeneralController.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "genModuleOptionGraph.h"
#include "genModuleScenario.h"
#include "genModuleScript.h"
#include "genModuleVideo.h"
#include "gmoGameModeController.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfFile.h"
#include "pfHeadless.h"
#include "pfMenu.h"
#include "pfRenderDevice.h"
#include "pfScanCode.h"
#include "pfWindowSystem.h"
#include "proDoodadModule.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototypeCache.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgScreenMessages.h"
#include "qgShadowMapCtrl.h"
#include "qiInputDx8.h"
#include "qkClock.h"
#include "qkFileSystem.h"
#include "qkHook.h"
#include "qkINI.h"
#include "qkINISection.h"
#include "qkProgramUsage.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "qkStreamHelpers.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "qmRay.h"
#include "qoInterpolationManager.h"
#include "qoOverlayScript.h"
#include "qoTexturePageBuilder.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetManager.h"
#include "qoWin32Manager.h"
#include "qscReport.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"
#include "qseMain.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secSectorController.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simSimulationController.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierManager.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "uniUnitController.h"
#include "wdControllerBase.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdModuleBase.h"
#include "wdProgramHooks.h"
#include "wdSimulationHooks.h"
#include "wdTerrainHooks.h"
#include "wdWorkFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The frames run so far; the message lines' clock reads them.
int32_t s_FramesRun = 0;
const int32_t s_FrameTime = fvSTAND_IN_FRAME_TIME;

// With --view the frame draws the world's 3-D view itself through a camera over the map, and the loading screen
// stands only while a situation loads.
bool s_View = false;

// With --camera ground the view stands on the ground at the map's centre, looking north over the land with the
// postal-card camera, the type whose view reaches the horizon and its impostors.
bool s_GroundCamera = false;

void PlaceGroundCamera()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    genCameraModule* module = genCameraModule::Get();
    genCameraEx* camera = module != nullptr ? module->GetCurrentCamera() : nullptr;
    if (terrain == nullptr || terrain->GetHeightField() == nullptr || camera == nullptr)
        return;
    if (module->GetCurrentCameraType() != GCM_CAMERA_POSTAL_CARD)
    {
        module->SetCurrentCameraType(GCM_CAMERA_POSTAL_CARD);
        module->SetCameraType(GCM_CAMERA_POSTAL_CARD, true);
    }
    const float x = terrain->GetWorldSizeX() / 2, y = terrain->GetWorldSizeY() / 2;
    const P3f eye(x, y, terrain->GetHeight(x, y) + 1500.0f);
    camera->SetPosition(eye, true);
    camera->SetTarget(eye + P3f(0.0f, 10000.0f, -300.0f), true);
    module->ApplyCurrentCamera();
}

// The message lines' clock: the fixed frame time of each frame run, so that which lines are still shown in a
// frame does not hang on how fast the machine draws.
class FrameClock : public qkClock
{
public:
    uint64_t GetTime() override { return uint64_t(s_FramesRun) * uint64_t(s_FrameTime); }
};

// The chrono's clock of --frame-clock: from the time it took over, the fixed frame time of each frame run since.
class FixedFrameClock : public qkClock
{
public:
    explicit FixedFrameClock(uint64_t start) : m_Start(start), m_FirstFrame(s_FramesRun) {}
    uint64_t GetTime() override { return m_Start + uint64_t(s_FramesRun - m_FirstFrame) * uint64_t(s_FrameTime); }

private:
    uint64_t m_Start;
    int32_t m_FirstFrame;
};

// The entries of the hooks tables that no subsystem of this program filled, one line each, then their count
// (at this moment: some subsystems fill entries once their data is loaded, after the world's start).
void PrintEmptyHooks()
{
    for (const qkHookEntry* entry = qkHookEntry::GetFirst(); entry != nullptr; entry = entry->GetNext())
        if (!entry->IsFilled())
            std::printf("worlddemo: hook %s.%s is empty\n", entry->GetTable(), entry->GetName());
    int filled = 0;
    int total = 0;
    qkHookEntry::Count(filled, total);
    std::printf("worlddemo: hooks: %d of %d filled\n", filled, total);
}

// The doodad quads in the subtree of the node.
uint32_t CountDoodadQuads(const sgNode* node)
{
    uint32_t count = node->GetType() == sgNode::Type_DoodadQuad ? 1u : 0u;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        count += CountDoodadQuads(node->GetSon(i));
    return count;
}

// What the prototype controller loaded at the world's start; false when it holds no prototype.
bool ReportPrototypes()
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    if (prototypes == nullptr || !proPrototypeController::ArePrototypesLoaded())
    {
        std::printf("worlddemo: no prototype was loaded\n");
        return false;
    }
    if (prototypes->IsLoadedFromCache())
        std::printf("worlddemo: %u prototypes in the table, from the cache %s\n", prototypes->GetPrototypeCount(),
                    proPrototypeCache::CACHE_FILE);
    else
    {
        std::printf("worlddemo: %u prototypes in the table, from the design folder %s\n",
                    prototypes->GetPrototypeCount(), proPrototypeController::DESIGN_FOLDER);
        if (qkFileExists(qkString(proPrototypeCache::CACHE_FILE), false))
            std::printf("worlddemo: the cache %s was written\n", proPrototypeCache::CACHE_FILE);
    }
    std::printf("worlddemo: the managers hold %u trees and %u buildings\n",
                prototypes->GetModuleTree()->GetManager().GetCount(),
                prototypes->GetModuleBuilding()->GetManager().GetCount());
    if (const proDoodadModule* doodads = prototypes->GetDoodadModule())
    {
        const secGraphModule* graph = GetSecGraphModule();
        std::printf("worlddemo: the doodad grid holds %u x %u quads, %u of them in the sector graph's quad tree\n",
                    doodads->GetColumns(), doodads->GetRows(),
                    graph != nullptr && graph->GetQuadRoot() != nullptr ? CountDoodadQuads(graph->GetQuadRoot()) : 0u);
    }
    return true;
}

// What the city holds: its block's size and checksum, its day, citizens, loans and script events. A load of the
// save just written prints the same line.
void ReportCity(const char* when)
{
    simCity* city = simCity::Get();
    if (city == nullptr)
    {
        std::printf("worlddemo: no city %s\n", when);
        return;
    }
    qkStreamBin block;
    block.SetMode(qkSTREAM_MODE_WRITE);
    const bool written = city->Serialize(block);
    const uint32_t crc = written ? qkCrc32(block.GetBuffer(), block.GetLength()) : 0;
    const simEventScript* events = city->GetEventScript();
    std::printf("worlddemo: the city %s: block of %u bytes, checksum %08x, day %d, %d citizens, %u loans, %u script "
                "events\n",
                when, written ? block.GetLength() : 0, crc, city->GetDayCount(), city->GetCitizenCount(),
                city->GetLoans() != nullptr ? city->GetLoans()->GetLoanCount() : 0,
                events != nullptr ? events->GetActiveCount() + events->GetPendingCount() : 0);
}

// The town's figures when the run ends: its citizens, how many of them hold a job, and the player's money.
void ReportTown()
{
    const simCity* city = simCity::Get();
    const simCitoyenManager* citizens = city != nullptr ? city->GetCitizens() : nullptr;
    if (citizens == nullptr)
        return;
    uint32_t count = 0, employed = 0;
    for (const simCitoyen* citizen : citizens->GetCitizenList())
    {
        ++count;
        employed += citizen->HasJob() ? 1u : 0u;
    }
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    std::printf("worlddemo: the town at the end: %u citizens, %u of them at work, %u without a job, money %.0f\n",
                count, employed, count - employed, player != nullptr ? double(player->GetMoney()) : 0.0);
}

// What the terrain answers about its map: its size, heights at three points, the land ratio, a ray from above
// the centre and the water height. Two runs on the same map print the same line.
void ReportTerrain(const char* when)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr || terrain->GetHeightField() == nullptr)
    {
        std::printf("worlddemo: no terrain %s\n", when);
        return;
    }
    const tcMapDimensions& d = terrain->GetDimensions();
    const float x = terrain->GetWorldSizeX(), y = terrain->GetWorldSizeY();
    qmRay ray(P3f(x / 2, y / 2, 1e5f), P3f(0.2f, 0.1f, -1.0f));
    P3f hit;
    bool water = false;
    const bool picked = terrain->RayCastTerrainAndWater(ray, hit, water);
    std::printf(
        "worlddemo: terrain %s: %u x %u samples, heights %.1f %.1f %.1f, land %.3f, ray %s at %.0f %.0f %.0f%s, "
        "water %.0f\n",
        when, d.m_CellsX, d.m_CellsY, double(terrain->GetHeight(x / 2, y / 2)),
        double(terrain->GetHeight(x / 4, y / 3)), double(terrain->GetHeight(0.0f, 0.0f)),
        double(terrain->GetHeightField()->GetLandRatio()), picked ? "hits" : "misses", double(hit.x), double(hit.y),
        double(hit.z), water ? " (water)" : "", double(terrain->GetWaterHeight()));
}

// The roads of --roads around the map's centre, laid through the road network's edits: an avenue from west to
// east crossed by a road from south to north (a crossroads of four ways), a branch off the north road to the
// east (a T with a dead end) and a bend off the avenue's west end.
void LayDemoRoads()
{
    srdRoadManager* roads = srdRoadManager::Get();
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (roads == nullptr || terrain == nullptr || terrain->GetHeightField() == nullptr)
    {
        std::printf("worlddemo: no road network to lay the roads in\n");
        return;
    }
    const float x = terrain->GetWorldSizeX() / 2, y = terrain->GetWorldSizeY() / 2;
    auto at = [&](float dx, float dy) {
        P3f point(x + dx, y + dy, 0.0f);
        terrain->SnapToGround(point);
        return point;
    };
    const PosingRoadPiece pieces[] = {
        {at(-12000.0f, 0.0f), at(12000.0f, 0.0f)},
        {at(0.0f, -9000.0f), at(0.0f, 9000.0f)},
        {at(0.0f, 6000.0f), at(8000.0f, 6000.0f)},
        {at(-12000.0f, 0.0f), at(-16000.0f, 5000.0f)},
    };
    for (const PosingRoadPiece& piece : pieces)
        roads->AddStraightRoad(piece, false, false, false);
    std::printf("worlddemo: laid %u road segments between %u road points\n", uint32_t(roads->GetSegments().size()),
                uint32_t(roads->GetPoints().size()));
}

// The draw census of --census FRAME: the device's calls in that frame, and which of its draws the terrain and
// the roads gave. The world draws the terrain between its sky step and its terrain shader step and the roads in
// its road layer, so marks taken there split the frame's calls; each wrapped entry still runs what it held.
struct DrawCensus
{
    static inline bool s_On = false;
    static inline size_t s_TerrainStart = 0, s_TerrainEnd = 0, s_RoadsStart = 0, s_RoadsEnd = 0;
    static inline qkHook<void()>::Function s_Sky = nullptr;
    static inline qkHook<bool()>::Function s_ShaderStepOn = nullptr;
    static inline qkHook<void()>::Function s_Roads = nullptr;

    static size_t Mark()
    {
        qgEngineDx* engine = qgEngineDx::Get();
        return s_On && engine != nullptr ? engine->GetDevice().GetCalls().size() : 0;
    }
    static void Install()
    {
        s_Sky = wdGetEnvironmentHooks().m_PrepareSky.Get();
        s_ShaderStepOn = wdGetTerrainHooks().m_IsTerrainShaderStepOn.Get();
        s_Roads = wdGetSimulationHooks().m_RenderRoads.Get();
        wdGetEnvironmentHooks().m_PrepareSky = [] {
            if (s_Sky != nullptr)
                s_Sky();
            s_TerrainStart = Mark();
        };
        wdGetTerrainHooks().m_IsTerrainShaderStepOn = [] {
            s_TerrainEnd = Mark();
            return s_ShaderStepOn != nullptr && s_ShaderStepOn();
        };
        wdGetSimulationHooks().m_RenderRoads = [] {
            s_RoadsStart = Mark();
            if (s_Roads != nullptr)
                s_Roads();
            s_RoadsEnd = Mark();
        };
    }
    static void Remove()
    {
        wdGetEnvironmentHooks().m_PrepareSky = s_Sky;
        wdGetTerrainHooks().m_IsTerrainShaderStepOn = s_ShaderStepOn;
        wdGetSimulationHooks().m_RenderRoads = s_Roads;
    }
    static void Begin()
    {
        if (qgEngineDx* engine = qgEngineDx::Get())
        {
            engine->GetDevice().ClearCalls();
            engine->GetDevice().RecordCalls(true);
            s_On = true;
            s_TerrainStart = s_TerrainEnd = s_RoadsStart = s_RoadsEnd = 0;
        }
    }
    static void End(int frame)
    {
        qgEngineDx* engine = qgEngineDx::Get();
        if (!s_On || engine == nullptr)
            return;
        s_On = false;
        pfRenderDevice& device = engine->GetDevice();
        device.RecordCalls(false);
        const std::vector<pfDeviceCall>& calls = device.GetCalls();
        auto draws = [&](size_t from, size_t to) {
            uint32_t count = 0;
            for (size_t i = from; i < to && i < calls.size(); ++i)
                if (calls[i].m_Kind == pfDeviceCall::Draw || calls[i].m_Kind == pfDeviceCall::DrawIndexed)
                    ++count;
            return count;
        };
        std::printf("worlddemo: frame %d drew %u times: %u of the terrain, %u of the roads\n", frame,
                    draws(0, calls.size()), s_TerrainEnd > s_TerrainStart ? draws(s_TerrainStart, s_TerrainEnd) : 0u,
                    s_RoadsEnd > s_RoadsStart ? draws(s_RoadsStart, s_RoadsEnd) : 0u);
        device.ClearCalls();
    }
};

// A path given on the command line, made absolute against the folder the program was started in.
std::string Absolute(const std::string& start, const char* path)
{
    if (path == nullptr || path[0] == '/')
        return path != nullptr ? path : "";
    return start + "/" + path;
}

// --intro: the intro films in the window, as a full-screen start plays them.
void PlayIntro()
{
    wdGetProgramHooks().m_PlayIntroVideos();
    const genModuleVideo* video = GetVideoModule();
    std::printf("worlddemo: the intro played in %u frames\n", video != nullptr ? video->GetIntroFrames() : 0u);
}

// The main menu screen comes with the game-mode interface: until then the demo makes its background video
// widget, "ANIMATION_VIDEOMENU" over the whole screen, which the video module finds through the game-mode hooks.
std::unique_ptr<qoWidgetManager> s_DemoWidgets;

bool StartMenuFilm()
{
    // Nor is there a widget manager before the game's own: the demo keeps one for the widget meanwhile.
    if (qoWidgetManager::Get() == nullptr)
        s_DemoWidgets = std::make_unique<qoWidgetManager>();
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets != nullptr && widgets->FindWidget(qkString("ANIMATION_VIDEOMENU")) == nullptr)
    {
        qoWidgetAnimation* menu = qkNEW(qoInterpolationManager::s_MemCategory, qoWidgetAnimation);
        menu->SetName("ANIMATION_VIDEOMENU");
        widgets->AddWidget(menu, nullptr);
        menu->SetPositionAndUpdate(0, 0);
        menu->SetSizeAndUpdate(1024, 768);
        menu->SetZPriority(0.9f);
        menu->SetLoop(true);
    }
    genModuleVideo* video = GetVideoModule();
    if (video == nullptr || !video->ShowMenuFilm())
    {
        std::fprintf(stderr, "worlddemo: the main menu's film has no video widget\n");
        return false;
    }
    return true;
}

// Reports where the film got to, and lets the demo's widgets go before the video engine does.
void ReportMenuFilm()
{
    auto* widget = dynamic_cast<qoWidgetAnimation*>(wdGetGameModeHooks().m_GetMainMenuVideo());
    const qvMovieTexture* film = widget != nullptr ? widget->GetMovie() : nullptr;
    if (film == nullptr || film->m_Open == 0)
        std::fprintf(stderr, "worlddemo: the main menu's film did not open\n");
    else
        std::printf("worlddemo: the main menu's film %s is at frame %u\n", widget->GetVideoFile().c_str(),
                    film->GetFrame());
    s_DemoWidgets.reset();
}

// Makes the overlay's widgets of these names visible or hides them; false, told, when one does not exist.
bool ShowWidgets(const std::vector<std::string>& names, bool visible)
{
    bool all = true;
    const ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    for (const std::string& name : names)
    {
        qoWidget* widget = overlay != nullptr && overlay->GetManager() != nullptr
                               ? overlay->GetManager()->FindWidget(qkString(name.c_str()))
                               : nullptr;
        if (widget == nullptr)
        {
            std::fprintf(stderr, "worlddemo: the overlay has no widget %s to %s\n", name.c_str(),
                         visible ? "show" : "hide");
            all = false;
            continue;
        }
        widget->SetVisible(visible);
        std::printf("worlddemo: %s the widget %s\n", visible ? "showing" : "hiding", name.c_str());
    }
    return all;
}

// The keyboard's SDL scancode of a key name of the binding file; -1 when there is none.
int32_t ScancodeOfKeyName(const char* name)
{
    const genModuleEvent* bindings = genGeneralController::GetGenModuleEvent();
    const uint8_t code = bindings != nullptr ? bindings->FindKeyByName(name) : 255;
    // The bindings name keys by their virtual keys.
    if (code == 255 || code == 0)
        return -1;
    return pfSdlFromVirtualKey(code);
}

// --pack-scenario: the scenario module's list made of the given files, then packed into the map archive in the
// program's folder, where the module makes and removes its work folder; false, told, when it was not packed.
bool PackScenario(const std::string& archive, const std::vector<std::pair<int, std::string>>& files)
{
    genModuleScenario* scenario = genModuleScenario::GetInstance();
    if (scenario == nullptr)
    {
        std::fprintf(stderr, "worlddemo: no scenario module to pack %s\n", archive.c_str());
        return false;
    }
    scenario->ClearFiles();
    for (const auto& [category, path] : files)
        if (!scenario->AddFile(qkString(path.c_str()), category))
            std::printf("worlddemo: the scenario lists %s once\n", path.c_str());
    if (!scenario->PackScenario(qkString(archive.c_str()), false))
    {
        std::fprintf(stderr, "worlddemo: the scenario was not packed into %s\n", archive.c_str());
        return false;
    }
    std::printf("worlddemo: packed the scenario's %zu files into %s\n", scenario->GetFiles().size(), archive.c_str());
    return true;
}

// The keys pressed at the start of this frame, and those pressed a frame ago let go; false, told, for a
// key name that is no key.
bool PressKeys(const std::vector<std::pair<int, std::string>>& keys, int frame)
{
    bool all = true;
    for (const auto& [at, name] : keys)
    {
        if (at != frame && at + 1 != frame)
            continue;
        const int32_t scancode = ScancodeOfKeyName(name.c_str());
        if (scancode < 0)
        {
            if (at == frame)
                std::fprintf(stderr, "worlddemo: there is no key %s\n", name.c_str());
            all = false;
            continue;
        }
        const bool down = at == frame;
        if (!pfHeadlessKey(scancode, down))
        {
            std::fprintf(stderr, "worlddemo: the key %s cannot be %s without the headless window\n", name.c_str(),
                         down ? "pressed" : "let go");
            all = false;
        }
        else if (down)
            std::printf("worlddemo: frame %d: the key %s pressed\n", frame, name.c_str());
    }
    return all;
}

const qkProgramUsage s_Usage(
    "worlddemo",
    "usage: worlddemo [--frames N] [--map file.vhs] [--save file.vhs] [--load file.vhs] [--cache] [--headless]\n"
    "                 [--hooks] [--screenshot FRAME file.bmp] [--game-state N] [--view] [--roads] [--town]\n"
    "                 [--forest] [--census FRAME] [--sound] [--camera-action FRAME NAME] [--intro]\n"
    "                 [--show WIDGET] [--hide WIDGET] [--no-pages] [--true-colour-pages] [--key FRAME NAME]\n"
    "                 [--day-phase N] [--shoot-impostors BASE WIDTH HEIGHT] [--without-weather]\n"
    "                 [--time-frames FROM] [--shadows on|off] [--camera ground] [--impostor-ring BASE]\n"
    "                 [--level FILE] [--frame-clock] [--seed N] [--scenario-file CATEGORY FILE]\n"
    "                 [--pack-scenario ARCHIVE]\n"
    "Runs the world on the data folder ../DATA beside the program folder. --map loads a situation\n"
    "before the frames run (a map made by mapmake); --save writes one after them and --load reads one\n"
    "last. --cache starts the prototypes from the cache ../Data/Prototype.dat that an earlier run\n"
    "wrote. --hooks lists the entries of the hooks tables that are still empty once the world has\n"
    "started. --screenshot saves the picture of that frame as a 24-bit BMP. --game-state sets the game\n"
    "mode's state once the world is built (13 runs the simulation). --view draws the world's 3-D view\n"
    "through a camera over the map's centre, the loading screen standing only while a situation loads.\n"
    "--roads lays a few roads around the map's centre before the frames run; --town lays a small town\n"
    "there instead: two roads, houses, workplaces and services; --forest plants 2,000 of the sample\n"
    "trees around it. --census prints how many\n"
    "draws that frame made, and how many of them the terrain and the roads made. --sound plays the\n"
    "interface click and the menu music through the game sound module while the frames run, and tells\n"
    "how often the town's buildings sounded their ambience (in the game state 13 only).\n"
    "--level FILE lays a campaign level described in FILE (data/Levels/src) over the map: the first player's\n"
    "money, the title and brief keys, the scenario scripts and the district border; --save writes it.\n"
    "--ui FILE plays the interface commands of the file (\"FRAME click NAME\", hover, state, key, expect-visible,\n"
    "expect-hidden, expect-text, follow N: the city's Nth citizen, without a figure) before their frames, from the "
    "random seed 1\n"
    "unless --seed gives another.\n"
    "--seed N starts the city's random streams from N in place of the start time.\n"
    "--camera-action runs the camera action of that name (CameraZoomInQuick, CameraZoomOutQuick, ...)\n"
    "at the start of that frame, as its key or the wheel would; it may be given more than once.\n"
    "--intro plays the intro films of DefaultGlobal.INI in the window before the world is made, as a\n"
    "full-screen start does, then the main menu's film on the sampler's video widget while the frames run.\n"
    "--show makes the overlay's widget of that name visible once the world is built (SAMPLER: one widget of\n"
    "every kind), --hide hides it; each may be given more than once. --no-pages draws every overlay picture\n"
    "from its own image rather than from the texture pages; --true-colour-pages draws the pages from their\n"
    "32-bit files rather than the compressed ones. --key presses the key of that name (a name of\n"
    "the binding file: ESCAPE, F12, UP, ...) at the start of that frame and lets it go a frame later, as a\n"
    "person would, and tells how many bound actions the bindings ran, and the last one.\n"
    "--day-phase chooses the phase of the day the player would choose (0 dawn, 1 day, 2 twilight, 3 night)\n"
    "once the world is built, in place of the city clock's. --shoot-impostors shoots the impostor ring's\n"
    "pictures after the frames: BASE_DIRECTION_PHASE.tga of that size, four day phases in eight directions.\n"
    "--without-weather runs the environment controller without its weather module; --time-frames tells how\n"
    "long the frames from that one on took on the wall clock, on average. --shadows sets the graphics\n"
    "options' shadows high (on) or low (off) once the world is built, in place of the rated level; with them\n"
    "on the sun's shadow pass runs where the device can. --camera ground puts the view's camera on the ground\n"
    "at the map's centre, looking north, as the postal-card camera; --impostor-ring stands the impostor ring of\n"
    "the pictures BASE_0.tga to BASE_3.tga around the map. --frame-clock gives the chrono's real time a fixed\n"
    "40 ms a frame from the first frame on, so that what waits on real time (the construction hint's levels)\n"
    "comes at the same frame on any machine.\n"
    "--pack-scenario packs the scenario's files into the map archive ARCHIVE after the frames, as the scenario\n"
    "page's pack button does; --scenario-file lists a file for it first (CATEGORY 1 a script, 2 a localisation\n"
    "file); it may be given more than once.\n");

} // namespace

int main(int argc, char** argv)
{
    int frames = 100;
    // The frames to shoot and their files; --screenshot may be given once a frame.
    std::vector<std::pair<int, std::string>> shots;
    const char* save = nullptr;
    const char* load = nullptr;
    const char* map = nullptr;
    bool useCache = false;
    // The main screen, unless --game-state writes another state.
    int gameState = 4;
    bool listHooks = false;
    bool layRoads = false;
    bool layTown = false;
    bool plantForest = false;
    bool playSound = false;
    bool playIntro = false;
    int censusFrame = -1;
    // --ui: the interface commands played at their frames.
    const char* uiPath = nullptr;
    // --level: a campaign level laid over the map.
    const char* levelPath = nullptr;
    // --seed: the start seed of the city's random streams (the start time without it).
    long long seed = -1;
    std::vector<std::pair<int, std::string>> cameraActions;
    std::vector<std::string> shownWidgets;
    std::vector<std::string> hiddenWidgets;
    bool noPages = false;
    std::vector<std::pair<int, std::string>> keys;
    // --day-phase: the chosen phase of the day (-1: the city clock's).
    int dayPhase = -1;
    // --shoot-impostors: the pictures' base name and size.
    const char* impostorBase = nullptr;
    int impostorWidth = 0;
    int impostorHeight = 0;
    // --without-weather, --time-frames.
    bool withoutWeather = false;
    int timedFrom = -1;
    // --shadows: the graphics options' shadows high (1) or low (0); -1 the rated level.
    int shadows = -1;
    // --impostor-ring: the base name of the impostor ring's pictures.
    const char* impostorRing = nullptr;
    // --frame-clock: the chrono's real time advances a fixed frame time each frame.
    bool frameClock = false;
    // --scenario-file, --pack-scenario: the scenario's files and the map archive they are packed into.
    std::vector<std::pair<int, std::string>> scenarioFiles;
    const char* packArchive = nullptr;
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            load = argv[++i];
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 2 < argc)
        {
            const int shotFrame = std::atoi(argv[++i]);
            shots.emplace_back(shotFrame, argv[++i]);
        }
        else if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc)
            map = argv[++i];
        else if (std::strcmp(argv[i], "--cache") == 0)
            useCache = true;
        else if (std::strcmp(argv[i], "--game-state") == 0 && i + 1 < argc)
            gameState = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--headless") == 0)
            setenv("VH_WINDOW", "headless", 1);
        else if (std::strcmp(argv[i], "--hooks") == 0)
            listHooks = true;
        else if (std::strcmp(argv[i], "--view") == 0)
            s_View = true;
        else if (std::strcmp(argv[i], "--roads") == 0)
            layRoads = true;
        else if (std::strcmp(argv[i], "--town") == 0)
            layTown = true;
        else if (std::strcmp(argv[i], "--forest") == 0)
            plantForest = true;
        else if (std::strcmp(argv[i], "--sound") == 0)
            playSound = true;
        else if (std::strcmp(argv[i], "--intro") == 0)
            playIntro = true;
        else if (std::strcmp(argv[i], "--ui") == 0 && i + 1 < argc)
            uiPath = argv[++i];
        else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            levelPath = argv[++i];
        else if (std::strcmp(argv[i], "--census") == 0 && i + 1 < argc)
            censusFrame = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--camera-action") == 0 && i + 2 < argc)
        {
            const int at = std::atoi(argv[++i]);
            cameraActions.emplace_back(at, argv[++i]);
        }
        else if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc)
            shownWidgets.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--hide") == 0 && i + 1 < argc)
            hiddenWidgets.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--no-pages") == 0)
            noPages = true;
        else if (std::strcmp(argv[i], "--true-colour-pages") == 0)
            qoTexturePageBuilder::SetTrueColourPages(true);
        else if (std::strcmp(argv[i], "--key") == 0 && i + 2 < argc)
        {
            const int at = std::atoi(argv[++i]);
            keys.emplace_back(at, argv[++i]);
        }
        else if (std::strcmp(argv[i], "--day-phase") == 0 && i + 1 < argc)
        {
            dayPhase = std::atoi(argv[++i]);
            if (dayPhase < 0 || dayPhase > 3 || std::strcmp(argv[i], std::to_string(dayPhase).c_str()) != 0)
                return s_Usage.Wrong("the day phase is 0, 1, 2 or 3, not %s", argv[i]);
        }
        else if (std::strcmp(argv[i], "--shoot-impostors") == 0 && i + 3 < argc)
        {
            impostorBase = argv[++i];
            impostorWidth = std::atoi(argv[++i]);
            impostorHeight = std::atoi(argv[++i]);
        }
        else if (std::strcmp(argv[i], "--without-weather") == 0)
            withoutWeather = true;
        else if (std::strcmp(argv[i], "--frame-clock") == 0)
            frameClock = true;
        else if (std::strcmp(argv[i], "--time-frames") == 0 && i + 1 < argc)
            timedFrom = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--camera") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "ground") == 0)
        {
            s_GroundCamera = true;
            ++i;
        }
        else if (std::strcmp(argv[i], "--impostor-ring") == 0 && i + 1 < argc)
            impostorRing = argv[++i];
        else if (std::strcmp(argv[i], "--scenario-file") == 0 && i + 2 < argc)
        {
            scenarioFiles.emplace_back(std::atoi(argv[i + 1]), argv[i + 2]);
            i += 2;
        }
        else if (std::strcmp(argv[i], "--pack-scenario") == 0 && i + 1 < argc)
            packArchive = argv[++i];
        else if (std::strcmp(argv[i], "--shadows") == 0 && i + 1 < argc &&
                 (std::strcmp(argv[i + 1], "on") == 0 || std::strcmp(argv[i + 1], "off") == 0))
            shadows = std::strcmp(argv[++i], "on") == 0 ? 1 : 0;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else
            return s_Usage.Wrong("unknown or incomplete option %s", argv[i]);
    }
    // A played file runs the same at every start: the city's random streams start from a fixed seed, not
    // from the start time.
    if (uiPath != nullptr && seed < 0)
        seed = 1;
    if (seed >= 0)
        qkSetRandomSeedForTests(true, uint32_t(seed));
    const std::string start = pfGetCurrentFolder();
    const std::string savePath = save != nullptr ? Absolute(start, save) : std::string();
    const std::string loadPath = load != nullptr ? Absolute(start, load) : std::string();
    for (auto& [frame, file] : shots)
        file = Absolute(start, file.c_str());
    const std::string mapPath = map != nullptr ? Absolute(start, map) : std::string();
    const std::string impostorPath = impostorBase != nullptr ? Absolute(start, impostorBase) : std::string();
    const std::string packPath = packArchive != nullptr ? Absolute(start, packArchive) : std::string();
    for (auto& file : scenarioFiles)
        file.second = Absolute(start, file.second.c_str());
    DemoUi ui;
    if (uiPath != nullptr && !ui.Load(Absolute(start, uiPath)))
        return 1;

    // The program runs in its own folder, whose ../DATA is the data folder.
    const std::string self = pfGetProgramFolder();
    if (self.empty() || !pfSetCurrentFolder(self.c_str()))
    {
        std::fprintf(stderr, "worlddemo: cannot enter the program's own folder\n");
        return 1;
    }

    fvEditorFrameWnd::InstallErrorLog();
    // The classes and value types are registered before any controller exists (the prototypes read their
    // designs through the property table).
    coRegister::RegisterClasses();
    fvCompositionSettings composition;
    composition.m_Program = "worlddemo";
    composition.m_View = s_View;
    composition.m_Weather = !withoutWeather;
    fvComposeWorld(composition);
    // The data archives, the virtual file table, the situation work folder and the link table.
    if (!coRegister::StartLibrary())
    {
        coRegister::StopLibrary();
        return -1;
    }

    // The message lines, made before the engine would make them, run on the frames' clock.
    auto messages = std::make_unique<qgScreenMessages>(std::make_unique<FrameClock>());
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
    if (fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr) != 0)
    {
        std::fprintf(stderr, "worlddemo: no 3-D device could be created\n");
        messages.reset();
        coRegister::StopLibrary();
        return 4;
    }
    if (useCache)
    {
        // The data folder's settings say whether the game starts from the cache; this run says it does.
        if (qkINI* settings = fwkGetGlobalSettings())
        {
            if (qkINISection* section = settings->FindSection(proPrototypeController::GLOBAL_SECTION))
                section->StoreKeyLine(qkString("Use=1"));
            else
                settings->Parse(qkString("[PROTOTYPE_DAT]\nUse=1\n"), false);
        }
    }
    if (noPages)
    {
        // No picture is small enough for the pages: each is drawn from its own image.
        if (qkINI* settings = fwkGetGlobalSettings())
        {
            if (qkINISection* section = settings->FindSection("Overlay"))
                section->StoreKeyLine(qkString("MaxTexture=0"));
            else
                settings->Parse(qkString("[Overlay]\nMaxTexture=0\n"), false);
        }
    }
    const bool headless = pfWindowIsHeadless();
    if (playIntro)
        PlayIntro();
    if (const qgImageClass* picture = fwkFrameWnd::GetLoadingPicture())
        std::printf("worlddemo: loading picture %u x %u\n", picture->GetWidth(), picture->GetHeight());
    else
        std::printf("worlddemo: no loading picture\n");
    int result = 0;
    {
        // The debug menu adds its items to the main window's menu bar, when the window has one.
        fvEditorFrameWnd frame(pfGetMenu(fwkFrameWnd::GetMainWindow()));
        frame.Create(0);
        fwkFrameWnd::SetActiveFrame(&frame);
        if (listHooks)
            PrintEmptyHooks();
        fvEditorFrameWnd::SetDrawsViewItself(s_View);
        if (censusFrame >= 0)
            DrawCensus::Install();
        fvWorldInstance::SetWorldNotReady(false);
        if (!ReportPrototypes())
            result = 1;
        if (fvStandInScriptsFailed())
            result = 1;
        if (!mapPath.empty())
        {
            fvSetSituationLoading(true);
            if (fvLoadSituationFile(*fvEditorFrameWnd::GetWorld(), mapPath.c_str()))
                std::printf("worlddemo: map %s loaded\n", mapPath.c_str());
            else
            {
                std::fprintf(stderr, "worlddemo: the map %s could not be loaded\n", mapPath.c_str());
                result = 1;
            }
            fvSetSituationLoading(false);
            // A load leaves the world not ready until the game mode has shown it; the demo's 3-D view shows it.
            if (s_View)
                fvWorldInstance::SetWorldNotReady(false);
        }
        ReportTerrain("at the start");
        gmoGameModeController::WriteGameState(gameState);
        if (layRoads)
            LayDemoRoads();
        if (layTown)
        {
            const DemoTown::Placed town = DemoTown::Lay();
            std::printf("worlddemo: laid the town: %u road segments, %u buildings, %u of them on a road\n",
                        town.m_Roads, town.m_Buildings, town.m_Linked);
            if (town.m_Refused != 0 || town.m_Buildings == 0)
            {
                std::fprintf(stderr, "worlddemo: %u of the town's buildings could not be placed\n", town.m_Refused);
                result = 1;
            }
            const DemoTown::Districts districts = DemoTown::LayDistricts();
            std::printf("worlddemo: laid the districts: %u districts, %u of them the player's\n", districts.m_Count,
                        districts.m_Owned);
            if (districts.m_Refused)
            {
                std::fprintf(stderr, "worlddemo: the town's districts could not be laid\n");
                result = 1;
            }
            // The town's map carries the sample scenario: a load compiles its project and runs its InitGame and
            // InitObjectifs once.
            if (genModuleScript* scripts = genModuleScript::GetInstance())
            {
                qkVString scenario;
                scenario.emplace_back("Sample.spj");
                scripts->SetCompileList(scenario);
                scripts->SetRunInitScripts(true);
            }
        }
        if (levelPath != nullptr && !DemoLevel::Lay(Absolute(start, levelPath)))
            result = 1;
        if (plantForest)
        {
            const DemoForest::Planted forest = DemoForest::Plant(2000);
            std::printf("worlddemo: planted the forest: %u trees of %u models\n", forest.m_Trees, forest.m_Models);
            if (forest.m_Refused != 0 || forest.m_Trees == 0)
            {
                std::fprintf(stderr, "worlddemo: %u of the forest's trees could not be planted\n", forest.m_Refused);
                result = 1;
            }
        }
        if (dayPhase >= 0)
        {
            envWeatherModule* weather = envWeatherModule::Get();
            if (weather != nullptr)
            {
                weather->SetDayPhase(dayPhase);
                std::printf("worlddemo: the chosen day phase is %d\n", dayPhase);
            }
            else
            {
                std::fprintf(stderr, "worlddemo: there is no weather module to choose the day phase\n");
                result = 1;
            }
        }
        if (impostorRing != nullptr)
        {
            envWeatherModule* weather = envWeatherModule::Get();
            const tcTerrainController* terrain = tcTerrainController::Get();
            if (weather != nullptr && terrain != nullptr && terrain->GetHeightField() != nullptr)
            {
                // The ring stands on the ground of the map's centre, its pictures' lower edge at that height.
                const float x = terrain->GetWorldSizeX() / 2, y = terrain->GetWorldSizeY() / 2;
                const float height =
                    terrain->GetHeight(x, y) + envImpostor::PICTURE_HEIGHT * envImpostor::UNITS_PER_PIXEL * 0.5f;
                weather->GetImpostors().CreateOctagon(qkString(impostorRing), 1.0f, 1.0f, height);
                std::printf("worlddemo: the impostor ring %s stands around the map\n", impostorRing);
            }
            else
            {
                std::fprintf(stderr, "worlddemo: there is no weather module or map for the impostor ring\n");
                result = 1;
            }
        }
        if (shadows >= 0)
        {
            if (genModuleOptionGraph* options = genModuleOptionGraph::Get())
            {
                options->SetShadowLevel(shadows == 1 ? genEQuality_HIGH : genEQuality_LOW);
                options->InvalidateShadows();
            }
            qgEngineDx* engine = qgEngineDx::Get();
            const bool drawn =
                secGetGeneralHooks().m_GetShadowsOn() && engine != nullptr && engine->GetShadowMapCtrl().IsEnabled();
            std::printf("worlddemo: the sun's shadows are %s\n", drawn ? "on" : "off");
        }
        const simSimulationController* simulation = simSimulationController::Get();
        if (simCity::Get() == nullptr || simulation == nullptr)
        {
            std::printf("worlddemo: the city was not made\n");
            result = 1;
        }
        else
            std::printf("worlddemo: the city was made; the simulation holds %d modules\n",
                        simSimulationController::MODULE_COUNT);
        if (!ShowWidgets(shownWidgets, true) || !ShowWidgets(hiddenWidgets, false))
            result = 1;
        // The window has the keyboard and the cursor rests over the middle of the view, as a person's would
        // before a key: the view under the cursor takes the keys.
        if ((!keys.empty() || ui.HoldsKeys()) && headless)
        {
            pfHeadlessFocus(fwkFrameWnd::GetMainWindow(), true);
            pfHeadlessMouseMove(fwkFrameWnd::GetMainWindow(), 512, 384);
        }
        DemoSound sound;
        if (playSound && !sound.Start())
            result = 1;
        if (playIntro && !StartMenuFilm())
            result = 1;
        std::chrono::steady_clock::time_point timedStart;
        int timedFrames = 0;
        if (frameClock)
            if (genModuleChrono* chrono = genModuleChrono::Get())
                chrono->SetClock(std::make_unique<FixedFrameClock>(uint64_t(chrono->GetApplicationTime())));
        for (int i = 0; i < frames && !fwkFrameWnd::IsQuitRequested(); ++i)
        {
            if (i == timedFrom)
                timedStart = std::chrono::steady_clock::now();
            if (playSound)
                sound.Frame();
            // The window's messages, and the desktop's windows (the script editor's) when the desktop runs.
            int32_t exitCode = 0;
            if (qoWin32Manager::DispatchMessages(exitCode))
                fwkFrameWnd::SetQuitRequested(true);
            // The one-frame screenshot is taken at the end of that frame's scene.
            for (const auto& [frame, file] : shots)
                if (i == frame)
                    if (qgEngineDx* engine = qgEngineDx::Get())
                        engine->RequestScreenshot(file.c_str(), nullptr, 1);
            if (s_View)
                fvPlaceViewCamera();
            if (s_View && s_GroundCamera)
                PlaceGroundCamera();
            for (const auto& [at, name] : cameraActions)
            {
                if (at != i)
                    continue;
                const int ran = RunCameraAction(name.c_str());
                if (ran < 0)
                {
                    std::fprintf(stderr, "worlddemo: there is no camera action %s\n", name.c_str());
                    result = 1;
                }
                else
                    std::printf("worlddemo: frame %d: the camera action %s %s\n", i, name.c_str(),
                                ran != 0 ? "ran" : "was stopped by its checks");
            }
            if (!PressKeys(keys, i))
                result = 1;
            if (!ui.IsEmpty() && !ui.Play(i))
                result = 1;
            // The keyboard and mouse devices read once a frame before the world's step, as the game's frame pass
            // reads them: the console's Ctrl+Alt+C and the other held keys come from them.
            if (qiInputDx8* input = qiInputDx8::Get())
                input->Update();
            if (i == censusFrame)
                DrawCensus::Begin();
            frame.Update();
            if (i == censusFrame)
                DrawCensus::End(i);
            ++s_FramesRun;
            if (timedFrom >= 0 && i >= timedFrom)
                ++timedFrames;
            fwkFrameMessage posted;
            while (fwkFrameWnd::PopFrameMessage(posted))
                frame.OnMessage(posted.m_Id, posted.m_Type, 0);
            if (!headless)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (timedFrom >= 0 && timedFrames > 0)
            std::printf(
                "worlddemo: the frames from %d on took %.2f ms each\n", timedFrom,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - timedStart).count() /
                    timedFrames);
        if (!impostorPath.empty())
        {
            envWeatherModule* weather = envWeatherModule::Get();
            // The camera's field of view, 60 degrees.
            if (weather != nullptr &&
                weather->GetImpostors().ShootImpostors(qkString(impostorPath.c_str()), impostorWidth, impostorHeight,
                                                       1.0471976f, 0.0f))
                std::printf("worlddemo: shot the impostor pictures %s_*.tga\n", impostorBase);
            else
            {
                std::fprintf(stderr, "worlddemo: the impostor pictures %s_*.tga were not shot\n", impostorBase);
                result = 1;
            }
        }
        if (!packPath.empty() && !PackScenario(packPath, scenarioFiles))
            result = 1;
        if (playSound && !sound.Stop())
            result = 1;
        if (playIntro)
            ReportMenuFilm();
        if (!keys.empty())
            if (const genModuleEvent* bindings = genGeneralController::GetGenModuleEvent())
                std::printf("worlddemo: bound actions run: %u, the last: %s\n", bindings->GetRunCount(),
                            bindings->GetLastRunAction().IsEmpty() ? "(none)" : bindings->GetLastRunAction().c_str());
        // The scripts' processes ran in the frames: one that ended on an error fails the run.
        if (fvStandInScriptsFailed())
            result = 1;
        if (simulation != nullptr && simCity::Get() != nullptr)
            std::printf("worlddemo: in game state %d the simulation ran its modules in %u frames, the city %u steps\n",
                        gameState, simulation->GetProcessedFrames(), simCity::Get()->m_FrameCounter);
        std::fflush(stdout);
        fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
        const proPrototypeController* prototypes = proPrototypeController::Get();
        const uint32_t prototypeCount = prototypes != nullptr ? prototypes->GetPrototypeCount() : 0;
        uint32_t saved[wdCTRL_COUNT] = {};
        if (result != 0 && !savePath.empty())
            std::fprintf(stderr, "worlddemo: %s was not saved: the run failed before\n", savePath.c_str());
        if (result != 0 && !loadPath.empty())
            std::fprintf(stderr, "worlddemo: %s was not loaded: the run failed before\n", loadPath.c_str());
        if (result == 0 && !savePath.empty())
        {
            // The counting module refers to itself: the load must give the reference back to the new module.
            fvGetStandInModule(wdCTRL_ENVIRONMENT)->m_Partner = fvGetStandInModule(wdCTRL_ENVIRONMENT);
            for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
                if (fvGetStandInModule(kind) != nullptr)
                    saved[kind] = fvGetStandInModule(kind)->m_Frames;
            world->SetSituationName(qkToWideString(qkString(savePath.c_str())));
            ReportTerrain("when saved");
            ReportCity("when saved");
            if (fvSaveSituationFile(*world, savePath.c_str()))
                std::printf("worlddemo: saved %s after %u frames\n", savePath.c_str(), saved[wdCTRL_ENVIRONMENT]);
            else
            {
                std::fprintf(stderr, "worlddemo: %s could not be written\n", savePath.c_str());
                result = 1;
            }
        }
        if (result == 0 && !loadPath.empty())
        {
            fvGetStandInModule(wdCTRL_ENVIRONMENT)->m_Partner = nullptr;
            fvSetSituationLoading(true);
            const bool loaded = fvLoadSituationFile(*world, loadPath.c_str());
            fvSetSituationLoading(false);
            if (s_View)
                fvWorldInstance::SetWorldNotReady(false);
            if (!loaded)
            {
                std::fprintf(stderr, "worlddemo: %s could not be loaded\n", loadPath.c_str());
                result = 1;
            }
            else if (!savePath.empty() && loadPath == savePath)
            {
                for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
                    if (fvGetStandInModule(kind) != nullptr && fvGetStandInModule(kind)->m_Frames != saved[kind])
                        result = 1;
                if (fvGetStandInModule(wdCTRL_ENVIRONMENT)->m_Partner != fvGetStandInModule(wdCTRL_ENVIRONMENT))
                    result = 1;
            }
            // The prototypes are design data, not part of a situation: a load keeps the controller and its table.
            if (proPrototypeController::Get() != prototypes || prototypes == nullptr ||
                prototypes->GetPrototypeCount() != prototypeCount || !proPrototypeController::ArePrototypesLoaded())
                result = 1;
            std::printf("worlddemo: loaded %s: %s\n", loadPath.c_str(), result == 0 ? "OK" : "FAILED");
            ReportTerrain("when loaded");
            ReportCity("when loaded");
        }
        ReportTown();
        if (const qgEngineDx* engine = qgEngineDx::Get())
        {
            std::printf("worlddemo: the loading screen was drawn %u times\n", engine->GetCounters().m_Pictures);
            std::printf("worlddemo: drawn on the %s device\n", engine->GetRenderSystemName());
            for (const auto& [frame, file] : shots)
                if (engine->IsScreenShotPending() || frame < 0 || frame >= s_FramesRun)
                {
                    std::fprintf(stderr, "worlddemo: no frame took the screenshot %s\n", file.c_str());
                    result = 1;
                }
        }
        if (censusFrame >= s_FramesRun)
        {
            std::fprintf(stderr, "worlddemo: the run has no frame %d to count\n", censusFrame);
            result = 1;
        }
        if (censusFrame >= 0)
            DrawCensus::Remove();
        fvEditorFrameWnd::SetDrawsViewItself(false);
        fwkFrameWnd::SetActiveFrame(nullptr);
        frame.Shutdown();
    }
    std::fflush(stdout);
    messages.reset();
    coRegister::StopLibrary();
    return result;
}
