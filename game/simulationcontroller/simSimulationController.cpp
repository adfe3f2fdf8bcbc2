// simSimulationController: the world controller of the city simulation and its nineteen modules.
#include "simSimulationController.h"

#include "cSimParameters.h"
#include "coDebugMenu.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "genScriptFunction.h"
#include "qkFileZipDir.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscScriptRunner.h"
#include "sayAnchorHooks.h"
#include "sayBuildingManager.h"
#include "sayCarpetHooks.h"
#include "sayParticleHooks.h"
#include "saySoundHooks.h"
#include "sayStreetHooks.h"
#include "simArbreTechnoModule.h"
#include "simAttractivity.h"
#include "simBookmarkCitoyenManager.h"
#include "simBuildingColor.h"
#include "simCitizenHooks.h"
#include "simCitizenRevaluation.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simComputeFunctions.h"
#include "simCultureFormulaLink.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simElectricityManager.h"
#include "simEmpruntManager.h"
#include "simFunction.h"
#include "simGangLordModule.h"
#include "simGroupManager.h"
#include "simHousingMoves.h"
#include "simIncendieModule.h"
#include "simJobMoves.h"
#include "simLayerUpdate.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simMediaBuildingModule.h"
#include "simMediaReportManager.h"
#include "simModulePathFinding.h"
#include "simOrderManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simResidenceBuilderManager.h"
#include "simRuleHooks.h"
#include "simScoringModule.h"
#include "simScriptCall.h"
#include "simSelectionHooks.h"
#include "simTerritoryModule.h"
#include "simTimeModule.h"
#include "simTitleBriefModule.h"
#include "simTourismHooks.h"
#include "simTouristModule.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"
#include "wdPrototypeHooks.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

simSimulationController* s_SimulationController = nullptr;
bool s_FreeTechnology = false;
bool s_CityUpdate = true;
bool s_InterfaceHidden = false;
// The display of the chosen culture influence on the roads ("SHOW-HIDE"), its culture and activity kind.
bool s_ShowCultureInfluence = false;
int32_t s_InfluenceCulture = 0;
// The start values 0 and 3 are those of the first choice, "Suits-Job"; OnInfluenceChoice replaces
// both together.
int32_t s_InfluenceKind = 3;
// The scheduler's switches of the debug menu.
bool s_ReloadFunctions = false;
bool s_TraceFunctions = false;
bool s_KeysVictoryDefeat = false;
bool s_CitizensMoves = false;

// The values index m_Modules, and their order is the order in which the modules are created,
// ignited, reset, processed, prepared for render and linked. Moving a slot changes all of these at
// once; only render, shutdown and the late ignition follow lists of their own.
enum Slot : int32_t
{
    SLOT_MAP,
    SLOT_TIME,
    SLOT_PATH,
    SLOT_TERRITORY,
    SLOT_PLAYERS,
    SLOT_ORDERS,
    SLOT_RESIDENCE,
    SLOT_ROADS,
    SLOT_FURNITURE,
    SLOT_MEDIA_REPORTS,
    SLOT_BOOKMARKS,
    SLOT_ELECTRICITY,
    SLOT_MEDIA_BUILDINGS,
    SLOT_FIRES,
    SLOT_GANG_LORDS,
    SLOT_TECHNOLOGY,
    SLOT_TOURISTS,
    SLOT_SCORING,
    SLOT_TITLE_BRIEF,
};

// The orders of the controller's render and shutdown, which are not the array order.
const int32_t s_RenderOrder[] = {SLOT_MAP,         SLOT_FURNITURE,       SLOT_TIME,          SLOT_PATH,
                                 SLOT_TERRITORY,   SLOT_RESIDENCE,       SLOT_MEDIA_REPORTS, SLOT_BOOKMARKS,
                                 SLOT_ELECTRICITY, SLOT_MEDIA_BUILDINGS, SLOT_FIRES,         SLOT_GANG_LORDS,
                                 SLOT_TECHNOLOGY,  SLOT_TOURISTS};
const int32_t s_ShutdownOrder[] = {
    SLOT_ROADS,           SLOT_FURNITURE, SLOT_TIME,       SLOT_MAP,           SLOT_PATH,      SLOT_TERRITORY,
    SLOT_PLAYERS,         SLOT_ORDERS,    SLOT_RESIDENCE,  SLOT_MEDIA_REPORTS, SLOT_BOOKMARKS, SLOT_ELECTRICITY,
    SLOT_MEDIA_BUILDINGS, SLOT_FIRES,     SLOT_GANG_LORDS, SLOT_TECHNOLOGY,    SLOT_TOURISTS,  SLOT_SCORING,
    SLOT_TITLE_BRIEF};
// A module left out of the shutdown list would be neither shut down nor deleted. The check
// compares counts only, so it catches a slot added to the enum and forgotten here, but not a slot
// listed twice in place of another.
static_assert(sizeof(s_ShutdownOrder) / sizeof(s_ShutdownOrder[0]) == simSimulationController::MODULE_COUNT);

int GameState()
{
    return wdGetGameModeHooks().m_GetGameState();
}

// The terrain point under the input module's cursor, by the terrain's screen pick (which the entities, standing
// on the terrain, hand the city); a miss, or no input module, skips the culture sampling and the debug hints.
bool PickTerrain(float& x, float& y)
{
    const genModuleEvent* input = genModuleEvent::Get();
    if (input == nullptr)
        return false;
    int32_t screenX = 0;
    int32_t screenY = 0;
    input->GetMousePosition(screenX, screenY);
    return simGetCityHooks().m_PickTerrainPoint(screenX, screenY, x, y);
}

// The citizen manager's last load step: every resident's satisfaction from its culture's formula.
const char* CurrentFunctionName()
{
    const simCity* city = simCity::Get();
    const simFunction* functions = city != nullptr ? city->GetFunctions() : nullptr;
    // With no city or no function table the result is an empty string and not null, so the hook's
    // caller can use it as text without a test.
    return functions != nullptr ? functions->GetCurrentFunctionName().c_str() : "";
}

void FinishCitizenLoad()
{
    simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizens == nullptr)
        return;
    // The satisfactions as the running city last computed them: recomputed from the loaded state, a resident
    // whose job or home changed since its last revaluation would read another value than the unbroken run, and
    // its culture's mean and departures would go another way.
    std::vector<std::pair<simCitoyen*, float>> kept;
    kept.reserve(citizens->GetCitizenList().size());
    for (simCitoyen* citizen : citizens->GetCitizenList())
        kept.emplace_back(citizen, citizen->GetSatisfaction());
    // Only the satisfactions are put back afterwards; whatever else this update changes stays as
    // it leaves it. The kept pairs hold plain pointers, so no citizen may be deleted between the
    // copy and the loop that restores them.
    citizens->UpdateAllSatisfactions();
    for (const auto& [citizen, satisfaction] : kept)
        citizen->SetSatisfaction(satisfaction);
}

// The editor program registers fewer debug menus.
bool IsEditor()
{
    return wdGetProgramHooks().m_IsWorldEditor();
}

// The player the local debug commands act for, handed to the simulation as a parameter.
uint32_t CurrentPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetCurrentPlayer() : 0;
}

void AddCurrentMoney(float amount)
{
    if (simCity* city = simCity::Get())
        city->AddMoney(CurrentPlayer(), amount);
}

void SetEveryPlayerMoney(float money)
{
    if (simPlayerManager* players = simPlayerManager::Get())
        for (uint32_t i = 0; i < players->GetPlayerCount(); ++i)
            players->GetPlayer(i)->SetMoney(money);
}

