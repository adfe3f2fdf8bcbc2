// CMainFrame: making the frame's window, menus, toolbox, palettes and dialogs; refreshing them; forwarding input.
#include "CMainFrame.h"

#include "CCitizenViewer.h"
#include "CMoneyEditor.h"
#include "CPaletteBase.h"
#include "CPaletteHost.h"
#include "CParametersEditor.h"
#include "CPrototypeEditor.h"
#include "CSimFunctionsEditor.h"
#include "CToolPalette.h"
#include "CWindowPositions.h"
#include "CustomizeGraphicsEditor.h"
#include "MotifCarpetEditor.h"
#include "cBuildingPalette.h"
#include "cCameraPalette.h"
#include "cCarpetDebugger.h"
#include "cDistrictPalette.h"
#include "cForestPalette.h"
#include "cFrontierGameEditor.h"
#include "cImpostorPalette.h"
#include "cLevelPalette.h"
#include "cMeshView.h"
#include "cNightDayPalette.h"
#include "cScriptPalette.h"
#include "cSoundPalette.h"
#include "cTerrainPalette.h"
#include "cTreePalette.h"
#include "cWaterPalette.h"
#include "cWeatherPalette.h"
#include "coDebugMenu.h"
#include "fwkFrameWnd.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopStatusBar.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfWindowTypes.h"
#include "simTerritoryModule.h"
#include "simTerritoryWindow.h"

#include <algorithm>
#include <string>

