// Fuzz target of the simulation's module blocks and their files: the first byte picks the reader, the rest is its
// input: the step-state entry of a situation (read into a city with its cultures and groups, written and read back
// to the same bytes), the scheduler's SimFunctions.ini, the population display steps, the culture block, the map
// manager's block, RUDSimMap.ini, cultures.ini, the city hall module's block (read, built without a city hall,
// written and read back to the same numbers), or the forest module's block (read over the default terrain,
// linked, written, and read back to the same bytes), the scoring module's block, the media report module's block
// (with the request manager's record) or a profile's player.profile (each read, checked, written and read back to
// the same bytes); a first byte from 0xF0 on picks the electricity manager's block, the technology tree's block or
// the title brief's block (each read, written and read back to the same bytes) or the street furniture manager's
// block (read with two themes known, written and read back to the same bytes and the same theme);
// a first byte from 0xD8 to 0xDF picks the tourist module's, the media buildings' or the gang lords' block
// (read, linked, written and read back to the same bytes) or the media report requests' settings file (read over
// the defaults; no delay below 0 is kept); a first byte from 0xD0 to 0xD7 picks the weather module's block (a
// refused block changes nothing; one preset is kept; written and read back to the same bytes); a first byte from
// 0xC8 to 0xCF picks the game clock's block (a refused block changes nothing; a read one holds a known speed and
// times that do not run backwards, and is written and read back to the same bytes); a first byte from 0xC0 to
// 0xC7 picks the camera module's block with its two controllers' blocks (a refused block changes nothing; a read
// one holds at most 66 cameras with finite places, the default camera current and controlled, and is written,
// read and written again to the same bytes); a first byte from 0xB0 to 0xB3 picks the script module's block
// (versions 0 to 9: a read one holds only compile list entries of the script folder and no negative period, and
// is written and read back to the same bytes), one from 0xB4 to 0xB7 the in-game screen's block; the byte 0xAF
// picks an overlay module's block by the next byte (0: the second viewport's).
#include "FuzzHarness.h"

#include "cLinkTable.h"
#include "cSimParameters.h"
#include "entCityHallModule.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entManager.h"
#include "envWeatherModule.h"
#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "genModuleSound.h"
#include "gmoInGameScreenModule.h"
#include "ovw2ndViewportModule.h"
#include "qkClock.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "simArbreTechnoModule.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "simElectricityManager.h"
#include "simFunction.h"
#include "simGangLordModule.h"
#include "simGroupManager.h"
#include "simIncendieModule.h"
#include "simMapManagerModule.h"
#include "simMediaBuildingModule.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simProfileMedal.h"
#include "simRawSimulationMap.h"
#include "simScoringModule.h"
#include "simStepState.h"
#include "simTitleBriefModule.h"
#include "simTouristModule.h"
#include "smoDecorationManager.h"
#include "smoDecorationTheme.h"
#include "smoMobilierManager.h"
#include "uniModulePrototype.h"
#include "uniSelectionModule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kCultures[] = "[SUITS]\n[PREPPY]\nTimeToComing=3\n[ALLAM]\n[LOWLIFE]\n[FRINGE]\n[BOBOS]\n";

bool LoadIni(qkINI& ini, const std::string& path, const uint8_t* data, size_t size)
{
    return FuzzWriteFile(path, data, size) && ini.Load(qkString(path.c_str()), true, true);
}

// The culture manager of the process, with six cultures read from a small file.
simCultureManager& Cultures()
{
    static simCultureManager* s_Cultures = nullptr;
    if (s_Cultures == nullptr)
    {
        s_Cultures = new simCultureManager();
        qkINI ini;
        const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/cultures.ini";
        LoadIni(ini, path, reinterpret_cast<const uint8_t*>(kCultures), sizeof kCultures - 1);
        s_Cultures->LoadCultures(ini, "cultures.ini");
        s_Cultures->CreateStates();
    }
    return *s_Cultures;
}

// One city for the process, in the process's own folder, with a small schedule of three entries, the cultures and
// the revaluation groups.
simCity& City()
{
    static simCity* s_City = nullptr;
    if (s_City == nullptr)
    {
        Cultures();
        static simGroupManager s_Groups;
        s_Groups.CreateGroups(simGroupManager::GROUP_COUNT);
        const std::string folder = FuzzProcessFolder("fuzz_moduleblocks");
        const std::string path = folder + "/SimFunctions.ini";
        const char text[] = "[COMPUTE0]\nfunc=Compute_Land\ntime=0.01\n[COMPUTE1]\nfunc=Compute_Health\ntime=0.02\n"
                            "start=1\n[COMPUTE2]\nfunc=Compute_Safety\ntime=0\n";
        FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
        s_City = new simCity();
        s_City->GetFunctions()->InitFromFile(path.c_str());
        // The entities' records (their event lists) join the entry, with no entity to apply them to.
        entManager::EnsureStateHashPart();
    }
    return *s_City;
}