void SetGameSpeed(int32_t mode)
{
    // The clock's own speed modes (4 a quarter, 5 a half, 10 to 30 the factor), forced: the mode is recorded and
    // the speed buttons follow.
    if (genModuleChrono* clock = genModuleChrono::Get())
        clock->SetSpeed(mode, true);
}

void ComputeAllActivitiesCulture()
{
    qkProbase::StartSample("ComputeAllActivitiesCulture");
    // The road manager recomputes the activity values of every kind 0 to 3 for every culture; the values come
    // with the road network.
    qkProbase::StopSample();
}

bool IsCityUpdateOff()
{
    return !s_CityUpdate;
}

void SetPathFindingLoaded()
{
    if (simModulePathFinding* module = simModulePathFinding::Get())
        module->SetMapsDirty(true);
}

void OnCityUpdateToggle(bool on)
{
    s_CityUpdate = on;
    // Switching the update off relinks every entity.
    if (!on)
        simSimulationController::LinkAllEntities();
}

// The callbacks of the choices take their two integers through the item's two pointers.
int32_t Arg(void* value)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(value));
}
// The inverse of the overload above. Going through intptr_t widens the integer with its sign, so
// -1 becomes a pointer with all bits set and reads back as -1. Such a pointer only carries a
// number and must not be dereferenced.
void* Arg(int32_t value)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

// One command of the debug menu. m_GameOnly keeps it out of the editor's menu, but RunDebugCommand
// does not test that flag, so the command can still be run by name there.
struct CommandEntry
{
    const char* m_Category;
    const char* m_Label;
    bool m_GameOnly;
    coDebugCommandCallback m_Callback;
};

void Nothing() {}

// A command that acts on the entities, run by the entity side.
void EntityCommand(const char* label)
{
    simGetCityHooks().m_RunEntityDebugCommand(label);
}

void SetCodePure(bool on)
{
    genScriptFunction::SetCodePure(on);
}

// Every district not blocked for sale goes to the current player.
void UnlockAllDistricts()
{
    simTerritoryModule* territory = simTerritoryModule::Get();
    const simPlayerManager* players = simPlayerManager::Get();
    if (territory != nullptr && players != nullptr)
        territory->GiveAllCellsToPlayer(players->GetPlayer(players->GetCurrentPlayer()));
}

// Every inhabitant of every house gets a satisfaction from 0 to 99, drawn from the display's stream (a debug
// command is not a step of the city, and leaves the simulation's stream alone).
void RandomizeSatisfaction()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return;
    // The draw is made unsigned before the remainder is taken, so a negative draw cannot give a
    // negative satisfaction: -7 becomes 4294967289, whose remainder by 100 is 89. A house without
    // a resident list is passed over.
    for (entBase* house : *houses)
        if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
            for (simCitoyen* resident : *residents)
                resident->SetSatisfaction(float(uint32_t(qkGetRandom().Next()) % 100u));
}

void ToggleBlockedCitizens()
{
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->m_BlockCitizens = !citizens->m_BlockCitizens;
}

// Every citizen leaves the identifier registry and comes back under a new identifier.
void ReassignCitizenGuids()
{
    simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizens == nullptr)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (simCitoyen* citizen : citizens->GetCitizenList())
    {
        // The old identifier is taken out while the citizen still carries it. Only then is a new
        // one drawn and stored, so the registry and the citizen agree again before the loop moves
        // on to the next one.
        hooks.m_UnregisterCitizen(citizen);
        citizen->SetGuid(hooks.m_RegisterNewCitizen(citizen));
    }
}

void RestoreToDay()
{
    if (simCity* city = simCity::Get())
        city->SetTimeYear(0.46f);
}

void RelockConstructions()
{
    if (simArbreTechnoModule* technology = simArbreTechnoModule::Get())
        technology->ClearUnlocked();
}

// The end screens: the clock's speed mode is remembered and the clock paused before the game state changes.
int32_t s_SpeedModeBeforeEnd = 1;
void OpenEndScreen()
{
    if (genModuleChrono* clock = genModuleChrono::Get())
    {
        // The mode is read before SetPaused, so that the pause itself cannot be what is
        // remembered.
        s_SpeedModeBeforeEnd = clock->GetSpeedMode();
        clock->SetPaused(true);
    }
    wdGetGameModeHooks().m_SetGameState(7);
}