namespace {

// The frame that Get() hands out. The constructor sets it; the destructor clears it only while it
// still points to the dying frame, so a frame made later keeps its place.
CMainFrame* s_MainFrame = nullptr;

// Indexed by the Member value, so the rows must stay in the order of the enum. A row out of place
// would give a member another one's template id and caption, both in OnCreate and through
// GetMemberInfo.
const CMainFrame::MemberInfo kMembers[CMainFrame::MEMBER_COUNT] = {
    {131, "Camera Palette"},
    {132, "Terrain Palette"},
    {133, "Buildings Palette"},
    {148, "Forest Palette"},
    {150, "District Palette"},
    {151, "Weather Palette"},
    {162, "NightDay Palette"},
    {164, "Tree Palette"},
    {169, "Level Palette"},
    {170, "Script Palette"},
    {171, "Impostor Palette"},
    {172, "Game Frontiers Palette"},
    {173, "Water Palette"},
    {108, "Sound Palette"},
    {134, "Citoyen viewer debugger"},
    {135, "Edit Money"},
    {136, "Prototype Editor"},
    {149, "Edit Sim functions"},
    {163, "Carpet debugger"},
    {153, "Parameters Editor"},
    {152, "Building Customization Editor"},
    {166, "Carpet Pattern Editor"},
    {161, "View Mesh"},
};

// The members refreshed on every idle pass while visible, in this order.
const CMainFrame::Member kRefreshed[] = {
    CMainFrame::SIM_FUNCTIONS,
    CMainFrame::CARPET_DEBUGGER,
    CMainFrame::PROTOTYPE_EDITOR,
    CMainFrame::CAMERA,
    CMainFrame::PARAMETERS,
    CMainFrame::WEATHER,
    CMainFrame::CARPET_PATTERN_EDITOR,
    CMainFrame::TERRAIN,
    CMainFrame::GAME_FRONTIERS,
    CMainFrame::DISTRICT,
    CMainFrame::IMPOSTOR,
};

// The status bar's indicators: the separator, then "CAP", "NUM" and "SCRL".
const char* const kIndicators[] = {"", "CAP", "NUM", "SCRL"};

// Tells the keyboard and mouse messages, which PreTranslateMessage hands to the framework, from
// all the others, which it leaves alone. A new kind of input has to be listed here to reach the
// world frame by that way.
bool IsInputMessage(uint32_t message)
{
    switch (message)
    {
    case pfWM_KEYDOWN:
    case pfWM_KEYUP:
    case pfWM_CHAR:
    case pfWM_MOUSEMOVE:
    case pfWM_LBUTTONDOWN:
    case pfWM_LBUTTONUP:
    case pfWM_LBUTTONDBLCLK:
    case pfWM_RBUTTONDOWN:
    case pfWM_RBUTTONUP:
    case pfWM_RBUTTONDBLCLK:
    case pfWM_MBUTTONDOWN:
    case pfWM_MBUTTONUP:
    case pfWM_MBUTTONDBLCLK:
    case pfWM_MOUSEWHEEL:
    case pfWM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

} // namespace

const CMainFrame::MemberInfo& CMainFrame::GetMemberInfo(Member member)
{
    // The index is not checked: member must be below MEMBER_COUNT.
    return kMembers[member];
}

CMainFrame::CMainFrame()
{
    s_MainFrame = this;
}

// Takes things down in the reverse of their dependence. The host keeps plain pointers to the
// palettes and to the toolbox's combo box, and the positions keep one to the toolbox's window. The
// main window goes after all of them; the status bar was made as its child and is not deleted on
// its own here.
CMainFrame::~CMainFrame()
{
    m_TerritoryWindow.reset();
    // The palettes' panels belong to the toolbox's window: they go before it.
    for (auto& member : m_Members)
        member.reset();
    m_Toolbox.reset();
    m_Host.reset();
    m_Positions.reset();
    delete m_Window;
    // The handle is tested first, so that a bar destroyed elsewhere in the meantime is not
    // destroyed a second time.
    if (m_DebugBar != nullptr && pfIsMenu(m_DebugBar))
        pfDestroyMenu(m_DebugBar);
    m_DebugBar = nullptr;
    if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
        app->SetQuitting();
    if (s_MainFrame == this)
        s_MainFrame = nullptr;
}

CMainFrame* CMainFrame::Get()
{
    return s_MainFrame;
}

// Builds the window and its menus, then the status bar, the toolbox and the members. Returns 0, or
// -1 when the status bar refuses its parts; in that case the host, the toolbox and all members are
// still null, so nothing that reaches for them may be called.
int32_t CMainFrame::OnCreate(const char* positionsFile)
{
    m_Window = new pfDesktopFrame(nullptr, 0);
    m_Window->Show(false);
    m_Window->SetText("VarnholmEditor");
    // The handler keeps this frame's pointer, which holds because the destructor deletes the
    // window. Closing the window only posts the quit message; it does not destroy the frame.
    m_Window->SetCommandHandler([this](pfDesktopFrame&, uint32_t commandId) { OnCommand(commandId); });
    m_Window->SetCloseHandler([](pfDesktopFrame&) { pfPostQuitMessage(0); });
    // The menus are added in the order File, View, Tools, Edit, Sketches, Help, counted from 0.
    // MirrorDebugMenu addresses Tools as 2 and Sketches as 4, so a menu inserted before either of
    // them would send the debug items to the wrong place.
    const size_t file = m_Window->AddMenu("&File");
    m_Window->AddMenuItem(file, ID_APP_EXIT, "E&xit");
    const size_t view = m_Window->AddMenu("&View");
    m_Window->AddMenuItem(view, ID_TOOLBOX, "Toolbox");
    // Tools starts with nothing but a separator, as Sketches does below; MirrorDebugMenu appends
    // the debug items after it.
    m_Window->AddMenuSeparator(m_Window->AddMenu("&Tools"));
    const size_t edit = m_Window->AddMenu("&Edit");
    m_Window->AddMenuItem(edit, ID_PLAYER_MONEY, "Player Money");
    m_Window->AddMenuItem(edit, ID_SIM_FUNCTIONS, "Sim Functions");
    m_Window->AddMenuSeparator(m_Window->AddMenu("&Sketches"));
    m_Window->AddMenuItem(m_Window->AddMenu("&Help"), ID_APP_ABOUT, "&About VarnholmEditor...");
    // The items the application appends to the view menu once it runs.
    m_Window->AddMenuItem(view, ID_PROTOTYPE_EDITOR, "Prototype Editor");
    m_Window->AddMenuItem(view, ID_PARAMETERS_EDITOR, "Parameters Editor");
    m_Window->AddMenuItem(view, ID_CUSTOMIZATION_EDITOR, "Building Customization Editor");
    m_Window->AddMenuItem(view, ID_CARPET_PATTERN_EDITOR, "Carpet Pattern Editor");
    m_Window->AddMenuItem(view, ID_CARPET_DEBUGGER, "Carpet debugger");

    // The world frame's debug menu goes into a window-layer bar of the same popups (without "View2"); the
    // frame shows what it holds.
    m_DebugBar = pfCreateMenu();
    // The same six titles in the same order as the window's menus, so that a popup's position in
    // the bar is also the number of the frame's menu. The popup's handle travels in the item id
    // argument, as pfMF_POPUP asks.
    for (const char* title : {"&File", "&View", "&Tools", "&Edit", "&Sketches", "&Help"})
        pfAppendMenu(m_DebugBar, pfMF_POPUP, reinterpret_cast<uintptr_t>(pfCreatePopupMenu()), title);

    // Loaded before the toolbox is attached under its "PALETTE" name further down.
    m_Positions = std::make_unique<CWindowPositions>();
    m_Positions->Load(positionsFile);

    m_StatusBar = new pfDesktopStatusBar(m_Window, int32_t(ID_STATUS_BAR));
    if (!m_StatusBar->SetParts({400, 460, 520, -1}))
        return -1;
    // The count must match both the four widths given to SetParts and the four entries of
    // kIndicators.
    for (size_t i = 0; i < 4; ++i)
        m_StatusBar->SetPartText(i, kIndicators[i]);

    // The host comes first because the toolbox is constructed with it; the toolbox's combo box is
    // then given back to the host, which closes the circle between the two.
    m_Host = std::make_unique<CPaletteHost>();
    m_Toolbox = std::make_unique<CToolPalette>(*m_Host);
    m_Host->SetComboBox(&m_Toolbox->GetComboBox());
    m_Positions->Attach(&m_Toolbox->GetWindow(), "PALETTE");

    pfDesktopFrame& toolbox = m_Toolbox->GetWindow();
    // Makes the members in the order of the enum. Those with a class of their own are picked by
    // the chain below; any other gets a plain CPaletteBase from its row in kMembers.
    for (size_t i = 0; i < MEMBER_COUNT; ++i)
    {
        const Member member = Member(i);
        // A palette lives inside the toolbox's window, except the game frontiers palette, which
        // has a window of its own like the dialogs. CEditorTestHooks::ActOn repeats this test to
        // decide how to show a member, so the two have to agree.
        const bool inToolbox = member < PALETTE_COUNT && member != GAME_FRONTIERS;
        if (member == MONEY)
            m_Members[i] = std::make_unique<CMoneyEditor>();
        else if (member == CITIZEN_VIEWER)
            m_Members[i] = std::make_unique<CCitizenViewer>();
        else if (member == SIM_FUNCTIONS)
            m_Members[i] = std::make_unique<CSimFunctionsEditor>();
        else if (member == PARAMETERS)
            m_Members[i] = std::make_unique<CParametersEditor>();
        else if (member == GAME_FRONTIERS)
            m_Members[i] = std::make_unique<cFrontierGameEditor>(nullptr);
        else if (member == FOREST)
            m_Members[i] = std::make_unique<cForestPalette>(&toolbox);
        else if (member == CAMERA)
            m_Members[i] = std::make_unique<cCameraPalette>(&toolbox);
        else if (member == DISTRICT)
            m_Members[i] = std::make_unique<cDistrictPalette>(&toolbox);
        else if (member == TERRAIN)
            m_Members[i] = std::make_unique<cTerrainPalette>(&toolbox);
        else if (member == SPEEDTREE)
            m_Members[i] = std::make_unique<cTreePalette>(&toolbox);
        else if (member == WEATHER)
            m_Members[i] = std::make_unique<cWeatherPalette>(&toolbox);
        else if (member == NIGHT_DAY)
            m_Members[i] = std::make_unique<cNightDayPalette>(&toolbox);
        else if (member == LEVEL)
            m_Members[i] = std::make_unique<cLevelPalette>(&toolbox);
        else if (member == SOUND)
            m_Members[i] = std::make_unique<cSoundPalette>(&toolbox);
        else if (member == WATER)
            m_Members[i] = std::make_unique<cWaterPalette>(&toolbox);
        else if (member == SCRIPT)
            m_Members[i] = std::make_unique<cScriptPalette>(&toolbox);
        else if (member == IMPOSTOR)
            m_Members[i] = std::make_unique<cImpostorPalette>(&toolbox);
        else if (member == CUSTOMIZATION_EDITOR)
            m_Members[i] = std::make_unique<CustomizeGraphicsEditor>(nullptr);
        else if (member == CARPET_PATTERN_EDITOR)
            m_Members[i] = std::make_unique<MotifCarpetEditor>(nullptr);
        else if (member == BUILDING)
            m_Members[i] = std::make_unique<cBuildingPalette>(&toolbox);
        else if (member == PROTOTYPE_EDITOR)
            m_Members[i] = std::make_unique<CPrototypeEditor>();
        else if (member == CARPET_DEBUGGER)
            m_Members[i] = std::make_unique<cCarpetDebugger>();
        else if (member == MESH_VIEW)
            m_Members[i] = std::make_unique<cMeshView>();
        else
            m_Members[i] = std::make_unique<CPaletteBase>(kMembers[i].m_TemplateId, kMembers[i].m_Caption,
                                                          inToolbox ? &toolbox : nullptr);
        // A toolbox panel takes the full width and the height left under the combo box: in a
        // toolbox 600 high it starts at PALETTE_TOP and is 600 - PALETTE_TOP high. The other
        // members keep the place they were made with.
        if (inToolbox)
        {
            const pfDesktopRect& box = toolbox.GetRect();
            m_Members[i]->GetWindow()->Move(0, CToolPalette::PALETTE_TOP, box.m_Width,
                                            box.m_Height - CToolPalette::PALETTE_TOP);
        }
        // The game frontiers palette is registered too although it is not in the toolbox. That
        // keeps an entry's number in the combo box equal to its Member value, on which ActOn
        // relies; leaving it out would shift the palettes after it by one.
        if (member < PALETTE_COUNT)
            m_Host->AddPalette(kMembers[i].m_Caption, m_Members[i].get());
    }
    // The combo box and the host are both told, so that the entry shown and the palette shown
    // agree from the start.
    m_Toolbox->GetComboBox().SetSelection(0);
    m_Host->SelectPalette(0);
    return 0;
}

// Takes ownership of the palette; the member that held the slot before is destroyed by the
// assignment.
void CMainFrame::SetMember(Member member, std::unique_ptr<CPaletteBase> palette)
{
    m_Members[member] = std::move(palette);
}

namespace {

// The text of the item at a position, cut to the 255 characters that fit before the terminator.
// The buffer starts zeroed, so a call that writes nothing gives an empty string.
std::string MenuText(pfMenu menu, int32_t position)
{
    char text[256] = {};
    pfGetMenuString(menu, uint32_t(position), text, sizeof(text), pfMF_BYPOSITION);
    return text;
}

} // namespace

// Copies the debug commands from the window-layer bar into the frame's own menus and returns how
// many were new. It can be called again at any time: m_Mirrored remembers the ids already added,
// so a later call adds only newcomers and brings the check marks and enabled states up to date.
// Items are never taken out again.
size_t CMainFrame::MirrorDebugMenu()
{
    if (m_DebugBar == nullptr || m_Window == nullptr)
        return 0;
    size_t added = 0;
    // The bar's popups 2 ("&Tools") and 4 ("&Sketches") are the frame's menus 2 and 4.
    for (const int32_t bar : {2, 4})
    {
        pfMenu popup = pfGetSubMenu(m_DebugBar, bar);
        const int32_t count = pfGetMenuItemCount(popup);
        for (int32_t i = 0; i < count; ++i)
        {
            pfMenu group = pfGetSubMenu(popup, i);
            // A submenu is flattened into its parent, with its title put before each item:
            // "Territory" in a group "Sim" becomes "Sim/Territory". An item directly in the popup
            // keeps its bare text.
            const std::string groupName = group != nullptr ? MenuText(popup, i) + "/" : std::string();
            pfMenu items = group != nullptr ? group : popup;
            // One inner loop serves both cases. For a group it runs over all the group's items;
            // for a plain item at position 3 it runs from 3 to 4 in the popup itself, so over that
            // item alone.
            const int32_t first = group != nullptr ? 0 : i;
            const int32_t last = group != nullptr ? pfGetMenuItemCount(group) : i + 1;
            for (int32_t j = first; j < last; ++j)
            {
                const uint32_t id = pfGetMenuItemID(items, j);
                // Only ids of the debug range are mirrored, since these are the ones OnCommand
                // passes on to the application. Entries with other ids are skipped.
                if (id < ID_DEBUG_FIRST || id > ID_DEBUG_LAST)
                    continue;
                if (std::find(m_Mirrored.begin(), m_Mirrored.end(), id) == m_Mirrored.end())
                {
                    m_Window->AddMenuItem(size_t(bar), id, groupName + MenuText(items, j));
                    m_Mirrored.push_back(id);
                    ++added;
                }
                // Read for items mirrored earlier as well, because a command may have changed its
                // state since. Either of the grayed and disabled flags is enough to disable the
                // frame's item.
                const uint32_t state = pfGetMenuState(items, uint32_t(j), pfMF_BYPOSITION);
                m_Window->CheckMenuItem(id, (state & pfMF_CHECKED) != 0);
                m_Window->EnableMenuItem(id, (state & (pfMF_GRAYED | pfMF_DISABLED)) == 0);
            }
        }
    }
    return added;
}

// Adds the territory window's toggle to the debug menu, or does nothing when there is no debug
// menu. The item reaches the frame's own menu only with the next MirrorDebugMenu.
void CMainFrame::RegisterSimCommands()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr)
        return;
    menu->AddCategory("Sim");
    // The command looks the frame up when it runs instead of capturing this one, so it does
    // nothing once the frame is gone.
    menu->AddCommand("Sim", "Territory", [] {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->ToggleTerritoryWindow();
    });
}