std::vector<uint8_t> Written(simCity& city)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(city.GetStepState().Write(city, out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

void StepState(const uint8_t* data, size_t size)
{
    simCity& city = City();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    const bool read = city.GetStepState().Read(city, input);
    simFunction& functions = *city.GetFunctions();
    FUZZ_REQUIRE(city.GetStepClock() >= 0);
    FUZZ_REQUIRE(functions.GetEntryCount() == 0 || functions.GetRotation() < functions.GetEntryCount());
    FUZZ_REQUIRE(functions.GetCultureCursor() >= 0 && functions.GetCultureCursor() <= 5);
    FUZZ_REQUIRE(std::isfinite(functions.GetCultureActivityAccumulator()));
    const simCultureManager& cultures = Cultures();
    FUZZ_REQUIRE(cultures.secondClock >= 0.0f && cultures.secondClock < 1.0f);
    for (const simCultureState* state : cultures.states)
        FUZZ_REQUIRE(state->counter >= 0.0f && std::isfinite(state->counter) && !std::isnan(state->threshold));
    for (uint32_t f = 0; f < simGroupManager::FAMILY_COUNT; ++f)
        FUZZ_REQUIRE(simGroupManager::Get()->GetCursor(simGroupManager::Family(f)) < simGroupManager::GROUP_COUNT);
    city.Step(200);
    if (!read)
        return;
    // What was read is written again, and reads back to the same bytes.
    const std::vector<uint8_t> first = Written(city);
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(first.data(), uint32_t(first.size())));
    again.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(city.GetStepState().Read(city, again));
    FUZZ_REQUIRE(Written(city) == first);
}

void Schedule(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/fuzzed.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simFunction functions;
    functions.InitFromFile(path.c_str());
    FUZZ_REQUIRE(functions.GetEntryCount() <= uint32_t(simFunction::MAX_ENTRIES));
    for (int32_t i = 0; i < 8; ++i)
        functions.Process(1000.0f);
    for (uint32_t i = 0; i < functions.GetEntryCount(); ++i)
        FUZZ_REQUIRE(std::isfinite(functions.GetEntry(i)->m_StartOffset));
}

void DisplaySteps(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/steps.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simCity& city = City();
    cSimParameters& parameters = *city.GetParameters();
    parameters.LoadDisplaySteps(path.c_str());
    const auto& steps = parameters.GetDisplaySteps();
    FUZZ_REQUIRE(steps.size() <= 100);
    for (size_t i = 1; i < steps.size(); ++i)
        FUZZ_REQUIRE(steps[i].m_Citizens > steps[i - 1].m_Citizens);
    for (int32_t n : {-1, 0, 1, 100, 99999, 2147483647})
        (void)city.ComputeDisplayPopulation(n);
    parameters.GetDisplaySteps().clear();
}

void CityHall(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    entCityHallModule module(nullptr);
    entCityHallModule::SetLook(entCityHallModule::Look());
    const bool read = module.Serialize(input);
    const entCityHallModule::Look look = entCityHallModule::GetLook();
    for (int32_t count : {look.m_Central, look.m_Wing1, look.m_Wing2})
        FUZZ_REQUIRE(count >= 0 && count <= entCityHallModule::MAX_FLOORS);
    FUZZ_REQUIRE(module.m_bLinkSituation());
    FUZZ_REQUIRE(module.GetParts().empty());
    if (!read)
        return;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(module.Serialize(out));
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(out.GetBuffer(), out.GetLength()));
    again.SetMode(qkSTREAM_MODE_READ);
    entCityHallModule::SetLook(entCityHallModule::Look());
    FUZZ_REQUIRE(module.Serialize(again));
    FUZZ_REQUIRE(entCityHallModule::GetLook() == look);
}

// The culture block of a situation read into the manager: every stream keeps a time and a period, no target.
void CultureBlock(const uint8_t* data, size_t size)
{
    simCultureManager& cultures = Cultures();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    cultures.Serialize(input);
    for (const simImmigrationStream* stream : {&cultures.workerStream, &cultures.houseStream})
    {
        FUZZ_REQUIRE(std::isfinite(stream->elapsed) && stream->elapsed >= 0.0f);
        FUZZ_REQUIRE(std::isfinite(stream->period) && stream->period > 0.0f);
        FUZZ_REQUIRE(stream->target == nullptr);
    }
    cultures.Process(1000.0f);
}