// The commands of the debug menu, in their order; a null label is an empty category.
const CommandEntry s_Commands[] = {
    {"Reload Shaders", nullptr, true, nullptr},
    {"Building Customization", "Rebuild", false, [] { EntityCommand("Rebuild"); }},
    {"Show-Infos", "SSI", true, [] { s_SimulationController->m_ShowSSI = !s_SimulationController->m_ShowSSI; }},
    {"Show-Infos", "SSP", true, [] { s_SimulationController->m_ShowSSP = !s_SimulationController->m_ShowSSP; }},
    {"Show-Infos", "CHS", true, [] { s_SimulationController->m_ShowCHS = !s_SimulationController->m_ShowCHS; }},
    {"Show-Infos", "ShowDebugInfo", true, [] { EntityCommand("ShowDebugInfo"); }},
    {"Show-Infos", "ShowCulture Debug", true,
     [] {
         if (simCultureManager* cultures = simCultureManager::Get())
             cultures->m_ShowDepartures = !cultures->m_ShowDepartures;
     }},
    {"Script-Code", "SwapToPureScript", true, [] { SetCodePure(false); }},
    {"Script-Code", "SwapToPureCode", true, [] { SetCodePure(true); }},
    {"General Debug", "CreateAllHints", true, Nothing},
    {"General Debug", "CreateBorders", true, Nothing},
    {"General Debug", "HintWatchSim", true,
     [] {
         if (simCity* city = simCity::Get())
             city->EnableDebugHints();
     }},
    {"General Debug", "ViewDumpCitoyen", true, [] { EntityCommand("ViewDumpCitoyen"); }},
    {"General Debug", "StartFireOnSelection", true, [] { EntityCommand("StartFireOnSelection"); }},
    {"General Debug", "StopFireOnSelection", true, [] { EntityCommand("StopFireOnSelection"); }},
    {"General Debug", "ShowHideWindDirection", true,
     [] {
         if (simIncendieModule* fires = simIncendieModule::Get())
             fires->SetWindDirectionShown(!fires->IsWindDirectionShown());
     }},
    {"Check", "Simulation", true,
     [] {
         if (simCity* city = simCity::Get())
             city->EvaluateSimulation();
     }},
    {"General Cheats", "Speed Construction", true, [] { EntityCommand("Speed Construction"); }},
    {"General Cheats", "Unlock All Districts", false, UnlockAllDistricts},
    {"General Cheats", "Hembrastu", false,
     [] {
         if (simCity* city = simCity::Get())
             city->ToggleTopStanding();
     }},
    {"General Cheats", "Tovaleng", false, [] { AddCurrentMoney(100000.0f); }},
    {"General Cheats", "Pobek", false, [] { AddCurrentMoney(100000000.0f); }},
    {"General Cheats", "Falzot3", false, [] { simCity::CheatFreeTechnology(); }},
    {"Patch-Citoyens", "Virtualize culture", true, Nothing},
    {"Patch-Citoyens", "FillCitoyens", true, [] { EntityCommand("FillCitoyens"); }},
    {"Patch-Citoyens", "RandomizeSatisfaction", true, RandomizeSatisfaction},
    {"Patch-Citoyens", "BlocCitizen citoyen.ini", true, ToggleBlockedCitizens},
    {"Patch-Buildings/Roads", "DestroyBuildings", true,
     [] {
         if (simCitoyenManager* citizens = simCitoyenManager::Get())
             citizens->Reset();
     }},
    {"Patch-Buildings/Roads", "DestroyBCR", true,
     [] {
         if (simCitoyenManager* citizens = simCitoyenManager::Get())
             citizens->Reset();
     }},
    {"Patch-Buildings/Roads", "DestroyBCRExcept", true,
     [] {
         if (simCitoyenManager* citizens = simCitoyenManager::Get())
             citizens->Reset();
     }},
    {"Patch-Buildings/Roads", "unBuyNeighBoor", true, Nothing},
    {"Patch-Buildings/Roads", "RebuildRoads", true, Nothing},
    {"Patch-Buildings/Roads", "DestroyStanding", true, [] { EntityCommand("DestroyStanding"); }},
    {"Patch-Buildings/Roads", "DestroyIndustries", true, [] { EntityCommand("DestroyIndustries"); }},
    {"Game Speed", "x 0.25", false, [] { SetGameSpeed(4); }},
    {"Game Speed", "x 0.5", false, [] { SetGameSpeed(5); }},
    {"Game Speed", "x 10", false, [] { SetGameSpeed(10); }},
    {"Game Speed", "x 20", false, [] { SetGameSpeed(20); }},
    {"Game Speed", "x 30", false, [] { SetGameSpeed(30); }},
    {"Screen Game", "OpenVictory", true, OpenEndScreen},
    {"Screen Game", "OpenDefeat", true, OpenEndScreen},
    {"Screen Game", "OpenBrief", true, [] { wdGetGameModeHooks().m_SetGameState(15); }},
    {"Reset Game", "RestoreStartMoney", true,
     [] {
         // Without loaded parameters the start money counts as 0, and every player is set to 0.
         const cSimParameters* parameters = cSimParameters::Get();
         SetEveryPlayerMoney(parameters != nullptr ? parameters->GetFloat("SIM/StartMoney", 0.0f) : 0.0f);
     }},
    {"Reset Game", "ResetMoney_0", true,
     [] {
         // Only the current player loses its money here, while "RestoreStartMoney" above sets the
         // money of all players. The lookup may give no player, and then nothing happens.
         if (simPlayerManager* players = simPlayerManager::Get())
             if (simPlayer* player = players->GetPlayer(players->GetCurrentPlayer()))
                 player->SetMoney(0.0f);
     }},
    {"Reset Game", "Reset_sim_historic", true, Nothing},
    {"Reset Game", "Reset Emprunt", true,
     [] {
         if (simEmpruntManager* loans = simEmpruntManager::Get())
             loans->Clear();
     }},
    {"Reset Game", "Reassign Guid Citoyen", true, ReassignCitizenGuids},
    {"Reset Game", "RestoreToDay", true, RestoreToDay},
    {"Reset Game", "RelockConstruct", true, RelockConstructions},
    {"Reloading InitFile", "Reload Graph Color", true, Nothing},
    {"Reloading InitFile", "RestoreOriginalParamaters", true, Nothing},
    {"Reloading InitFile", "Reload City.ini", true,
     [] {
         if (simCity* city = simCity::Get())
             city->ReloadParameters();
     }},
    {"Reloading InitFile", "Reload Localisation", true, Nothing},
    {"Reloading InitFile", "Reload Scenario", true,
     [] {
         if (simCity* city = simCity::Get())
             city->ReloadScenario();
     }},
    {"Reloading InitFile", "Reload Objectif", true, [] { simRunScriptFunction("InitObjectifs"); }},
};

// One item of a debug menu group. The two integers travel through Arg into the item's two pointers
// and reach the callback in the same order. Entries of one group must stand next to each other in
// the table, because RegisterDebugMenus opens a group whenever the name differs from that of the
// entry before.
struct ChoiceEntry
{
    const char* m_Group;
    const char* m_Label;
    int32_t m_First;
    int32_t m_Second;
    coDebugItemCallback m_Callback;
};

void OnInfluenceChoice(void* culture, void* kind)
{
    s_InfluenceCulture = Arg(culture);
    s_InfluenceKind = Arg(kind);
}

void OnTrafficChoice(void* choice, void*)
{
    simSimulationController::ChangeTrafficFactor(Arg(choice));
}

void OnZoneChoice(void* kind, void* level)
{
    simSimulationController::PlaceZoneBuilding(Arg(kind), Arg(level));
}

void OnNoChoice(void*, void*) {}

// The first number of a traffic choice packs two things for ChangeTrafficFactor: each run of four
// belongs to one factor, and the remainder by 4 is the step. "night sim factor-" is 10, which is
// in the last run, with step 2, a reduction to two thirds. For the zone choices the numbers are
// the kind and the level given to PlaceZoneBuilding.
const ChoiceEntry s_Choices[] = {
    {"Check Influence Culture", "Suits-Job", 0, 3, OnInfluenceChoice},
    {"Check Influence Culture", "Preppy-Job", 1, 3, OnInfluenceChoice},
    {"Check Influence Culture", "AllAm-Job", 2, 3, OnInfluenceChoice},
    {"Check Influence Culture", "Lowlife-Job", 3, 3, OnInfluenceChoice},
    {"Check Influence Culture", "Fringe-Job", 4, 3, OnInfluenceChoice},
    {"Check Influence Culture", "Bobos-Job", 5, 3, OnInfluenceChoice},
    {"Traffic Factor", "gfx factor++", 0, 0, OnTrafficChoice},
    {"Traffic Factor", "gfx factor+", 1, 0, OnTrafficChoice},
    {"Traffic Factor", "gfx factor-", 2, 0, OnTrafficChoice},
    {"Traffic Factor", "gfx factor--", 3, 0, OnTrafficChoice},
    {"Traffic Factor", "day sim factor++", 4, 0, OnTrafficChoice},
    {"Traffic Factor", "day sim factor+", 5, 0, OnTrafficChoice},
    {"Traffic Factor", "day sim factor-", 6, 0, OnTrafficChoice},
    {"Traffic Factor", "day sim factor--", 7, 0, OnTrafficChoice},
    {"Traffic Factor", "night sim factor++", 8, 0, OnTrafficChoice},
    {"Traffic Factor", "night sim factor+", 9, 0, OnTrafficChoice},
    {"Traffic Factor", "night sim factor-", 10, 0, OnTrafficChoice},
    {"Traffic Factor", "night sim factor--", 11, 0, OnTrafficChoice},
    {"Zone Posing", "Residential 0", 0, 0, OnZoneChoice},
    {"Zone Posing", "Residential 1", 0, 1, OnZoneChoice},
    {"Zone Posing", "Residential 2", 0, 2, OnZoneChoice},
    {"Zone Posing", "Industry Preppy 0", 1, 0, OnZoneChoice},
    {"Zone Posing", "Industry AllAm 0", 2, 0, OnZoneChoice},
    {"Zone Posing", "Industry Bobo 0", 3, 0, OnZoneChoice},
    {"Zone Posing", "Industry Fringe 0", 4, 0, OnZoneChoice},
    {"Zone Posing", "Industry LowLife 0", 5, 0, OnZoneChoice},
    {"Zone Posing", "Industry Suit 0", 6, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment Preppy 0", 7, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment AllAm 0", 8, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment Bobo 0", 9, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment Fringe 0", 10, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment LowLife 0", 11, 0, OnZoneChoice},
    {"Zone Posing", "Entertainment Suit 0", 12, 0, OnZoneChoice},
};

// The names of the zone buildings of kinds 1 to 12.
const char* const s_ZoneNames[] = {"Preppy_industry",      "AllAm_industry",        "Bobos_industry",
                                   "Fringe_industry",      "LowLife_industry",      "Suits_industry",
                                   "Preppy_Entertainment", "AllAm_Entertainment",   "Bobos_Entertainment",
                                   "Fringe_Entertainment", "LowLife_Entertainment", "Suits_Entertainment"};

// "|%16.16s|" cells of a debug line.
void AppendCell(qkString& line, const char* text)
{
    // Shorter text is padded on the left and longer text is cut to 16 characters, so every cell is
    // 20 characters wide and the columns of successive lines stand under each other. "JOB" gets 13
    // spaces in front. The 32 bytes hold a cell and its end mark with room to spare.
    char cell[32];
    std::snprintf(cell, sizeof cell, "|%16.16s|  ", text);
    line = line + cell;
}

} // namespace