// Closes the territory window when there is one, else opens one on the current territory module.
// Without a module the call has no effect.
void CMainFrame::ToggleTerritoryWindow()
{
    if (m_TerritoryWindow != nullptr)
    {
        // The window is hidden only while the module it was built on is still the current one;
        // otherwise it is just let go.
        if (simTerritoryModule::Get() == m_TerritoryModule)
            m_TerritoryWindow->Show(false);
        m_TerritoryWindow.reset();
        m_TerritoryModule = nullptr;
        return;
    }
    simTerritoryModule* module = simTerritoryModule::Get();
    if (module == nullptr)
        return;
    // Kept beside the window so that UpdatePalettes and the next toggle can tell whether the
    // module has been replaced or has gone since.
    m_TerritoryModule = module;
    m_TerritoryWindow = std::make_unique<simTerritoryWindow>(*module);
    m_TerritoryWindow->Show(true);
}

void CMainFrame::UpdatePalettes()
{
    // A territory window closed by its own frame, or whose module went with its city, is let go, and with it
    // the territory module's hooks.
    if (m_TerritoryWindow != nullptr &&
        (simTerritoryModule::Get() != m_TerritoryModule || !m_TerritoryWindow->IsVisible()))
    {
        m_TerritoryWindow.reset();
        m_TerritoryModule = nullptr;
    }
    // Hidden members are passed over, so a palette misses these refreshes until it is shown again.
    // An empty slot is skipped as well.
    for (const Member member : kRefreshed)
        if (CPaletteBase* palette = m_Members[member].get(); palette != nullptr && palette->IsWindowVisible())
            palette->Refresh();
}