// The map manager of the process, over a file of every layer.
simMapManagerModule& Maps()
{
    static simMapManagerModule* s_Maps = nullptr;
    if (s_Maps == nullptr)
    {
        s_Maps = new simMapManagerModule(nullptr);
        std::string text;
        for (int32_t id = 0; id <= 22; ++id)
            text += "[L" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\n";
        qkINI ini;
        LoadIni(ini, FuzzProcessFolder("fuzz_moduleblocks") + "/maps.ini",
                reinterpret_cast<const uint8_t*>(text.data()), text.size());
        s_Maps->LoadMaps(ini, "maps.ini");
    }
    return *s_Maps;
}

void MapBlock(const uint8_t* data, size_t size)
{
    simMapManagerModule& maps = Maps();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    maps.Serialize(input);
    FUZZ_REQUIRE(maps.GetShownMap() == nullptr || maps.GetShownMap() == maps.GetLayer(0));
    for (int32_t id = 0; id <= 22; ++id)
        FUZZ_REQUIRE(maps.GetLayer(id) != nullptr && maps.GetLayer(id)->GetCell(1, 1) == 0);
}

void MapFile(const uint8_t* data, size_t size)
{
    simMapManagerModule maps(nullptr);
    qkINI ini;
    if (!LoadIni(ini, FuzzProcessFolder("fuzz_moduleblocks") + "/fuzzed-maps.ini", data, size))
        return;
    maps.LoadMaps(ini, "fuzzed-maps.ini");
    for (int32_t id = -1; id <= 23; ++id)
    {
        const simRawSimulationMap* layer = maps.GetLayer(id);
        FUZZ_REQUIRE((id >= 0 && id <= 22) || layer == nullptr);
        if (layer == nullptr)
            continue;
        FUZZ_REQUIRE(layer->m_Id == id && layer->GetCellSize() >= 1.0f);
        FUZZ_REQUIRE(layer->GetWidth() <= simRawSimulationMap::MAX_SIDE &&
                     layer->GetHeight() <= simRawSimulationMap::MAX_SIDE);
        FUZZ_REQUIRE(layer->GetCells().size() == size_t(layer->GetWidth()) * layer->GetHeight());
        (void)maps.GetValue(id, -1.0f, 1.0e9f);
    }
    maps.ShowMapById(3);
    maps.RefreshDisplay();
    FUZZ_REQUIRE(maps.GetSurface().size() == size_t(maps.GetSurfaceWidth()) * maps.GetSurfaceHeight());
}

void CultureFile(const uint8_t* data, size_t size)
{
    simCultureManager cultures;
    qkINI ini;
    if (!LoadIni(ini, FuzzProcessFolder("fuzz_moduleblocks") + "/fuzzed-cultures.ini", data, size))
        return;
    const bool read = cultures.LoadCultures(ini, "fuzzed-cultures.ini");
    cultures.CreateStates();
    FUZZ_REQUIRE(read == (cultures.infos.size() == 6));
    for (const simCultureInfo* info : cultures.infos)
        for (int32_t rank = 0; rank < 3; ++rank)
            FUZZ_REQUIRE(info->activityOrder[rank] >= -1 && info->activityOrder[rank] <= 2);
    for (int i = 0; i < 4; ++i)
        cultures.Process(2500.0f);
}

std::vector<uint8_t> WrittenForests(entForestModule& module, cLinkTable& links)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    FUZZ_REQUIRE(module.Serialize(out));
    links.EndSave();
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

bool ReadForests(entForestModule& module, cLinkTable& links, const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (size > 0)
        input.CreateCopy(data, static_cast<uint32_t>(size));
    input.SetMode(qkSTREAM_MODE_READ);
    module.Reset();
    links.Reset();
    const bool read = module.Serialize(input);
    module.m_bLinkSituation();
    links.Free();
    return read;
}

void ForestBlock(const uint8_t* data, size_t size)
{
    static cLinkTable s_Links;
    static entForestModule s_Module(nullptr);
    cLinkTable::Publish(&s_Links);
    const bool read = ReadForests(s_Module, s_Links, data, size);
    // A block that fails leaves the grid the terrain gives, empty; one that reads links no cell (no forest
    // entity exists here), and what is written reads back to the same bytes.
    FUZZ_REQUIRE(s_Module.GetColumns() >= 0 && s_Module.GetRows() >= 0);
    for (int32_t r = 0; r < s_Module.GetRows(); ++r)
        for (int32_t c = 0; c < s_Module.GetColumns(); ++c)
            FUZZ_REQUIRE(s_Module.GetCell(c, r) == nullptr);
    if (read)
    {
        const std::vector<uint8_t> first = WrittenForests(s_Module, s_Links);
        FUZZ_REQUIRE(ReadForests(s_Module, s_Links, first.data(), first.size()));
        FUZZ_REQUIRE(WrittenForests(s_Module, s_Links) == first);
    }
    cLinkTable::Publish(nullptr);
}