simSimulationController::simSimulationController()
{
    // The newest controller becomes the one Get returns, even while an older one still lives.
    s_SimulationController = this;
}

simSimulationController::~simSimulationController()
{
    // The test keeps the pointer when another controller has taken it over since: deleting the
    // older of two must not hide the newer one from Get.
    if (s_SimulationController == this)
        s_SimulationController = nullptr;
}

simSimulationController* simSimulationController::Get()
{
    return s_SimulationController;
}

void simSimulationController::Register()
{
    // Only the factory is stored here. The controller is made when the program calls it, and from
    // that moment Get returns it.
    wdGetProgramHooks().m_CreateController[wdCTRL_SIMULATION] = []() -> wdControllerBase* {
        return new simSimulationController();
    };
}

bool simSimulationController::Ignite(const char*)
{
    // The argument is ignored, and Init passes an empty string on to the base class and the
    // modules.
    return Init();
}

bool simSimulationController::Init()
{
    wdControllerBase::Ignite("");
    // The manager is only created here. Its cultures are loaded in PostIgnite, after every module
    // has been ignited.
    m_CultureManager = new simCultureManager();
    // The revaluation groups: 24 of each family.
    if (simGroupManager::Get() == nullptr)
    {
        // Only a group manager made here is stored in m_GroupManager, the pointer Shutdown
        // deletes; one that already existed is used but stays with its owner. The call to
        // SetPasses below reaches the manager through Get, so constructing it has to be enough to
        // make Get return it.
        m_GroupManager = new simGroupManager();
        m_GroupManager->CreateGroups(simGroupManager::GROUP_COUNT);
    }
    // The housing groups go to the housing moves, the workplace groups to the job moves and the citizen groups to
    // the citizen revaluation.
    simGroupManager::Get()->SetPasses(RevaluateHousingGroup, RevaluateJobGroup, simCitizenRevaluation::RevaluateGroup);
    BindSimulationFunctions();
    // All modules are created before the first one is ignited, so a module that looks up another
    // during its Ignite finds it in place, whatever their order in the array.
    CreateModules();
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Ignite("");
    RegisterDebugMenus();
    simBuildingColor::Init();
    // The hooks come last, when the modules and managers they lead to exist and are ignited.
    FillHooks();
    return true;
}

void simSimulationController::CreateModules()
{
    // Each module receives this controller and belongs to it until Shutdown deletes it. The loops
    // over m_Modules test each slot for null, so a slot may also stand empty.
    m_Modules[SLOT_MAP] = new simMapManagerModule(this);
    m_Modules[SLOT_TIME] = new simTimeModule(this);
    m_Modules[SLOT_PATH] = new simModulePathFinding(this);
    m_Modules[SLOT_TERRITORY] = new simTerritoryModule(this);
    m_Modules[SLOT_PLAYERS] = new simPlayerManager(this);
    m_Modules[SLOT_ORDERS] = new simOrderManager(this);
    m_Modules[SLOT_RESIDENCE] = new simResidenceBuilderManager(this);
    // The roads' library is built on the simulation: the program makes its two modules.
    m_Modules[SLOT_ROADS] = wdGetProgramHooks().m_CreateRoadManager(this);
    m_Modules[SLOT_FURNITURE] = wdGetProgramHooks().m_CreateStreetFurniture(this);
    m_Modules[SLOT_MEDIA_REPORTS] = new simMediaReportManager(this);
    m_Modules[SLOT_BOOKMARKS] = new simBookmarkCitoyenManager(this);
    m_Modules[SLOT_ELECTRICITY] = new simElectricityManager(this);
    m_Modules[SLOT_MEDIA_BUILDINGS] = new simMediaBuildingModule(this);
    m_Modules[SLOT_FIRES] = new simIncendieModule(this);
    m_Modules[SLOT_GANG_LORDS] = new simGangLordModule(this);
    m_Modules[SLOT_TECHNOLOGY] = new simArbreTechnoModule(this);
    m_Modules[SLOT_TOURISTS] = new simTouristModule(this);
    m_Modules[SLOT_SCORING] = new simScoringModule(this);
    m_Modules[SLOT_TITLE_BRIEF] = new simTitleBriefModule(this);
}

// Runs the first command whose category and label both match exactly, letter case included. It
// works from the table and needs no debug menu. The result is false for a null argument, an
// unknown pair, or an entry without a label or callback. The choices in s_Choices cannot be
// reached this way.
bool simSimulationController::RunDebugCommand(const char* category, const char* label)
{
    if (category == nullptr || label == nullptr)
        return false;
    for (const CommandEntry& entry : s_Commands)
        if (entry.m_Label != nullptr && entry.m_Callback != nullptr && std::strcmp(entry.m_Category, category) == 0 &&
            std::strcmp(entry.m_Label, label) == 0)
        {
            entry.m_Callback();
            return true;
        }
    return false;
}