// Returns true for every input message, whatever the framework's procedure answers, and false for
// all others without touching them.
bool CMainFrame::PreTranslateMessage(const pfMsg& msg)
{
    if (!IsInputMessage(msg.m_Message))
        return false;
    // The framework gives the message to the world frame when the window's user data holds it, and to the
    // overlay shell otherwise.
    fwkFrameWnd::FrameWindowProc(msg.m_Window, msg.m_Message, msg.m_WParam, msg.m_LParam);
    return true;
}

// Gives the application the callbacks for its idle pass. They hold this frame's pointer, so they
// must not be called after the frame is destroyed. They also use the members without a null test,
// so OnCreate must have succeeded before they run.
void CMainFrame::FillIdleTargets(CVarnholmEditorApp::IdleTargets& targets)
{
    targets.m_UpdatePalettes = [this] { UpdatePalettes(); };
    targets.m_IsMinimised = [this] { return IsIconic(); };
    targets.m_CarpetEditorVisible = [this] { return m_Members[CARPET_PATTERN_EDITOR]->IsWindowVisible(); };
    targets.m_MeshViewVisible = [this] { return m_Members[MESH_VIEW]->IsWindowVisible(); };
    // The two editors are looked up once, here, and their callbacks keep the pointers found. When
    // a slot holds another type, the matching targets are left as they were passed in.
    if (auto* customize = dynamic_cast<CustomizeGraphicsEditor*>(m_Members[CUSTOMIZATION_EDITOR].get()))
    {
        targets.m_CustomizeEditorActive = [customize] { return customize->IsActive(); };
        targets.m_CustomizeEditorTick = [customize] { customize->Tick(); };
    }
    if (auto* carpets = dynamic_cast<MotifCarpetEditor*>(m_Members[CARPET_PATTERN_EDITOR].get()))
        targets.m_CarpetEditorTick = [carpets] { carpets->Tick(); };
    // Unlike the editors above, the mesh view is looked up at each call, so a member put in by
    // SetMember later is the one that renders.
    targets.m_MeshViewRender = [this] {
        if (auto* view = dynamic_cast<cMeshView*>(m_Members[MESH_VIEW].get()))
            view->RenderAndPaint();
    };
}

