// simSimulationController: the world controller of the city simulation and its nineteen modules.
#pragma once

#include "qkVString.h"
#include "wdControllerBase.h"

#include <cstdint>

class qkString;
class simCultureManager;
class simGroupManager;
class wdModuleBase;

// The last controller of the world: it owns the culture manager and the nineteen simulation modules, drives them
// through the framework's lifecycle in its own fixed orders, runs them only while a game is in progress (game
// state 13) and registers the simulation's debug menus. The city itself belongs to the in-game screen.
class simSimulationController : public wdControllerBase
{
public:
    static constexpr int32_t MODULE_COUNT = 19;
    // The game state in which the simulation runs.
    static constexpr int IN_GAME_STATE = 13;
    // The situation entry of the culture manager, written before the modules' own.
    static constexpr const char* CULTURE_ENTRY = "simCultureManager.situation.auto";

    simSimulationController();
    ~simSimulationController() override;

    // The published controller, or null.
    static simSimulationController* Get();
    // Puts the controller's maker into the world's table of controller makers.
    static void Register();

    // Init: the culture manager, the modules in slot order, their Ignite and the debug menus.
    bool Ignite(const char* name) override;
    bool Init();
    // The late start of the road manager, street furniture, territory and residence builder (their AND), then
    // the cultures and citoyen.ini.
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    bool m_bSaveSituation(qkFileZipDir& archive) override;
    bool m_bLinkSituation() override;
    bool m_bPostLinkSituation() override;

    // The frames in which Process ran the modules (game state 13).
    uint32_t GetProcessedFrames() const { return m_ProcessedFrames; }

    // The module of a slot, null outside 0 to 18 or before Init.
    wdModuleBase* GetModule(int32_t slot) const;
    simCultureManager* GetCultureManager() const { return m_CultureManager; }
    simGroupManager* GetGroupManager() const { return m_GroupManager; }
    // Puts another module into a slot and gives the one that was there, which the caller then owns (tests watch
    // the controller's orders through modules of their own).
    wdModuleBase* ReplaceModule(int32_t slot, wdModuleBase* module);

    // The road manager's Render, at the road layer's place in the world's draw order.
    static void RenderRoadModule();
    // The entity manager's late relink of every entity, after every controller is linked.
    static void LinkAllEntities();
    // Around snapshots: the game interface hidden and shown again.
    static void HideGameInterface();
    static void ShowGameInterface();
    static bool IsGameInterfaceHidden();
    // The flag alone, cleared when the game mode shows its interface again by itself.
    static void ClearGameInterfaceHidden();

    // The debug menu's traffic factors: choices 0 to 3 change GfxFactor, 4 to 7 SimFactorDay, 8 to 11
    // SimFactorNight, each in the order "++", "+", "-", "--".
    static void ChangeTrafficFactor(int32_t choice);
    // Runs the debug command of that category and label as its menu item would (the console and the tests);
    // false when no such command is registered.
    static bool RunDebugCommand(const char* category, const char* label);
    // The prototype name of a zone building: kind 0 "house", kinds 1 to 12 the industries and entertainments of
    // the cultures, then the level's digit; false for a kind or level outside the table.
    static bool MakeZoneBuildingName(int32_t kind, int32_t level, qkString& name);
    // Starts the placement tool in mode 11 with that prototype; without the prototype it logs and places nothing.
    static bool PlaceZoneBuilding(int32_t kind, int32_t level);

    // The free-technology switch of the construction: the cheat turns it on and it stays on.
    static bool IsFreeTechnologyOn();
    // Turns it on; false, doing nothing, when it was on already.
    static bool SwitchFreeTechnologyOn();
    static void ClearFreeTechnology();

    // The debug switch "City Update" (on at start): while it is off the calendar skips its daily update.
    static bool IsCityUpdateOn();
    // The debug switches "KeysVictoryDefeat" (the selection's developer keys) and "CitizensMoves" (the
    // information display's traces) of the group "Functions".
    static bool IsKeysVictoryDefeatOn();
    static void SetKeysVictoryDefeatOn(bool on);
    static bool IsCitizensMovesOn();
    static void SetCityUpdateOn(bool on);

    // The lines of the debug overlays, as drawn at x = 150 from their first y.
    void GetCultureCountLines(qkVString& lines) const;
    void GetPlayerMoneyLines(qkVString& lines) const;
    void GetCultureAttractivityLines(qkVString& lines) const;

    // Debug state.
    bool m_DebugCulture = false;
    bool m_ShowSSI = false;
    bool m_ShowSSP = false;
    bool m_ShowCHS = false;
    float m_CultureAttractivity[5][6] = {};

private:
    void CreateModules();
    // The step-state entry of the city, written after the culture entry and read after the modules.
    static void SaveStepState(qkFileZipDir& archive);
    static void LoadStepState(qkFileZipDir& archive);
    void RegisterDebugMenus();
    void FillHooks();
    void ClearHooks();
    static void BindSimulationFunctions();
    void DrawLines(const qkVString& lines, int32_t firstY, int32_t step) const;

    wdModuleBase* m_Modules[MODULE_COUNT] = {};
    simCultureManager* m_CultureManager = nullptr;
    simGroupManager* m_GroupManager = nullptr;
    uint32_t m_ProcessedFrames = 0;
};