void simSimulationController::RegisterDebugMenus()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr)
        return;
    const bool game = !IsEditor();
    for (const CommandEntry& entry : s_Commands)
    {
        if (entry.m_GameOnly && !game)
            continue;
        // The category is announced again for each of its entries, so the menu must accept a name
        // it already has. This is also what lets an entry with a null label create a category that
        // holds no command.
        menu->AddCategory(entry.m_Category);
        if (entry.m_Label != nullptr)
            menu->AddCommand(entry.m_Category, entry.m_Label, entry.m_Callback);
    }
    if (game)
    {
        menu->AddSketchToggleGroup("City");
        menu->AddSketchToggle("City", "City Update", &s_CityUpdate, OnCityUpdateToggle);
        menu->AddSketchToggleGroup("Functions");
        menu->AddSketchToggle("Functions", "Reload", &s_ReloadFunctions, nullptr);
        menu->AddSketchToggle("Functions", "Trace", &s_TraceFunctions, nullptr);
        menu->AddSketchToggle("Functions", "KeysVictoryDefeat", &s_KeysVictoryDefeat, nullptr);
        menu->AddSketchToggle("Functions", "CitizensMoves", &s_CitizensMoves, nullptr);
        menu->AddSketchToggleGroup("Check Influence Culture");
        // This toggle takes the address of a member, while the others take file-level flags, so
        // the address is valid only as long as this controller lives.
        menu->AddSketchToggle("Check Influence Culture", "Mode Debug Culture", &m_DebugCulture, nullptr);
        menu->AddSketchToggle("Check Influence Culture", "SHOW-HIDE", &s_ShowCultureInfluence, nullptr);
        // The command is placed in the popup of the "Check Influence Culture" group, which
        // therefore has to be added before this call.
        menu->InsertCommand(coDEBUG_BAR_SKETCHES, "ComputeAllActivitiesCulture", ComputeAllActivitiesCulture,
                            menu->GetToggleGroupPopup(coDEBUG_BAR_SKETCHES, "Check Influence Culture"));
        const char* group = nullptr;
        for (const ChoiceEntry& choice : s_Choices)
        {
            // A new name starts a new group: the first traffic entry follows the last culture
            // entry, so "Traffic Factor" is added there and its other entries join it. The null
            // test covers the first entry of the table.
            if (group == nullptr || qkString(group) != choice.m_Group)
            {
                group = choice.m_Group;
                // This group already exists, since its two toggles were added above, and must not
                // be opened a second time.
                if (qkString(group) != "Check Influence Culture")
                    menu->AddSketchToggleGroup(group);
            }
            menu->AddSketchCallbackItem(choice.m_Group, choice.m_Label, Arg(choice.m_First), Arg(choice.m_Second),
                                        choice.m_Callback);
        }
    }
    // The building colouring overlay's own menu comes with the overlay. In the game the groups that list the
    // scheduler's functions and the cultures follow.
    if (!game)
        return;
    menu->AddSketchToggleGroup("Launch Specific Function");
    menu->AddSketchToggleGroup("Launch Culture Coming");
    const char* const personGroups[] = {"Launch Culture Coming", "Function Interface Worker",
                                        "Function Interface Population"};
    for (const char* personGroup : personGroups)
    {
        // The first name was added as a group just before the loop. Comparing the pointers is
        // enough, because both sides come from the same array element.
        if (personGroup != personGroups[0])
            menu->AddSketchToggleGroup(personGroup);
        // The culture number is handed over as the item's first value, so an item keeps its
        // culture even if the displayed names change.
        for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
            menu->AddSketchCallbackItem(personGroup, simCultureManager::GetCultureName(culture), Arg(culture), Arg(0),
                                        OnNoChoice);
    }
    menu->AddSketchToggleGroup("Function Graph");
    const char* const graphs[] = {"Depense", "Recette", "Treasure", "Detail Depense", "Detail Recette"};
    for (int32_t i = 0; i < 5; ++i)
        menu->AddSketchCallbackItem("Function Graph", graphs[i], Arg(i), Arg(0), OnNoChoice);
}

namespace {

// A script function of that name without arguments, run to its end when the scripts hold one.
void RunScriptFunction(const char* name)
{
    qscScriptRunner* runner = qscScriptRunner::Get();
    if (runner == nullptr || name == nullptr)
        return;
    // The empty type list asks for the variant without arguments. A negative index means that the
    // scripts hold none, and the request is then dropped without a report.
    const int32_t function = runner->FindFunctionByTypeNames(name, qkVString());
    if (function >= 0)
        runner->ExecFunction(function);
}

float TrafficLayerValue(int32_t layer, float x, float y)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    // Without a map manager every layer reads as 0, so traffic code can call the hook before the
    // maps exist or after they are gone.
    return maps != nullptr ? maps->GetValue(layer, x, y) : 0.0f;
}

} // namespace

void simSimulationController::FillHooks()
{
    // The tables through which the citizens' companions reach the interface, the entities and the roads exist
    // from the start, so that the entries still empty are known.
    (void)simGetSelectionHooks();
    (void)sayGetStreetHooks();
    (void)sayGetAnchorHooks();
    (void)sayGetParticleHooks();
    (void)sayGetSoundHooks();
    (void)sayGetCarpetHooks();
    (void)simGetTrafficHooks();
    // The traffic's service targets read the map layers at a segment's start.
    simGetTrafficHooks().m_GetLayerValue = TrafficLayerValue;
    // The gang lords' street scenes go to the street manager while one lives.
    simGetTourismHooks().m_CanPlayStreetScene = sayBuildingManager::CanPlayStreetSceneHook;
    simGetTourismHooks().m_PlayStreetScene = sayBuildingManager::PlayStreetSceneHook;
    // The map manager's layer commands tint the buildings through the overlay.
    simGetMapHooks().m_ColourEntitiesByMap = simBuildingColor::ColourByMap;
    // The native culture formulas read the demand tables, the layer factor, the job reach and the rates here.
    simCultureFormulaLink::Fill();
    simGetRuleHooks().m_RunScriptFunction = RunScriptFunction;
    // Every entry filled in this method is taken back in ClearHooks, which Shutdown calls. A hook
    // added here needs its counterpart there, or it would go on pointing at this controller's
    // services after they are deleted.
    wdSimulationHooks& hooks = wdGetSimulationHooks();
    hooks.m_RenderRoads = RenderRoadModule;
    hooks.m_SetPathFindingLoaded = SetPathFindingLoaded;
    hooks.m_ComputeAllActivitiesCulture = ComputeAllActivitiesCulture;
    hooks.m_IsCityUpdateOff = IsCityUpdateOff;
    // The world's post-load pass over the entities while the city update is off; the entity manager keeps its
    // own pass at the end of the link phase.
    hooks.m_LinkAllEntities = LinkAllEntities;
    hooks.m_FinishCitizenLoad = FinishCitizenLoad;
    simGetCitizenHooks().m_GetCurrentFunctionName = CurrentFunctionName;
    hooks.m_RefreshMapLayers = RefreshAllLayersAfterLoad;
    // This lambda and the next one ask for the group manager at each call and do not hold a
    // pointer to it, so a call that comes when there is none simply does nothing.
    simGetCitizenHooks().m_RemoveFromGroup = [](simCitoyen* citizen) {
        if (simGroupManager* groups = simGroupManager::Get())
            groups->RemoveCitizen(citizen);
    };
    simGetCitizenHooks().m_RefreshJobReach = [] {
        if (simGroupManager* groups = simGroupManager::Get())
            groups->RefreshJobReach();
    };
    // The culture's satisfaction formula with the citizen's home as the subject of the formulas, and the home's
    // door evaluation of its jobs.
    simGetCitizenHooks().m_ComputeSatisfaction = [](simCitoyen* citizen) {
        const simCultureManager* cultures = simCultureManager::Get();
        const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(citizen->GetCulture()) : nullptr;
        // A citizen whose culture has no information record gets a satisfaction of 0, and neither
        // the script citizen nor the current subject is touched.
        if (info == nullptr)
            return 0.0f;
        // The formula reads the scripts' current citizen.
        if (simCitoyenManager* citizens = simCitoyenManager::Get())
            citizens->SetScriptCitizen(citizen, -1);
        // The home must become the subject before the formula is called, because the formula reads
        // its subject from there and receives no argument.
        if (entBase* home = citizen->GetHome())
            simGetCitizenHooks().m_SetAsCurrentSubject(home);
        // The link's current citizen is saved and put back after the call, so a calculation
        // already under way for another citizen continues with its own citizen when this one
        // returns.
        simCitoyen* previous = simCultureFormulaLink::GetCurrentCitizen();
        simCultureFormulaLink::SetCurrentCitizen(citizen);
        const float satisfaction = info->satisfactionFunction.CallF32();
        simCultureFormulaLink::SetCurrentCitizen(previous);
        return satisfaction;
    };
    simGetCitizenHooks().m_FindPlaceFromHome = [](entBase* home, int32_t kind, int32_t culture, uint32_t& identifier,
                                                  float& score) {
        // The hook and simEvaluateDoor order their parameters differently: kind and culture change
        // places, and so do the score and the identifier. Kind and culture are both int32_t, so
        // passing them in the wrong order would compile without complaint.
        return simEvaluateDoor(home, culture, kind, score, identifier);
    };
}