void CMainFrame::ShowWindow(bool shown)
{
    m_Window->Show(shown);
}

void CMainFrame::ShowMaximised()
{
    m_Maximised = true;
    m_Minimised = false;
    // Placed before it is shown: a window manager may not be there to place it afterwards.
    m_Window->Maximise(true);
    m_Window->Show(true);
}

// Shows a member and activates it, in that order, even when it is already visible. The slot must
// be filled, which it is once OnCreate has returned 0.
void CMainFrame::ShowDialog(Member member)
{
    CPaletteBase* dialog = m_Members[member].get();
    dialog->ShowWindow(true);
    dialog->OnActivate();
}

// Carries out a menu command: the frame opens its own windows, while saving, the data builder, the
// script editor and the debug commands go to the application and are dropped when there is none.
// An id that matches no case and lies outside the debug range is ignored.
void CMainFrame::OnCommand(uint32_t commandId)
{
    switch (commandId)
    {
    case ID_APP_EXIT:
        // Only asks the message loop to end, just as closing the window does; the frame itself is
        // still there when this returns.
        pfPostQuitMessage(0);
        break;
    case ID_TOOLBOX:
        m_Toolbox->ShowAndReselect();
        break;
    case ID_APP_ABOUT:
        if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            app->OnAppAbout();
        break;
    case ID_PLAYER_MONEY:
        ShowDialog(MONEY);
        break;
    case ID_CITIZEN_VIEWER:
        ShowDialog(CITIZEN_VIEWER);
        break;
    case ID_SIM_FUNCTIONS:
        ShowDialog(SIM_FUNCTIONS);
        break;
    case ID_PROTOTYPE_EDITOR:
        ShowDialog(PROTOTYPE_EDITOR);
        break;
    case ID_CARPET_DEBUGGER:
        ShowDialog(CARPET_DEBUGGER);
        break;
    case ID_PARAMETERS_EDITOR:
        ShowDialog(PARAMETERS);
        break;
    case ID_CUSTOMIZATION_EDITOR:
        ShowDialog(CUSTOMIZATION_EDITOR);
        break;
    case ID_CARPET_PATTERN_EDITOR:
        ShowDialog(CARPET_PATTERN_EDITOR);
        break;
    case ID_SAVE_MAP:
        if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            app->OnSaveMap();
        break;
    case ID_DATA_BUILDER:
        if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            app->OnDataBuilder();
        break;
    case ID_SAVE_MAP_AS:
        if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            app->OnSaveMapAs();
        break;
    case ID_TOGGLE_SCRIPT_EDITOR:
        if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            app->OnToggleScriptEditor();
        break;
    default:
        // The range includes both ends, the same test as in MirrorDebugMenu, so each item mirrored
        // there is forwarded here.
        if (commandId >= ID_DEBUG_FIRST && commandId <= ID_DEBUG_LAST)
            if (CVarnholmEditorApp* app = CVarnholmEditorApp::Get())
            {
                app->OnDebugCommand(commandId);
                // A toggle's check mark follows.
                MirrorDebugMenu();
            }
        break;
    }
}