std::vector<uint8_t> WrittenBlock(wdModuleBase& module)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(module.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

void ReadBlock(wdModuleBase& module, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    FUZZ_REQUIRE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(module.Serialize(in));
}

// The scoring block: whatever it holds, the medal stays within -1 to 3, every pack keeps three victories of ten
// objectives whose parameter fits their category, the figures go in, and what is written reads back the same.
// The in-game screen's block: the word 0, then the whole city. Another word fails before the city is read; a
// block that reads writes again and reads back as the same bytes.
void InGameScreenBlock(const uint8_t* data, size_t size)
{
    simCity& city = City();
    static gmoInGameScreenModule* s_Screen = new gmoInGameScreenModule(nullptr);
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    const bool zero = size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0;
    const bool read = s_Screen->Serialize(input);
    FUZZ_REQUIRE(zero || !read);
    if (!read)
        return;
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(s_Screen->Serialize(first));
    qkStreamBin again;
    FUZZ_REQUIRE(FuzzAttachInput(again, first.GetBuffer(), first.GetLength(), 1u << 20));
    FUZZ_REQUIRE(s_Screen->Serialize(again));
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(s_Screen->Serialize(second));
    FUZZ_REQUIRE(second.GetLength() == first.GetLength() &&
                 std::memcmp(second.GetBuffer(), first.GetBuffer(), first.GetLength()) == 0);
    (void)city;
}

void ScoringBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    simScoringModule module(nullptr);
    FUZZ_REQUIRE(module.Serialize(input));
    FUZZ_REQUIRE(module.GetNextMedal() >= -1 && module.GetNextMedal() <= 3);
    for (simScoringVictory& victory : module.m_SpecificPack.m_Victories)
    {
        FUZZ_REQUIRE(victory.m_Objectives.size() == simScoringVictory::SLOTS);
        for (simScoringObjectiveCat& objective : victory.m_Objectives)
        {
            const bool parameter = objective.GetCulture() != nullptr || objective.GetSatisfaction() != nullptr ||
                                   objective.GetBuildingCategory() != nullptr ||
                                   objective.GetBuildingPrototype() != nullptr;
            FUZZ_REQUIRE(parameter == (objective.GetParameter() != nullptr));
        }
    }
    FUZZ_REQUIRE(module.m_SpecificPack.m_Victories.size() == 3 && module.m_DefaultPack.m_Victories.size() == 3);
    FUZZ_REQUIRE(module.m_LegacyVictories.empty());
    const int32_t shares[6] = {10, 20, 30, 40, 0, 0};
    const float satisfactions[7] = {1, 2, 3, 4, 5, 6, 7};
    module.UpdatePopulation(120, shares);
    module.UpdateSatisfaction(satisfactions);
    module.UpdateBudget(100, 1000, -20, 100, 200, 300, 0, 10, 20);
    module.UpdateFires(1);
    const std::vector<uint8_t> first = WrittenBlock(module);
    simScoringModule again(nullptr);
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The report manager of the process, with three kinds.
simMediaReportManager& Reports()
{
    static simMediaReportManager* s_Reports = nullptr;
    if (s_Reports == nullptr)
    {
        s_Reports = new simMediaReportManager(nullptr);
        const char text[] = "[MR_404]\n[MR_FIRE]\nMaxWaitIfOtherMessages=0\n[MR_SCORING_GOLD]\nPriority=1\n";
        const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/MediaReports.ini";
        FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
        s_Reports->LoadKinds(path.c_str());
        s_Reports->GetRequests()->Init();
    }
    return *s_Reports;
}

void RequireSoundReports(const qkVector<simMediaReport>& list)
{
    for (const simMediaReport& report : list)
    {
        FUZZ_REQUIRE(report.m_Kind != nullptr);
        FUZZ_REQUIRE(simMediaReport::IsPlainWord(report.m_Parameter));
        FUZZ_REQUIRE(report.m_RequestSlot >= -1 && report.m_RequestSlot < simMediaReport::SLOT_COUNT);
        FUZZ_REQUIRE(report.m_CultureA >= -1 && report.m_CultureA <= 5);
        FUZZ_REQUIRE(report.m_CultureD >= -1 && report.m_CultureD <= 5);
    }
}

// The media report block: every report read names a kind, a plain parameter, a slot and cultures in range; the
// manager then ticks, and what it writes reads back the same (once a step time ahead of the clock is clamped).
void MediaReportBlock(const uint8_t* data, size_t size)
{
    simMediaReportManager& reports = Reports();
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    FUZZ_REQUIRE(reports.Serialize(input));
    RequireSoundReports(reports.GetQueue());
    RequireSoundReports(reports.GetRecent());
    RequireSoundReports(reports.GetSaved());
    for (int32_t tick = 0; tick < 3; ++tick)
        reports.Process();
    qkString video;
    reports.GetVideoName(video);
    const std::vector<uint8_t> first = WrittenBlock(reports);
    ReadBlock(reports, first);
    // A step time later than the step clock is clamped when read: written once more, the bytes settle.
    const std::vector<uint8_t> second = WrittenBlock(reports);
    ReadBlock(reports, second);
    FUZZ_REQUIRE(WrittenBlock(reports) == second);
    reports.Reset();
}

// A profile's player.profile: the medal read is -1 to 2 and, once written, reads back the same.
void ProfileFile(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/player.profile";
    if (!FuzzWriteFile(path, data, size))
        return;
    simProfileMedal medal;
    const bool read = medal.Load(path.c_str());
    FUZZ_REQUIRE(medal.GetBestMedal() >= -1 && medal.GetBestMedal() <= 2);
    FUZZ_REQUIRE(read || medal.GetBestMedal() == -1);
    FUZZ_REQUIRE(medal.Save(path.c_str()));
    simProfileMedal again;
    FUZZ_REQUIRE(again.Load(path.c_str()) && again.GetBestMedal() == medal.GetBestMedal());
}

// The unit controller's two blocks, the prototype module's and the selection's: a block read leaves no selection,
// and what is written then is the version word with its checkpoint, which reads back.
void UnitBlock(const uint8_t* data, size_t size, bool selection)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    uniModulePrototype prototypes(nullptr);
    uniSelectionModule selected(nullptr);
    wdModuleBase& module = selection ? static_cast<wdModuleBase&>(selected) : prototypes;
    module.Serialize(input);
    FUZZ_REQUIRE(uniSelectionModule::GetSelectedEntity() == nullptr);
    const std::vector<uint8_t> first = WrittenBlock(module);
    FUZZ_REQUIRE(first.size() == 8);
    ReadBlock(module, first);
    FUZZ_REQUIRE(WrittenBlock(module) == first);
}