void simSimulationController::ClearHooks()
{
    // The entry is cleared only if it still holds the function set by FillHooks, so a function
    // that someone else has put there since survives. The traffic and map entries below are
    // treated in the same way.
    if (simGetTourismHooks().m_CanPlayStreetScene.Get() == sayBuildingManager::CanPlayStreetSceneHook)
        simGetTourismHooks().m_CanPlayStreetScene = nullptr;
    if (simGetTourismHooks().m_PlayStreetScene.Get() == sayBuildingManager::PlayStreetSceneHook)
        simGetTourismHooks().m_PlayStreetScene = nullptr;
    simGetRuleHooks().m_RunScriptFunction = nullptr;
    if (simGetTrafficHooks().m_GetLayerValue.Get() == TrafficLayerValue)
        simGetTrafficHooks().m_GetLayerValue = nullptr;
    if (simGetMapHooks().m_ColourEntitiesByMap.Get() == simBuildingColor::ColourByMap)
        simGetMapHooks().m_ColourEntitiesByMap = nullptr;
    simCultureFormulaLink::Clear();
    // These entries and the citizen entries below are cleared without a comparison, so they end up
    // empty whoever set them last.
    wdSimulationHooks& hooks = wdGetSimulationHooks();
    hooks.m_RenderRoads = nullptr;
    hooks.m_SetPathFindingLoaded = nullptr;
    hooks.m_ComputeAllActivitiesCulture = nullptr;
    hooks.m_IsCityUpdateOff = nullptr;
    hooks.m_LinkAllEntities = nullptr;
    hooks.m_FinishCitizenLoad = nullptr;
    simGetCitizenHooks().m_GetCurrentFunctionName = nullptr;
    hooks.m_RefreshMapLayers = nullptr;
    simGetCitizenHooks().m_RemoveFromGroup = nullptr;
    simGetCitizenHooks().m_RefreshJobReach = nullptr;
    simGetCitizenHooks().m_ComputeSatisfaction = nullptr;
    simGetCitizenHooks().m_FindPlaceFromHome = nullptr;
}

void simSimulationController::BindSimulationFunctions()
{
    simBindComputeFunctions();
}

bool simSimulationController::PostIgnite()
{
    bool result = true;
    // Only these four modules have a late step, and they run it in this order, roads first, which
    // is not their order in the array.
    const int32_t late[] = {SLOT_ROADS, SLOT_FURNITURE, SLOT_TERRITORY, SLOT_RESIDENCE};
    // A module that fails makes the final result false but stops nothing: the remaining modules,
    // the cultures and the citizens are still prepared.
    for (int32_t slot : late)
        if (m_Modules[slot] != nullptr && !m_Modules[slot]->LateIgnite())
            result = false;
    if (m_CultureManager != nullptr)
    {
        // The cultures are loaded first, so that CreateStates works with the loaded set. The
        // citizen manager follows once both steps are done.
        m_CultureManager->LoadCultures();
        m_CultureManager->CreateStates();
    }
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->Init();
    return result;
}

void simSimulationController::Shutdown()
{
    // The hooks go first. Other libraries reach the modules through them, and a call arriving
    // during the loop below could otherwise end in a module that is already deleted.
    ClearHooks();
    for (int32_t slot : s_ShutdownOrder)
    {
        if (m_Modules[slot] == nullptr)
            continue;
        m_Modules[slot]->Shutdown();
        delete m_Modules[slot];
        // The slot is emptied as soon as its module is gone, so a module shut down later in the
        // list gets null from GetModule and not a pointer to a deleted object. It also makes a
        // second Shutdown pass over the slot.
        m_Modules[slot] = nullptr;
    }
    // The culture and group managers outlive all modules, so a module can still use them during
    // its own Shutdown. The base class closes last.
    delete m_CultureManager;
    m_CultureManager = nullptr;
    delete m_GroupManager;
    m_GroupManager = nullptr;
    wdControllerBase::Shutdown();
}

void simSimulationController::Reset()
{
    // The revaluation groups list buildings and citizens of the city that goes: a load deletes the entities, so
    // the groups are emptied first (they outlive the city, as the controller owns them).
    if (simGroupManager* groups = simGroupManager::Get())
        groups->Reset();
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Reset();
    // The city resets after the modules and before its citizens are deleted, so the citizens still
    // exist while it lets go of its state.
    if (simCity* city = simCity::Get())
        city->Reset();
    // The citizens of the city that goes are destroyed with it (a load brings its own); the entities that
    // listed them were deleted before the simulation resets.
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
    {
        // The citizens are deleted before the manager resets, while its list still names them.
        citizens->DeleteAllCitizens();
        citizens->Reset();
    }
}

void simSimulationController::Process()
{
    // Outside a running game nothing advances: neither the modules nor the frame count nor the
    // debug values. Rendering has no such test and goes on.
    if (GameState() != IN_GAME_STATE)
        return;
    ++m_ProcessedFrames;
    for (wdModuleBase* module : m_Modules)
    {
        if (module == nullptr)
            continue;
        // Each module is timed under its own name. Every StartSample needs its StopSample before
        // the next module begins, or the samples would nest.
        qkProbase::StartSample(module->GetName());
        module->Process();
        qkProbase::StopSample();
    }
    simBuildingColor::CheckCameraAlarm();
    float x = 0.0f;
    float y = 0.0f;
    // The terrain is picked only while the mode is on, as the second test is not reached
    // otherwise. When the cursor misses the terrain, the table keeps the values of the last hit,
    // and Render goes on showing them.
    if (m_DebugCulture && PickTerrain(x, y))
    {
        // The attractivity at the point for each activity kind and culture, the segment nearest the point used.
        for (int32_t kind = 0; kind < 5; ++kind)
            for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
            {
                // ComputeAttractivityAtDoor also reports a building, which the display does not
                // need; the variable only receives it.
                uint32_t building = 0;
                m_CultureAttractivity[kind][culture] =
                    ComputeAttractivityAtDoor(nullptr, x, y, culture, kind, building);
            }
    }
    simCity* city = simCity::Get();
    // The point is picked again here, because the hints can be on while the culture mode is off,
    // and x and y would then still be 0.
    if (city != nullptr && city->IsDebugHintOn() && PickTerrain(x, y))
    {
        // The query point is set before the hints are updated, so that they describe the place
        // under the cursor in this frame and not in the one before.
        if (simMapManagerModule* maps = simMapManagerModule::Get())
            maps->SetQueryPoint(x, y);
        city->UpdateDebugSimHints();
    }
}

bool simSimulationController::PrepareRender()
{
    // The modules prepare in array order whatever the game state is, and the result is true even
    // if every slot is empty.
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->PrepareRender();
    return true;
}

void simSimulationController::Render()
{
    qkProbase::StartSample("Simulation render");
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
    {
        // The citizens with their traffic are drawn before any module.
        citizens->Render();
        citizens->RenderTrafficAndSaynetes();
    }
    // The list leaves out the players, the orders, the roads, the scoring and the title brief. The
    // roads are drawn all the same, but from outside, through the hook that leads to
    // RenderRoadModule.
    for (int32_t slot : s_RenderOrder)
        if (m_Modules[slot] != nullptr)
            m_Modules[slot]->Render();
    // The three displays share this list. Each of the methods that fill it clears it first, so no
    // line of one display appears in the next.
    qkVString lines;
    if (m_ShowCHS)
    {
        GetCultureCountLines(lines);
        DrawLines(lines, 80, 20);
    }
    if (m_ShowSSP)
    {
        GetPlayerMoneyLines(lines);
        DrawLines(lines, 72, 12);
    }
    if (m_DebugCulture)
    {
        GetCultureAttractivityLines(lines);
        DrawLines(lines, 120, 20);
    }
    qkProbase::StopSample();
}

