// CMainFrame: the editor's main window: menus, status bar, the toolbox with its palettes, the dialogs, and input
// forwarding.
#pragma once

#include "CVarnholmEditorApp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPaletteBase;
class CPaletteHost;
class CToolPalette;
class CWindowPositions;
class pfDesktopFrame;
class simTerritoryModule;
class simTerritoryWindow;
class pfDesktopStatusBar;
struct pfMsg;
typedef struct pfMenuHandle_* pfMenu;

// Every palette and dialog is a member made once with the frame and afterwards only shown and hidden: each is
// its own class (the fourteen palettes, the dialogs and the mesh view); a test may put another in its place.
class CMainFrame
{
public:
    // The members, in the order the frame makes them: the fourteen palettes of the toolbox, then the dialogs.
    enum Member : size_t
    {
        CAMERA,
        TERRAIN,
        BUILDING,
        FOREST,
        DISTRICT,
        WEATHER,
        NIGHT_DAY,
        SPEEDTREE,
        LEVEL,
        SCRIPT,
        IMPOSTOR,
        GAME_FRONTIERS,
        WATER,
        SOUND,
        CITIZEN_VIEWER,
        MONEY,
        PROTOTYPE_EDITOR,
        SIM_FUNCTIONS,
        CARPET_DEBUGGER,
        PARAMETERS,
        CUSTOMIZATION_EDITOR,
        CARPET_PATTERN_EDITOR,
        MESH_VIEW,
        MEMBER_COUNT,
        PALETTE_COUNT = CITIZEN_VIEWER,
    };
    enum : uint32_t
    {
        ID_STATUS_BAR = 59393,
        ID_TOOLBOX = 32799,
        ID_APP_EXIT = 57665,
        ID_APP_ABOUT = 57664,
        ID_PLAYER_MONEY = 32789,
        ID_CITIZEN_VIEWER = 32808,
        ID_SIM_FUNCTIONS = 32792,
        ID_PROTOTYPE_EDITOR = 32775,
        ID_PARAMETERS_EDITOR = 32795,
        ID_CUSTOMIZATION_EDITOR = 32794,
        ID_CARPET_PATTERN_EDITOR = 32801,
        ID_DATA_BUILDER = 32802,
        ID_CARPET_DEBUGGER = 32803,
        ID_SAVE_MAP = 32790,
        ID_SAVE_MAP_AS = 32791,
        ID_TOGGLE_SCRIPT_EDITOR = 32774,
        ID_DEBUG_FIRST = 6400,
        ID_DEBUG_LAST = 16400,
    };
    // Each member's template identifier and caption.
    struct MemberInfo
    {
        uint32_t m_TemplateId;
        const char* m_Caption;
    };
    static const MemberInfo& GetMemberInfo(Member member);

    CMainFrame();
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The program-wide main frame (null outside its life).
    static CMainFrame* Get();

    // The window, the place store from windowsusers.ini, the status bar, the palette host and the toolbox, the
    // palettes and the dialogs; 0, or -1 on failure.
    int32_t OnCreate(const char* positionsFile = "windowsusers.ini");
    // Refreshes the visible members that have a refresh of their own, in the frame's fixed order.
    void UpdatePalettes();
    // Keyboard and mouse messages go first to the framework's window procedure (the world frame for the
    // render window, the overlay shell for the others); true when the message is taken.
    bool PreTranslateMessage(const pfMsg& msg);
    // Puts the frame's members into the application's idle targets.
    void FillIdleTargets(CVarnholmEditorApp::IdleTargets& targets);

    void ShowWindow(bool shown);
    void ShowMaximised();
    bool IsMaximised() const { return m_Maximised; }
    // The frame minimised (a person, or a test); the idle step then does no engine work.
    void SetMinimised(bool minimised) { m_Minimised = minimised; }
    bool IsIconic() const { return m_Minimised; }

    pfDesktopFrame* GetWindow() const { return m_Window; }
    pfDesktopStatusBar* GetStatusBar() const { return m_StatusBar; }
    CPaletteHost* GetPaletteHost() const { return m_Host.get(); }
    CToolPalette* GetToolbox() const { return m_Toolbox.get(); }
    CWindowPositions* GetPositions() const { return m_Positions.get(); }
    CPaletteBase* GetMember(Member member) const { return m_Members[member].get(); }
    // A member replaced by another of its kind (its later part of the editor, or a test's palette).
    void SetMember(Member member, std::unique_ptr<CPaletteBase> palette);

    // The window layer's menu bar that the world frame's debug menu fills: File, View, Tools, Edit, Sketches,
    // Help (the "View2" popup is not there, so its groups get no submenu). Made with the frame.
    pfMenu GetDebugMenuBar() const { return m_DebugBar; }
    // Shows the debug menu's commands and toggles not shown yet at the end of the frame's "&Tools" and
    // "&Sketches" menus (a group's items as "group/label": the frame's menus are one level deep) and their
    // check marks and grays as the debug menu holds them now; how many items it added.
    size_t MirrorDebugMenu();

    // A command of the menus or of the application's table.
    void OnCommand(uint32_t commandId);

    // The debug menu's "Sim" category gains "Territory", which opens and closes the territory window.
    static void RegisterSimCommands();
    // Opens the territory window over the city's territory module (nothing without one), or closes it. While it
    // is open the territory module's hooks ask it whether it is visible and have it refresh itself.
    void ToggleTerritoryWindow();
    simTerritoryWindow* GetTerritoryWindow() const { return m_TerritoryWindow.get(); }

private:
    void ShowDialog(Member member);

    pfDesktopFrame* m_Window = nullptr;
    pfDesktopStatusBar* m_StatusBar = nullptr;
    std::unique_ptr<CWindowPositions> m_Positions;
    std::unique_ptr<CPaletteHost> m_Host;
    std::unique_ptr<CToolPalette> m_Toolbox;
    std::array<std::unique_ptr<CPaletteBase>, MEMBER_COUNT> m_Members;
    bool m_Maximised = false;
    bool m_Minimised = false;
    pfMenu m_DebugBar = nullptr;
    std::vector<uint32_t> m_Mirrored;
    // The territory window while it is open, and the module it was opened over.
    std::unique_ptr<simTerritoryWindow> m_TerritoryWindow;
    simTerritoryModule* m_TerritoryModule = nullptr;
};