// The blocks of the city rules' modules: read, written, read into a fresh module and written to the same bytes.
template <class Module> void RuleBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    Module module(nullptr);
    module.Serialize(input);
    const std::vector<uint8_t> first = WrittenBlock(module);
    Module again(nullptr);
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The street furniture manager's block: the theme it names is one of the two the manager knows, or none, and
// what is written then reads back to the same bytes and the same theme.
void FurnitureBlock(const uint8_t* data, size_t size)
{
    static smoMobilierManager* s_Manager = nullptr;
    if (s_Manager == nullptr)
    {
        s_Manager = new smoMobilierManager(nullptr);
        s_Manager->Ignite("");
        for (const char* name : {"winter", "summer"})
        {
            smoDecorationTheme* theme = new smoDecorationTheme;
            theme->m_Name = name;
            s_Manager->GetDecorations()->AddTheme(theme);
        }
    }
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    s_Manager->Serialize(input);
    smoDecorationManager* decorations = s_Manager->GetDecorations();
    const smoDecorationTheme* active = decorations->GetActive();
    const qkVector<smoDecorationTheme*>& themes = decorations->GetThemes();
    FUZZ_REQUIRE(active == nullptr || std::find(themes.begin(), themes.end(), active) != themes.end());
    const std::vector<uint8_t> first = WrittenBlock(*s_Manager);
    ReadBlock(*s_Manager, first);
    FUZZ_REQUIRE(decorations->GetActive() == active);
    FUZZ_REQUIRE(WrittenBlock(*s_Manager) == first);
}