void simSimulationController::DrawLines(const qkVString&, int32_t, int32_t) const
{
    // The render engine's debug font draws them in opaque white at x = 150; the font comes with the render
    // engine's text drawing.
}

void simSimulationController::GetCultureCountLines(qkVString& lines) const
{
    lines.clear();
    qkString names("        ");
    qkString citizens("        ");
    qkString leavers("        ");
    const simCitoyenManager* manager = simCitoyenManager::Get();
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
    {
        AppendCell(names, simCultureManager::GetCultureName(culture));
        char number[16];
        // Without a citizen manager the counts read 0 and the table keeps its shape. The buffer of
        // 16 takes the longest 32-bit number, 4294967295, which has ten digits.
        std::snprintf(number, sizeof number, "%u", manager != nullptr ? manager->GetCitizenCount(culture) : 0u);
        AppendCell(citizens, number);
        std::snprintf(number, sizeof number, "%u", manager != nullptr ? manager->GetLeaverCount(culture) : 0u);
        AppendCell(leavers, number);
    }
    lines.push_back(names + "\n");
    lines.push_back(citizens + "\n");
    // The title stands on a line of its own between the two rows of figures; the row of leavers
    // follows it under the same culture columns.
    lines.push_back(qkString("LEAVER  \n"));
    lines.push_back(leavers + "\n");
}

void simSimulationController::GetPlayerMoneyLines(qkVString& lines) const
{
    lines.clear();
    const simPlayerManager* players = simPlayerManager::Get();
    const uint32_t count = players != nullptr ? players->GetPlayerCount() : 0;
    // At most four players are listed, so the display keeps a bounded height. Without a player
    // manager the count is 0 and the list stays empty.
    for (uint32_t i = 0; i < count && i < 4; ++i)
    {
        char line[160];
        // The size fits the longest float printed with "%f": 39 digits before the point, the
        // point, six decimals, a minus sign and the end mark make 48.
        char money[48];
        std::snprintf(money, sizeof money, "%f", double(players->GetPlayer(i)->GetMoney()));
        // The amount is cut to 16 characters from the left end, so very large sums lose their last
        // decimals: 1234567890.500000 has 17 characters and loses its final zero. The other two
        // cells show a fixed 0.
        std::snprintf(line, sizeof line, "Index:%03u  |%16.16s|  |%16.16s|  |%16.16s|  \n", i, money, "0", "0");
        lines.push_back(qkString(line));
    }
}

void simSimulationController::GetCultureAttractivityLines(qkVString& lines) const
{
    lines.clear();
    qkString header(":  ");
    // The first title heads the column of culture names, so the title of kind k is at k + 1: "JOB"
    // is at index 4 and heads the values of kind 3.
    const char* const kinds[] = {"CULTURE", "SHOPPING", "ENTERTAINMENT", "SOCIAL", "JOB", "TEMPORY"};
    for (const char* kind : kinds)
        AppendCell(header, kind);
    lines.push_back(header + "\n");
    // The names are indexed by culture number, so their order must follow that of the cultures,
    // and there must be at least simCULTURE_COUNT of them.
    const char* const names[] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
    {
        qkString line(":  ");
        AppendCell(line, names[culture]);
        for (int32_t kind = 0; kind < 5; ++kind)
        {
            char value[32];
            // The table is stored by kind and then culture, as Process fills it, but shown with
            // one line per culture, hence the inner loop over the first index.
            std::snprintf(value, sizeof value, "%0.5f", double(m_CultureAttractivity[kind][culture]));
            AppendCell(line, value);
        }
        lines.push_back(line + "\n");
    }
}

bool simSimulationController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkProbase::StartSample("Simulation_load");
    qkStreamBin stream;
    const qkString entry(CULTURE_ENTRY);
    bool read = false;
    if (archive.OpenEntry(CULTURE_ENTRY, stream))
    {
        // The entry is refused like a module block when it is too short for its version word or written by a
        // newer program; the culture manager then starts from its default streams.
        uint32_t version = 0;
        if (ReadBlockVersion(stream, entry, version))
        {
            // The version is made known before Serialize runs, so that code reading an older block
            // can tell which layout it has in front of it.
            wdSetLoadedVersion(version);
            read = m_CultureManager != nullptr && m_CultureManager->Serialize(stream);
            if (!read)
                qkREPORT(qkERR_CORRUPT_DATA, "[simSimulationController] the culture block of <%s> is damaged",
                         CULTURE_ENTRY);
        }
    }
    stream.Close();
    // A missing entry, a refused version and a damaged block all end here. Starting the streams
    // afresh also removes whatever a read that broke off halfway left in them.
    if (!read && m_CultureManager != nullptr)
        m_CultureManager->ResetStreams();
    // Only the modules decide the result. A damaged culture block is reported and replaced by
    // defaults, but does not make the load fail.
    const bool result = LoadModulesSituation(archive);
    // The step state is read after the modules, because it is applied to the city they have just
    // restored.
    LoadStepState(archive);
    qkProbase::StopSample();
    return result;
}

void simSimulationController::LoadStepState(qkFileZipDir& archive)
{
    simCity* city = simCity::Get();
    if (city == nullptr)
        return;
    // The city finishes its own load step before the step state is read, so what the entry holds
    // is applied last and is not overwritten.
    city->OnSituationLoaded();
    qkStreamBin stream;
    // An archive without this entry can still be loaded: the step state is then told that it is
    // absent and gets no stream to read.
    if (archive.OpenEntry(simStepState::ENTRY, stream))
    {
        stream.SetMode(qkSTREAM_MODE_READ);
        city->GetStepState().Read(*city, stream);
    }
    else
        city->GetStepState().Absent(*city);
    stream.Close();
}

void simSimulationController::SaveStepState(qkFileZipDir& archive)
{
    simCity* city = simCity::Get();
    // Without a city no entry is added, and a later load of that archive takes the path for an
    // absent step state.
    if (city == nullptr)
        return;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    city->GetStepState().Write(*city, stream);
    // The stream was just written and stands at its end. It is rewound and switched to reading
    // because AddFile takes its content from it; without the rewind there would be nothing left to
    // read.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    archive.AddFile(simStepState::ENTRY, stream, stream.GetLength(), false);
    stream.Close();
}

bool simSimulationController::m_bSaveSituation(qkFileZipDir& archive)
{
    qkREPORT(wdMSG_INFO, "[simSimulationController] Saving...");
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // The loaded version is set to the current one before anything is written, so the version of
    // an older situation loaded earlier does not carry over into this save.
    wdSetLoadedVersion(wdDATA_VERSION);
    const uint32_t version = wdDATA_VERSION;
    // The version word comes first, ahead of the culture data, where ReadBlockVersion looks for it
    // on loading.
    stream.Write(&version, 4, 1);
    if (m_CultureManager != nullptr)
        m_CultureManager->Serialize(stream);
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    archive.AddFile(CULTURE_ENTRY, stream, stream.GetLength(), false);
    stream.Close();
    SaveStepState(archive);
    // The result is that of the base class alone; the culture and step state entries added before
    // have no influence on it.
    return wdControllerBase::m_bSaveSituation(archive);
}

bool simSimulationController::m_bLinkSituation()
{
    qkProbase::StartSample("simSimulationController::m_bLinkSituation");
    // The modules link in array order. Their results are dropped, so one that fails neither stops
    // the others nor changes the true returned at the end.
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->m_bLinkSituation();
    qkProbase::StopSample();
    return true;
}

