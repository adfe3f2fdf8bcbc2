// gmoGameModeController: the controller of the game-mode interface, its seventeen modules and the game state.
#pragma once

#include "wdControllerBase.h"

#include <cstdint>

class gmoInGameScreenModule;
class gmoKeyShortcutModule;
class wdModuleBase;

// Whether the game mode's loading screen stands: while a situation loads, and while its opaque backdrop (the save
// screen's, which the loading widgets lie on) is up. The world is not drawn under it and the load's frames draw it.
bool gmoIsLoadingScreenShown();

// The game-mode interface's controller. It owns sixteen full screens and the key-shortcut module in a fixed
// table and holds the game state (gmoGameState), which the world and the simulation also ask through the
// world's hooks (13 is "in game"). Each frame it processes and renders its modules in table order and applies
// a changed game state at its render.
class gmoGameModeController : public wdControllerBase
{
public:
    static constexpr uint32_t MODULE_COUNT = 17;
    // A table entry's maker; null fails Ignite.
    using ModuleMaker = wdModuleBase* (*)(wdControllerBase* owner);

    gmoGameModeController();
    ~gmoGameModeController() override;

    // The published controller, or null.
    static gmoGameModeController* Get();
    // Puts the controller's maker into the world's table of controller makers.
    static void Register();

    // The seventeen modules are made in table order and ignited, and the hooks filled. A module that cannot
    // be made fails Ignite ("Create failed"), and the modules made so far are taken down again.
    bool Ignite(const char* name) override;
    // Once every controller is ignited: the network module starts the network, the panel manager its panels.
    bool PostIgnite() override;
    void Shutdown() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    void Reset() override;
    // Every module's block, under the profiler sample "GMO_load"; the camera screen refreshes at the next frame.
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    // "[gmoGameModeController] Saving...", then the base's save: only the in-game screen writes a block, and a
    // screen's "no data" is no failure.
    bool m_bSaveSituation(qkFileZipDir& archive) override;
    // Only the in-game screen is linked.
    bool m_bLinkSituation() override;

    static int GetGameState();
    static void SetGameState(int state);
    // Writes the state without the setter's switches (the programs' "in game" start). A running controller
    // shows the state's screen at once; before it runs, its first frame does. Either way the state is applied
    // once.
    static void WriteGameState(int state);
    // The time stamp of the pending user message; -1 while none is pending.
    static int64_t GetUserMessageStamp() { return s_UserMessageStamp; }
    static void SetUserMessageStamp(int64_t stamp) { s_UserMessageStamp = stamp; }

    wdModuleBase* GetModule(uint32_t index) const { return index < MODULE_COUNT ? m_Modules[index] : nullptr; }
    gmoInGameScreenModule* GetInGameScreen() const;
    gmoKeyShortcutModule* GetKeyShortcuts() const { return m_KeyShortcuts; }
    // The maker of a table entry; tests replace one to see a failed creation.
    static ModuleMaker GetModuleMaker(uint32_t index);
    static void SetModuleMaker(uint32_t index, ModuleMaker maker);

private:
    void DestroyModules();

    wdModuleBase* m_Modules[MODULE_COUNT] = {};
    gmoKeyShortcutModule* m_KeyShortcuts = nullptr;
    static inline int64_t s_UserMessageStamp = -1;
};