// The fire block: a read takes all or nothing, the collapse records point at no building until linking, and what
// is written reads back to the same bytes.
void FireBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    simIncendieModule module(nullptr);
    const bool read = module.Serialize(input);
    FUZZ_REQUIRE(read || module.GetCollapses().empty());
    FUZZ_REQUIRE(module.GetCollapses().size() <= size / 18);
    for (const simIncendieModule::Collapse& record : module.GetCollapses())
        FUZZ_REQUIRE(record.m_Building == nullptr);
    FUZZ_REQUIRE(module.GetFireCounter().GetPeriods().size() == simIncendieModule::COUNTER_PERIODS);
    const std::vector<uint8_t> first = WrittenBlock(module);
    simIncendieModule again(nullptr);
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The helicopters' block: instances and orders are made one at a time up to the end of the data, none has a home
// before linking, a saved kind outside 0 to 5 reads as 6, and what is written reads back to the same bytes.
void HelicoBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    entHelicoModule module(nullptr);
    const bool read = module.Serialize(input);
    FUZZ_REQUIRE(read || module.GetInstances().empty());
    for (const entHelicoInst* instance : module.GetInstances())
    {
        FUZZ_REQUIRE(instance->GetHome() == nullptr);
        FUZZ_REQUIRE(instance->GetSavedKind() >= 0 && instance->GetSavedKind() <= entHelicoInst::KIND_NONE);
        FUZZ_REQUIRE(instance->GetOrders().size() <= size / 8);
    }
    // A path read without keys is built again from its ends, so the bytes settle from the second writing on.
    const std::vector<uint8_t> first = WrittenBlock(module);
    entHelicoModule again(nullptr);
    ReadBlock(again, first);
    const std::vector<uint8_t> second = WrittenBlock(again);
    entHelicoModule third(nullptr);
    ReadBlock(third, second);
    FUZZ_REQUIRE(WrittenBlock(third) == second);
}

// The blocks of the tourists, the media buildings and the gang lords: read, linked, written, read into a fresh
// module, linked and written to the same bytes.
template <class Module> void TourismBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    Module module(nullptr);
    module.Serialize(input);
    module.m_bLinkSituation();
    const std::vector<uint8_t> first = WrittenBlock(module);
    Module again(nullptr);
    ReadBlock(again, first);
    again.m_bLinkSituation();
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The media report requests' settings file over the defaults: a damaged file changes nothing, and no delay is
// kept below 0.
void RequestSettings(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/MediaReportsRequest.xml";
    if (!FuzzWriteFile(path, data, size))
        return;
    simMediaReportRequest requests;
    requests.LoadSettings(path.c_str());
    requests.BuildThresholds();
    FUZZ_REQUIRE(requests.m_LastCallDelay >= 0 && requests.m_StandardDelayBetweenTwoMR >= 0 &&
                 requests.m_DelayBeforeNoRecruit >= 0);
}

// The weather module's block: a refused block leaves the weather as it was, a read one holds one preset and
// drives a frame, and what is written reads back to the same bytes.
void WeatherBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    envWeatherModule weather;
    weather.StartFade(true);
    const std::vector<uint8_t> before = WrittenBlock(weather);
    if (!weather.Serialize(input))
        FUZZ_REQUIRE(WrittenBlock(weather) == before);
    FUZZ_REQUIRE(weather.GetPresetCount() == 1);
    // What was read drives a frame: the schedules, the sun and the scene's set-up.
    weather.Process();
    weather.SetupScene();
    const std::vector<uint8_t> first = WrittenBlock(weather);
    envWeatherModule again;
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The clock's application clock: one instant, so that what a read sets from it is the same in every read.
class StillClock : public qkClock
{
public:
    uint64_t GetTime() override { return 123456; }
};

// The game clock's block: a refused block leaves the clock as it was; a read one holds a known speed factor and
// times that do not run backwards, and reads back from what it writes to the same bytes.
void ClockBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    genModuleChrono clock(nullptr);
    clock.SetClock(std::make_unique<StillClock>());
    clock.SetGameTime(777);
    const std::vector<uint8_t> before = WrittenBlock(clock);
    if (!clock.Serialize(input))
    {
        FUZZ_REQUIRE(WrittenBlock(clock) == before);
        return;
    }
    FUZZ_REQUIRE(clock.GetGameTime() >= 0 && std::isfinite(clock.GetTimeFactor()) && clock.GetTimeFactor() > 0.0f);
    const std::vector<uint8_t> first = WrittenBlock(clock);
    genModuleChrono again(nullptr);
    again.SetClock(std::make_unique<StillClock>());
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The script module's block: a read one keeps only projects of the script folder in its compile list and no
// timed call of a negative period, and reads back from what it writes to the same bytes.
void ScriptBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    genModuleScript script(nullptr);
    if (!script.Serialize(input))
        return;
    for (const qkString& entry : script.GetCompileList())
        FUZZ_REQUIRE(genModuleScript::IsCompileListEntry(entry));
    for (const genScriptTimedCall& call : script.GetTimedCalls())
        FUZZ_REQUIRE(call.m_Period >= 0);
    const std::vector<uint8_t> first = WrittenBlock(script);
    genModuleScript again(nullptr);
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The sound engine of the sound block, on the null runtime, with two music entries of a small database.
qsSoundEngine* SoundEngine()
{
    static std::unique_ptr<qsSoundEngine> s_Engine;
    if (s_Engine == nullptr)
    {
        setenv("VH_SOUND", "null", 1);
        s_Engine = std::make_unique<qsSoundEngine>();
        qsSoundEngineParams params;
        const std::string path = FuzzProcessFolder("fuzz_moduleblocks") + "/SoundDB.ini";
        const char text[] = "[MUSIC_A]\nFILENAME = a.ogg\nUSE_STREAMING = 1\nCATEGORY = 1001\n"
                            "[MUSIC_B]\nFILENAME = b.ogg\nUSE_STREAMING = 1\nCATEGORY = 1001\n";
        FUZZ_REQUIRE(FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(text), sizeof(text) - 1));
        FUZZ_REQUIRE(s_Engine->Startup(params) && s_Engine->LoadDatabase(qkString(path.c_str())));
    }
    return s_Engine.get();
}