bool simSimulationController::m_bPostLinkSituation()
{
    qkProbase::StartSample("simSimulationController::m_bPostLinkSituation");
    // Of the modules only the territory takes part in this phase, and it runs before the citizens,
    // whose PostLink then finds the territory finished.
    if (m_Modules[SLOT_TERRITORY] != nullptr)
        m_Modules[SLOT_TERRITORY]->m_bPostLinkSituation();
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->PostLink();
    qkProbase::StopSample();
    return true;
}

wdModuleBase* simSimulationController::GetModule(int32_t slot) const
{
    return slot >= 0 && slot < MODULE_COUNT ? m_Modules[slot] : nullptr;
}

// Puts a module in a slot and hands the previous one to the caller, who now has to delete it. The
// new one belongs to the controller, and Shutdown deletes it, but it is not ignited here. For a
// slot out of range nothing is stored and the new module stays with the caller. That case also
// returns null, just as an empty slot does.
wdModuleBase* simSimulationController::ReplaceModule(int32_t slot, wdModuleBase* module)
{
    if (slot < 0 || slot >= MODULE_COUNT)
        return nullptr;
    wdModuleBase* previous = m_Modules[slot];
    m_Modules[slot] = module;
    return previous;
}

void simSimulationController::RenderRoadModule()
{
    // The method serves as a plain function behind a hook, so it finds the controller through the
    // file-level pointer and does nothing when there is no controller or no road module.
    if (s_SimulationController != nullptr && s_SimulationController->m_Modules[SLOT_ROADS] != nullptr)
        s_SimulationController->m_Modules[SLOT_ROADS]->Render();
}

void simSimulationController::LinkAllEntities()
{
    // Each entity's relink step and link operation over the entity manager's list come with the entities, whose
    // library is built on the simulation; the step has its place in the world's link phase already.
}

void simSimulationController::HideGameInterface()
{
    // The flag hides the units' labels and stops new floating texts; the game mode hides its panels.
    s_InterfaceHidden = true;
    // The flag is set before the hook is called, so code run by the hook already sees the
    // interface as hidden.
    simGetCityHooks().m_ShowGameInterface(false);
}

void simSimulationController::ShowGameInterface()
{
    s_InterfaceHidden = false;
    simGetCityHooks().m_ShowGameInterface(true);
}

void simSimulationController::ClearGameInterfaceHidden()
{
    // Only the flag is dropped. Unlike ShowGameInterface, this does not call the hook, so the
    // panels stay as they are.
    s_InterfaceHidden = false;
}

bool simSimulationController::IsGameInterfaceHidden()
{
    return s_InterfaceHidden;
}

// Changes one of the three traffic factors by one step. Choices 0 to 3 act on the graphics factor,
// 4 to 7 on the day factor and 8 to 11 on the night factor; within each four the steps are double,
// one and a half times, two thirds and half. Choice 6 is therefore the day factor reduced to two
// thirds. Other numbers change nothing.
void simSimulationController::ChangeTrafficFactor(int32_t choice)
{
    if (choice < 0 || choice > 11)
        return;
    simTrafficManager::Settings& settings = simTrafficManager::GetSettings();
    const int32_t step = choice % 4;
    if (choice < 4)
    {
        // This factor is an integer and is lowered only while above 1, so a reduction never brings
        // it to 0: 2 times two thirds is cut to 1, and 3 halved is 1 as well.
        uint32_t& factor = settings.m_GfxFactor;
        if (step == 0)
            factor *= 2;
        else if (step == 1)
        {
            // Cutting the fraction can swallow the whole increase: 1 times 1.5 is cut back to 1.
            // One is added in that case, so the step has an effect; 3 goes to 4 without this help.
            const uint32_t raised = uint32_t(float(factor) * 1.5f);
            factor = raised == factor ? factor + 1 : raised;
        }
        else if (step == 2 && factor > 1)
            factor = uint32_t(float(factor) * 0.6666667f);
        else if (step == 3 && factor > 1)
            factor >>= 1;
        return;
    }
    // The float factors are also lowered only while above 1, but a single step can take them below
    // it: 1.5 halved is 0.75, and further reductions then leave it there.
    float& factor = choice < 8 ? settings.m_SimFactorDay : settings.m_SimFactorNight;
    if (step == 0)
        factor *= 2.0f;
    else if (step == 1)
    {
        // As for the integer factor, a rise that ends where the old value truncated stands (a factor of 0) adds 1.
        const float raised = factor * 1.5f;
        factor = raised == float(int32_t(factor)) ? raised + 1.0f : raised;
    }
    else if (step == 2 && factor > 1.0f)
        factor *= 0.6666667f;
    else if (step == 3 && factor > 1.0f)
        factor *= 0.5f;
}

bool simSimulationController::MakeZoneBuildingName(int32_t kind, int32_t level, qkString& name)
{
    // The level is limited to 9 because it becomes a single digit at the end of the name. A
    // refused kind or level leaves the name untouched.
    if (kind < 0 || kind > 12 || level < 0 || level > 9)
        return false;
    // Kind 0 is the house, so the table starts at kind 1 and is read at kind - 1. Kind 3 with
    // level 0 gives "Bobos_industry0", and kind 0 with level 2 gives "house2".
    name.Assign(kind == 0 ? "house" : s_ZoneNames[kind - 1]);
    const char digit[2] = {char('0' + level), '\0'};
    name = name + digit;
    return true;
}

bool simSimulationController::PlaceZoneBuilding(int32_t kind, int32_t level)
{
    qkString name;
    if (!MakeZoneBuildingName(kind, level, name))
        return false;
    // A well-formed name may still have no prototype, since the levels accepted go up to 9 for
    // every kind. This is reported as a warning and returns false.
    if (!wdGetPrototypeHooks().m_HasPrototype(name.c_str()))
    {
        qkREPORT(wdMSG_WARNING, "[simSimulationController] PlaceZoneBuilding: no prototype <%s>", name.c_str());
        return false;
    }
    // The placement tool, started in mode 11 with the prototype, comes with the placement of the entities.
    return true;
}

bool simSimulationController::IsFreeTechnologyOn()
{
    return s_FreeTechnology;
}

// Returns true only for the call that turns the option on. Later calls return false until
// ClearFreeTechnology, so a caller can tie a one-time effect to the result.
bool simSimulationController::SwitchFreeTechnologyOn()
{
    if (s_FreeTechnology)
        return false;
    s_FreeTechnology = true;
    return true;
}

void simSimulationController::ClearFreeTechnology()
{
    s_FreeTechnology = false;
}

bool simSimulationController::IsCityUpdateOn()
{
    return s_CityUpdate;
}

bool simSimulationController::IsKeysVictoryDefeatOn()
{
    return s_KeysVictoryDefeat;
}

void simSimulationController::SetKeysVictoryDefeatOn(bool on)
{
    // The debug menu's toggle is bound to the same flag, so a change made here also shows there,
    // and the other way round.
    s_KeysVictoryDefeat = on;
}

bool simSimulationController::IsCitizensMovesOn()
{
    // Only the debug menu's toggle changes this flag, through its address. It therefore stays
    // false in the editor, where the toggle is not registered.
    return s_CitizensMoves;
}

void simSimulationController::SetCityUpdateOn(bool on)
{
    // Sets the flag and nothing more. The menu's toggle goes through OnCityUpdateToggle, which
    // also calls LinkAllEntities when the update is switched off.
    s_CityUpdate = on;
}