// The sound module's block, read by a module without an engine and by one with the engine's database.
void SoundBlock(const uint8_t* data, size_t size)
{
    for (bool withEngine : {false, true})
    {
        qkStreamBin input;
        if (!FuzzAttachInput(input, data, size, 1u << 16))
            return;
        genModuleSound sound(nullptr);
        sound.SetEngine(withEngine ? SoundEngine() : nullptr);
        const std::vector<uint8_t> before = WrittenBlock(sound);
        if (!sound.Serialize(input))
        {
            FUZZ_REQUIRE(WrittenBlock(sound) == before);
            continue;
        }
        FUZZ_REQUIRE(sound.GetCurrentTitle().GetLength() <= genModuleSound::MAX_TITLE_LENGTH);
        if (withEngine && !sound.GetCurrentTitle().IsEmpty())
            FUZZ_REQUIRE(SoundEngine()->GetDatabase()->Find(sound.GetCurrentTitle()) != nullptr);
        const std::vector<uint8_t> first = WrittenBlock(sound);
        genModuleSound again(nullptr);
        again.SetEngine(withEngine ? SoundEngine() : nullptr);
        ReadBlock(again, first);
        if (withEngine)
            continue; // a category picks one of its titles at random: the block read back may name another
        FUZZ_REQUIRE(WrittenBlock(again) == first);
    }
}

bool IsFinitePoint(const P3f& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// The camera module's block, read into a module ignited with its two cameras.
void CameraBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    genCameraModule::SetParamsFolder("fuzz-no-camera-files/");
    genCameraModule cameras(nullptr);
    cameras.Ignite("genCameraModule");
    const std::vector<uint8_t> before = WrittenBlock(cameras);
    if (!cameras.Serialize(input))
    {
        FUZZ_REQUIRE(WrittenBlock(cameras) == before);
        cameras.Shutdown();
        return;
    }
    FUZZ_REQUIRE(cameras.GetCameraCount() <= 66);
    FUZZ_REQUIRE(cameras.GetDefaultCamera() != nullptr && cameras.FindCamera("2ndVP_Camera") != nullptr);
    FUZZ_REQUIRE(cameras.GetCurrentCamera() == cameras.GetDefaultCamera());
    FUZZ_REQUIRE(cameras.GetControlledCamera() == cameras.GetDefaultCamera());
    FUZZ_REQUIRE(cameras.GetCurrentCameraType() >= 0 && cameras.GetCurrentCameraType() < GCM_CAMERA_COUNT);
    const genCameraEx* main = cameras.GetDefaultCamera();
    FUZZ_REQUIRE(IsFinitePoint(main->GetPosition()) && IsFinitePoint(main->GetGoalPosition()));
    FUZZ_REQUIRE(IsFinitePoint(main->GetTarget()) && IsFinitePoint(main->GetGoalTarget()));
    const std::vector<uint8_t> first = WrittenBlock(cameras);
    genCameraModule again(nullptr);
    again.Ignite("genCameraModule");
    ReadBlock(again, first);
    const std::vector<uint8_t> second = WrittenBlock(again);
    ReadBlock(again, second);
    FUZZ_REQUIRE(WrittenBlock(again) == second);
    again.Shutdown();
    cameras.Shutdown();
}

// The second viewport's block: a refused block changes nothing; a read one is written and read back to the same
// bytes, five of them.
void SecondViewportBlock(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 1u << 16))
        return;
    ovw2ndViewportModule view(nullptr);
    view.SetEnabled(false);
    const std::vector<uint8_t> before = WrittenBlock(view);
    if (!view.Serialize(input))
    {
        FUZZ_REQUIRE(WrittenBlock(view) == before && !view.IsEnabled());
        return;
    }
    const std::vector<uint8_t> first = WrittenBlock(view);
    FUZZ_REQUIRE(first.size() == 5u);
    ovw2ndViewportModule again(nullptr);
    ReadBlock(again, first);
    FUZZ_REQUIRE(WrittenBlock(again) == first);
}

// The overlay modules' blocks, under the byte 0xAF by the next byte: 0 the second viewport's.
void OverlayBlocks(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    switch (data[0])
    {
    case 0:
        SecondViewportBlock(data + 1, size - 1);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    // 0xAF: the overlay modules' blocks, by the next byte.
    if (data[0] == 0xAF)
    {
        OverlayBlocks(data + 1, size - 1);
        return 0;
    }
    // 0xE0 to 0xE7: the fire block; 0xE8 to 0xEF: the helicopters' block.
    if (data[0] >= 0xE0 && data[0] < 0xF0)
    {
        if (data[0] < 0xE8)
            FireBlock(data + 1, size - 1);
        else
            HelicoBlock(data + 1, size - 1);
        return 0;
    }
    // 0xB0 to 0xB3: the script module's block; 0xB4 to 0xB7: the in-game screen's block.
    if (data[0] >= 0xB0 && data[0] < 0xB8)
    {
        if (data[0] < 0xB4)
            ScriptBlock(data + 1, size - 1);
        else
            InGameScreenBlock(data + 1, size - 1);
        return 0;
    }
    // 0xB8 to 0xBF: the sound module's block.
    if (data[0] >= 0xB8 && data[0] < 0xC0)
    {
        SoundBlock(data + 1, size - 1);
        return 0;
    }
    // 0xC0 to 0xC7: the camera module's block.
    if (data[0] >= 0xC0 && data[0] < 0xC8)
    {
        CameraBlock(data + 1, size - 1);
        return 0;
    }
    // 0xC8 to 0xCF: the game clock's block.
    if (data[0] >= 0xC8 && data[0] < 0xD0)
    {
        ClockBlock(data + 1, size - 1);
        return 0;
    }
    // 0xD0 to 0xD7: the weather module's block.
    if (data[0] >= 0xD0 && data[0] < 0xD8)
    {
        WeatherBlock(data + 1, size - 1);
        return 0;
    }
    // 0xD8 to 0xDF: the tourists, the media buildings, the gang lords and the report requests' settings.
    if (data[0] >= 0xD8 && data[0] < 0xE0)
    {
        switch (data[0] % 4)
        {
        case 0:
            TourismBlock<simTouristModule>(data + 1, size - 1);
            break;
        case 1:
            TourismBlock<simMediaBuildingModule>(data + 1, size - 1);
            break;
        case 2:
            TourismBlock<simGangLordModule>(data + 1, size - 1);
            break;
        default:
            RequestSettings(data + 1, size - 1);
            break;
        }
        return 0;
    }
    if (data[0] >= 0xF0)
    {
        switch (data[0] % 4)
        {
        case 0:
            RuleBlock<simElectricityManager>(data + 1, size - 1);
            break;
        case 1:
            RuleBlock<simArbreTechnoModule>(data + 1, size - 1);
            break;
        case 2:
            RuleBlock<simTitleBriefModule>(data + 1, size - 1);
            break;
        default:
            FurnitureBlock(data + 1, size - 1);
            break;
        }
        return 0;
    }
    switch (data[0] % 14)
    {
    case 0:
        StepState(data + 1, size - 1);
        break;
    case 1:
        Schedule(data + 1, size - 1);
        break;
    case 2:
        DisplaySteps(data + 1, size - 1);
        break;
    case 3:
        CultureBlock(data + 1, size - 1);
        break;
    case 4:
        MapBlock(data + 1, size - 1);
        break;
    case 5:
        MapFile(data + 1, size - 1);
        break;
    case 6:
        CultureFile(data + 1, size - 1);
        break;
    case 8:
        ForestBlock(data + 1, size - 1);
        break;
    case 9:
        ScoringBlock(data + 1, size - 1);
        break;
    case 10:
        MediaReportBlock(data + 1, size - 1);
        break;
    case 11:
        ProfileFile(data + 1, size - 1);
        break;
    case 12:
        UnitBlock(data + 1, size - 1, false);
        break;
    case 13:
        UnitBlock(data + 1, size - 1, true);
        break;
    default:
        CityHall(data + 1, size - 1);
        break;
    }
    return 0;
}
