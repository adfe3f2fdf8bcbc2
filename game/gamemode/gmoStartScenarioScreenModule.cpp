// gmoStartScenarioScreenModule: the start-scenario (campaign) screen: campaign.ini, its missions and progression.
#include "gmoStartScenarioScreenModule.h"

#include "cVirtualTable.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoInterfacePanel.h"
#include "lcDataHandlerL.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "secGraphicVH.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"
#include "tcWaterSurface.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The game state that the back button returns to.
constexpr int32_t s_SsmStateMain = 4;
// Numbers of parameter rows in the two panels. InitScreen builds the widget names SWITCH1 to
// SWITCH12 and SWITCH1 to SWITCH14 from them, and the HSCROLL_ names likewise.
constexpr int32_t s_SsmDifficulties = 12;
constexpr int32_t s_SsmCatastrophes = 14;
// A story or target list longer than this shows its scroll bar.
constexpr int32_t s_SsmListLines = 4;

qoWidget* SsmFind(const char* name)
{
    return gmoFindWidget(name, "gmoStartScenarioScreenModule");
}

qkUniString SsmText(const qkString& key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkUniString();
}

// The click area's number, from its name "PANEL_CLICK_MISSION_%d"; 0 for another widget.
int32_t SsmAreaNumber(const qoWidget* widget)
{
    static const char prefix[] = "PANEL_CLICK_MISSION_";
    const char* name = widget != nullptr ? widget->GetName().c_str() : "";
    // sizeof counts the closing zero, hence the minus one: the 20 characters of the prefix are
    // compared, and the number is read right after them. "PANEL_CLICK_MISSION_3" gives 3.
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0)
        return 0;
    // A name with no digits after the prefix also gives 0, which ClickArea and HoverArea refuse as
    // out of range.
    return std::atoi(name + sizeof prefix - 1);
}

// Does nothing but report the click as handled. InitScreen puts it on the difficulty buttons and
// the parameter switches.
bool SsmConsume(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

void SsmIgnoreMove(qoWidget*, const qoMouseState*) {}

// Button 0 selects; the other buttons return true as well but change nothing.
bool SsmOnArea(qoWidget* widget, int32_t button, const qoMouseState*)
{
    if (gmoStartScenarioScreenModule* screen = gmoStartScenarioScreenModule::Get(); screen != nullptr && button == 0)
        screen->ClickArea(SsmAreaNumber(widget));
    return true;
}

void SsmOnAreaMove(qoWidget* widget, const qoMouseState*)
{
    if (gmoStartScenarioScreenModule* screen = gmoStartScenarioScreenModule::Get())
        screen->HoverArea(SsmAreaNumber(widget));
}

bool SsmOnBack(qoWidget*, int32_t button, const qoMouseState*)
{
    if (button == 0)
    {
        SetGameState(s_SsmStateMain);
        // The surface getter is static, so the water is reset even when no screen object exists.
        if (tcWaterSurface* water = gmoStartScenarioScreenModule::GetWaterSurface())
            water->Reset();
    }
    return true;
}

// The mission picture over its widget.
void SsmOnPictureDraw(qoWidget* widget)
{
    if (gmoStartScenarioScreenModule* screen = gmoStartScenarioScreenModule::Get();
        screen != nullptr && widget != nullptr)
        screen->DrawPicture(*widget);
}

bool SsmOnPlay(qoWidget*, int32_t button, const qoMouseState*)
{
    if (gmoStartScenarioScreenModule* screen = gmoStartScenarioScreenModule::Get(); screen != nullptr && button == 0)
        screen->Play();
    return true;
}

// A parameter panel's bottom on the mission panel's top, its x kept.
void SsmPlacePanels()
{
    const qoWidget* mission = SsmFind("PANEL_SELECTION_MISSION_PANEL");
    if (mission == nullptr)
        return;
    for (const char* name : {"PANEL_MISSION_DIFFICULTY", "PANEL_MISSION_CATA_PARAM"})
        if (qoWidget* panel = SsmFind(name))
        {
            const qoWidget* parent = panel->GetParent();
            // GetX and GetY are taken from the same origin for panel and parent, while
            // SetRelativePosition counts from the parent, so the parent's position is subtracted.
            const float x = panel->GetX() - (parent != nullptr ? parent->GetX() : 0.0f);
            // With the mission panel's top at 400, the parent at 50 and a height of 120, y is 230:
            // the panel then spans 280 to 400 and ends where the mission panel begins.
            const float y = mission->GetY() - (parent != nullptr ? parent->GetY() : 0.0f) - panel->GetHeight();
            panel->SetRelativePosition(x, y);
        }
}

void SsmShow(const char* name, bool on)
{
    if (qoWidget* widget = SsmFind(name))
        widget->SetVisibleAndEnable(on);
}

// Swaps the difficulty panel for the catastrophe panel; SsmOnCatastropheBack makes the opposite
// swap.
bool SsmOnDetail(qoWidget*, int32_t button, const qoMouseState*)
{
    if (button == 0)
    {
        SsmShow("PANEL_MISSION_DIFFICULTY", false);
        SsmShow("PANEL_MISSION_CATA_PARAM", true);
    }
    return true;
}

bool SsmOnClose(qoWidget*, int32_t button, const qoMouseState*)
{
    if (button == 0)
    {
        SsmPlacePanels();
        SsmShow("PANEL_MISSION_DIFFICULTY", false);
        SsmShow("PANEL_MISSION_CATA_PARAM", false);
    }
    return true;
}

bool SsmOnCatastropheBack(qoWidget*, int32_t button, const qoMouseState*)
{
    if (button == 0)
    {
        // Both panels are placed before one is shown, so the difficulty panel appears already at
        // its final position.
        SsmPlacePanels();
        SsmShow("PANEL_MISSION_CATA_PARAM", false);
        SsmShow("PANEL_MISSION_DIFFICULTY", true);
    }
    return true;
}

// Replaces the release handler of the named widget. A missing widget is skipped, so the rest of
// the screen is still bound.
void SsmBind(const char* name, bool (*click)(qoWidget*, int32_t, const qoMouseState*))
{
    if (qoWidget* widget = SsmFind(name))
        widget->CreateCallbackTable()->m_OnButtonUp = click;
}

// A story or target list: emptied, then the key's text when there is one, its scroll bar shown past 4 lines.
void SsmFillList(const char* name, const qkString& key)
{
    // The cast gives null both for a widget that was not found and for one that is no list box, so
    // a single test covers the two cases.
    qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(SsmFind(name));
    if (list == nullptr)
        return;
    list->Reset();
    if (!key.IsEmpty())
        list->InsertText(SsmText(key));
    // Counted after the text went in: 4 lines leave the bar hidden, 5 show it. An empty key leaves
    // an emptied list and so hides the bar left from the mission before.
    if (qoWidget* bar = list->GetLinkedWidget())
        bar->SetVisibleAndEnable(list->GetNbLines() > s_SsmListLines);
}

// When the key is absent, out keeps what it held, so a caller's default survives. GetValue leaves
// its result inside the ini object, so GetCurrentValue must follow before another key is read.
bool SsmReadKey(qkINI& ini, const char* section, const char* key, qkString& out)
{
    if (!ini.HasKeyWithIncludes(section, key))
        return false;
    ini.GetValue(section, key, "");
    out = ini.GetCurrentValue();
    return true;
}

// The same read for callers with no default of their own: an absent key gives an empty string.
qkString SsmString(qkINI& ini, const char* section, const char* key)
{
    qkString value;
    SsmReadKey(ini, section, key, value);
    return value;
}

} // namespace

gmoStartScenarioScreenModule::gmoStartScenarioScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoStartScenarioScreenModule::~gmoStartScenarioScreenModule()
{
    m_Selected = nullptr;
    m_Hovered = nullptr;
    if (s_Instance == this)
        s_Instance = nullptr;
}

// The base class's result is returned whatever happens to the campaign, so a missing or unreadable
// campaign.ini does not fail the screen.
bool gmoStartScenarioScreenModule::Ignite(const char* name)
{
    const bool result = gmoScreenModule::Ignite(name);
    cVirtualTable* files = cVirtualTable::Get();
    // Without a campaign there is no progression to keep: no proc.sec is made in the program's folder.
    if (const qkString* path = files != nullptr ? files->Find("campaign.ini") : nullptr;
        path != nullptr && ReadCampaign(*path))
        m_Progress.Init(m_ProgressionList);
    return result;
}

// Fills the members from the file. Numbered sections are read from 0 up to the first missing
// number: with PROGRESSION0, 1 and 3 present, number 3 is not read. The order of the MISSION
// sections matters, because click area n means the mission at position n - 1.
bool gmoStartScenarioScreenModule::ReadCampaign(const qkString& path)
{
    qkINI ini;
    // Leaves before any member is touched, so a failed load keeps the campaign read earlier.
    if (!ini.Load(path, false, false))
        return false;
    // Both pointers lead into m_Missions, whose elements are destroyed by the clear below. Kept,
    // they would dangle, and Process and RefreshDetail would read through them.
    m_Selected = nullptr;
    m_Hovered = nullptr;
    m_Missions.clear();
    m_Objects.clear();
    m_Arrows.clear();
    m_ProgressionList.clear();
    ini.GetValue("WATER", "Texture", "Set_Sky04");
    m_WaterTexture = ini.GetCurrentValue();
    m_PlayerPiece = SsmString(ini, "PLAYER", "knight");
    m_PlayerFlags = SsmString(ini, "PLAYER", "flags");
    char section[32];
    for (int32_t i = 0;; ++i)
    {
        std::snprintf(section, sizeof section, "PROGRESSION%d", i);
        if (!ini.HasSectionWithIncludes(section))
            break;
        gmoCampaignProgress::ListEntry entry;
        entry.m_MissionId = ini.GetInt(section, "MissionID", 0);
        entry.m_SubMissionId = ini.GetInt(section, "SubMissionID", 0);
        entry.m_FileName = SsmString(ini, section, "FileName");
        m_ProgressionList.push_back(entry);
    }
    // The colour: alpha, red, green, blue; each value clamped to 0 to 255.
    const int32_t fallback[4] = {200, 155, 155, 155};
    // These values stay when the file has no colour or an empty list.
    std::copy(fallback, fallback + 4, m_WaterColor);
    qkVector<int32_t> colour;
    if (ini.HasKeyWithIncludes("WATER", "Color") && ini.GetIntList("WATER", "Color", colour) > 0)
    {
        // The file gives red, green, blue and alpha.
        const int32_t order[4] = {3, 0, 1, 2};
        // A file value of 10, 20, 30, 40 is stored as 40, 10, 20, 30. With just 10, 20, 30 the
        // alpha's index 3 lies past the end, so alpha becomes 255. The clamp also matters for the
        // packing below, where a value above 255 would spill into the neighbouring channel.
        for (int32_t c = 0; c < 4; ++c)
            m_WaterColor[c] = uint32_t(order[c]) < colour.size() ? std::clamp(colour[order[c]], 0, 255) : 255;
    }
    // Without a surface at this moment the texture and colour are still kept in the members and
    // can be read through their getters.
    if (tcWaterSurface* water = GetWaterSurface())
    {
        water->SetTextureSetName(m_WaterTexture);
        // One byte per channel with alpha on top: the fallback 200, 155, 155, 155 packs to
        // 0xC89B9B9B.
        water->SetColour(uint32_t(m_WaterColor[0]) << 24 | uint32_t(m_WaterColor[1]) << 16 |
                         uint32_t(m_WaterColor[2]) << 8 | uint32_t(m_WaterColor[3]));
    }
    for (int32_t i = 0;; ++i)
    {
        std::snprintf(section, sizeof section, "MISSION%d", i);
        if (!ini.HasSectionWithIncludes(section))
            break;
        // A fresh object for each section, so a key missing here stays empty instead of keeping
        // the previous mission's value. SwitchNode later ignores empty names, which makes the node
        // keys optional.
        Mission mission;
        mission.m_Id = ini.GetInt(section, "id", 0);
        SsmReadKey(ini, section, "filename", mission.m_FileName);
        SsmReadKey(ini, section, "dummy", mission.m_Dummy);
        SsmReadKey(ini, section, "merveille", mission.m_Wonder);
        SsmReadKey(ini, section, "map", mission.m_Map);
        SsmReadKey(ini, section, "flag", mission.m_Flag);
        SsmReadKey(ini, section, "territoire", mission.m_Territory);
        SsmReadKey(ini, section, "path1", mission.m_Path1);
        SsmReadKey(ini, section, "path2", mission.m_Path2);
        SsmReadKey(ini, section, "glow", mission.m_Glow);
        mission.m_Title = SsmString(ini, section, "Title");
        mission.m_History = SsmString(ini, section, "History");
        mission.m_Target = SsmString(ini, section, "Target");
        m_Missions.push_back(mission);
    }
    for (int32_t i = 0;; ++i)
    {
        std::snprintf(section, sizeof section, "OBJECT%d", i);
        if (!ini.HasSectionWithIncludes(section))
            break;
        Object object;
        SsmReadKey(ini, section, "dummy", object.m_Dummy);
        SsmReadKey(ini, section, "filename", object.m_FileName);
        m_Objects.push_back(object);
    }
    for (int32_t i = 0;; ++i)
    {
        std::snprintf(section, sizeof section, "ARROW%d", i);
        if (!ini.HasSectionWithIncludes(section))
            break;
        // An arrow section without a name adds nothing, but the numbering goes on, so positions in
        // m_Arrows may differ from the section numbers.
        qkString name;
        if (SsmReadKey(ini, section, "name", name))
            m_Arrows.push_back(name);
    }
    return true;
}

// Finds the root panel that Process tests, binds the handlers and scales the click areas. Widgets
// that are missing are skipped, and the result is true regardless.
bool gmoStartScenarioScreenModule::InitScreen()
{
    FindRoot("PANEL_SELECTION_MISSION");
    SsmBind("PANEL_SELECTION_MISSION_BUTTON_BACK", SsmOnBack);
    SsmBind("PANEL_SELECTION_MISSION_BUTTON_PLAY", SsmOnPlay);
    if (qoWidget* picture = SsmFind("PANEL_SELECTION_MISSION_MAP_PICTURE"))
        picture->CreateCallbackTable()->m_OnDraw = SsmOnPictureDraw;
    for (const char* name : {"PANEL_SELECTION_MISSION_BUTTON_EASY", "PANEL_SELECTION_MISSION_BUTTON_MIDDLE",
                             "PANEL_SELECTION_MISSION_BUTTON_HARD", "PANEL_SELECTION_MISSION_BUTTON_CUSTOM"})
        if (qoWidget* button = SsmFind(name))
        {
            gmoInterfacePanel::SetButtonState(button, 1);
            button->CreateCallbackTable()->m_OnButtonUp = SsmConsume;
        }
    // The two panels name their rows alike, so a prefix and a count describe both; row 1 of the
    // first is "PANEL_MISSION_DIFFICULTY_SWITCH1".
    const struct
    {
        const char* m_Prefix;
        int32_t m_Count;
    } settings[] = {{"PANEL_MISSION_DIFFICULTY", s_SsmDifficulties}, {"PANEL_MISSION_CATA_PARAM", s_SsmCatastrophes}};
    for (const auto& group : settings)
        for (int32_t i = 1; i <= group.m_Count; ++i)
        {
            char name[96];
            std::snprintf(name, sizeof name, "%s_SWITCH%d", group.m_Prefix, i);
            SsmBind(name, SsmConsume);
            std::snprintf(name, sizeof name, "%s_HSCROLL_%d", group.m_Prefix, i);
            if (qoWidget* bar = SsmFind(name))
                bar->CreateCallbackTable()->m_OnMouseMove = SsmIgnoreMove;
        }
    // A widget of its own beside switch 11: it opens the catastrophe panel, whereas the switch
    // itself got SsmConsume in the loop above.
    SsmBind("PANEL_MISSION_DIFFICULTY_SWITCH11_DETAIL", SsmOnDetail);
    SsmBind("PANEL_MISSION_DIFFICULTY_CLOSE", SsmOnClose);
    SsmBind("PANEL_MISSION_CATA_PARAM_CLOSE", SsmOnClose);
    SsmBind("PANEL_MISSION_CATA_PARAM_BACK", SsmOnCatastropheBack);
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    // The factors are 1/800 and 1/600, so a 1600 x 1200 screen gives 2 and 2. Without a widget
    // manager the areas keep their size.
    const float sx = widgets != nullptr ? float(widgets->GetScreenWidth()) * 0.00125f : 1.0f;
    const float sy = widgets != nullptr ? float(widgets->GetScreenHeight()) * 0.0016666667f : 1.0f;
    for (int32_t n = 1; n <= CLICK_AREAS; ++n)
    {
        char name[48];
        std::snprintf(name, sizeof name, "PANEL_CLICK_MISSION_%d", n);
        qoWidget* area = SsmFind(name);
        if (area == nullptr)
            continue;
        qoWidgetCallbacks* table = area->CreateCallbackTable();
        table->m_OnButtonUp = SsmOnArea;
        table->m_OnMouseMove = SsmOnAreaMove;
        // Scaled around its centre by the screen against 800 x 600.
        const float width = area->GetWidth();
        const float height = area->GetHeight();
        const qoWidget* parent = area->GetParent();
        // Size and position are taken before SetSize, since the centring below needs the old
        // values.
        const float x = area->GetX() - (parent != nullptr ? parent->GetX() : 0.0f);
        const float y = area->GetY() - (parent != nullptr ? parent->GetY() : 0.0f);
        area->SetSize(width * sx, height * sy);
        // Half the growth is taken off on each axis. An area 100 wide at x 50 with a factor of 2
        // becomes 200 wide at x 0, and its centre stays at 100. The current size is what gets
        // multiplied, so a second run over the same widgets would scale them again.
        area->SetRelativePosition(x - (width * sx - width) * 0.5f, y - (height * sy - height) * 0.5f);
    }
    return true;
}

void gmoStartScenarioScreenModule::Show()
{
    // Nothing brings this screen up by its state: showing it changes nothing.
}

// The hovered mission is forgotten so that its glow does not return when the panel is next
// visible; the selection is kept.
void gmoStartScenarioScreenModule::Hide()
{
    m_Hovered = nullptr;
    gmoScreenModule::Hide();
}

namespace {

// The node and every graphic node below it switched on or off.
void SwitchSubtree(sgNode& node, bool on, bool self)
{
    // The named node itself is switched whatever its type; below it, just the graphic ones are.
    if (self || node.IsType(sgNode::Type_Graphic))
    {
        if (on)
            node.Show();
        else
            node.Hide();
    }
    // The walk continues below a node that was not switched, so a graphic node under a non-graphic
    // one is still reached.
    for (uint32_t i = 0; i < node.GetNbSons(); ++i)
        if (sgNode* son = node.GetSon(i))
            SwitchSubtree(*son, on, false);
}

} // namespace

void gmoStartScenarioScreenModule::SetPicture(const boost::shared_ptr<qgTextureDx>& picture)
{
    m_Picture.Set(picture);
}

bool gmoStartScenarioScreenModule::HasPicture() const
{
    return m_Picture.Get() != nullptr;
}

// Takes the picture out of the texture manager, then empties the slot. The order matters, because
// Unregister needs the picture that the slot still holds. Without an engine the slot is emptied
// all the same.
void gmoStartScenarioScreenModule::ReleasePicture()
{
    if (m_Picture.Get() == nullptr)
        return;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().Unregister(m_Picture.Get());
    m_Picture.Set(boost::shared_ptr<qgTextureDx>());
}

// Draws nothing without a selected mission, a picture or a ready device, so a picture may be set
// before a mission is chosen.
void gmoStartScenarioScreenModule::DrawPicture(qoWidget& widget)
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgTextureDx* picture = m_Picture.Get().get();
    if (m_Selected == nullptr || picture == nullptr || engine == nullptr || !engine->IsDeviceReady())
        return;
    const qoGraphicObject* look = widget.GetTextureState(0);
    // The back colour of the widget's state 0 tints the picture; without that state, opaque white
    // is used. The same colour goes to the four corners, so there is no gradient.
    const uint32_t colour = look != nullptr ? look->GetBackColor() : 0xFFFFFFFFu;
    const uint32_t colours[4] = {colour, colour, colour, colour};
    engine->GetQuadRenderer().DrawTexturedRectWH(
        qgScreenRect{widget.GetX(), widget.GetY(), widget.GetWidth(), widget.GetHeight()}, widget.GetZPriority(),
        *picture, false, colours);
}

tcWaterModule* gmoStartScenarioScreenModule::GetWaterModule()
{
    if (s_WaterModule != nullptr)
        return s_WaterModule;
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetWaterModule() : nullptr;
}

// A surface given through SetWaterSurface wins; otherwise terrain, water module and surface are
// followed in turn, and a missing link gives null.
tcWaterSurface* gmoStartScenarioScreenModule::GetWaterSurface()
{
    if (s_WaterSurface != nullptr)
        return s_WaterSurface;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcWaterModule* water = terrain != nullptr ? terrain->GetWaterModule() : nullptr;
    return water != nullptr ? water->GetSurface() : nullptr;
}

sgGraphEngine* gmoStartScenarioScreenModule::GetBoardScene()
{
    return s_BoardScene != nullptr ? s_BoardScene : secGraphicVH::GetGraphEngine();
}

// Switches a board node by name in two places: the set of names that are on, and the scene.
void gmoStartScenarioScreenModule::SwitchNode(const qkString& name, bool on)
{
    if (name.IsEmpty())
        return;
    // The set is updated before the scene is looked up, so IsNodeOn and GetNodesOn stay right when
    // there is no scene or no node of that name. Switching on a name twice keeps one entry, so one
    // call is enough to switch it off.
    if (on)
        m_NodesOn.insert(name.c_str());
    else
        m_NodesOn.erase(name.c_str());
    sgGraphEngine* scene = GetBoardScene();
    if (sgNode* node = scene != nullptr ? scene->FindNode(name) : nullptr)
        SwitchSubtree(*node, on, true);
}

// The progression is asked for entry m_Id + 1, submission 0: a mission with id 2 looks up 3, 0. If
// that entry is neither available nor marked, a glow "abc" becomes "abc_red". A mission without a
// glow gives an empty name, which SwitchNode ignores.
qkString gmoStartScenarioScreenModule::GetGlowName(const Mission& mission) const
{
    if (m_Progress.IsAvailable(mission.m_Id + 1, 0) || m_Progress.IsMarked(mission.m_Id + 1, 0))
        return mission.m_Glow;
    qkString red;
    if (!mission.m_Glow.IsEmpty())
        red.Sprintf("%s_red", mission.m_Glow.c_str());
    return red;
}

void gmoStartScenarioScreenModule::SwitchGlow(const Mission& mission, bool on)
{
    if (on)
    {
        SwitchNode(GetGlowName(mission), true);
        return;
    }
    // Both names go off, not just the one GetGlowName gives now: the progression may have changed
    // since the glow was lit, and the other colour would then stay on.
    SwitchNode(mission.m_Glow, false);
    if (!mission.m_Glow.IsEmpty())
    {
        qkString red;
        red.Sprintf("%s_red", mission.m_Glow.c_str());
        SwitchNode(red, false);
    }
}

void gmoStartScenarioScreenModule::HideAllNodes()
{
    for (const Mission& mission : m_Missions)
    {
        SwitchNode(mission.m_Map, false);
        SwitchNode(mission.m_Path1, false);
        SwitchNode(mission.m_Path2, false);
        SwitchGlow(mission, false);
    }
    for (const qkString& arrow : m_Arrows)
        SwitchNode(arrow, false);
}

// Selects the mission of a clicked area. The order is to clear the board, check the progression,
// set m_Selected and then refresh the texts, which are taken from m_Selected.
bool gmoStartScenarioScreenModule::ClickArea(int32_t n)
{
    // There are 8 areas whatever the file holds: with 5 missions, areas 6 to 8 change nothing, and
    // neither does number 0 from SsmAreaNumber.
    if (n < 1 || n > int32_t(m_Missions.size()))
        return true;
    HideAllNodes();
    // Mission 1 is open without asking the progression. A locked mission leaves the earlier
    // selection in place, and the next Process shows that selection's map node again.
    if (n != 1 && !m_Progress.IsUnlocked(n, 0))
        return true;
    const Mission& mission = m_Missions[size_t(n - 1)];
    SwitchNode(mission.m_Map, true);
    // A pointer into m_Missions, valid until ReadCampaign refills the vector.
    m_Selected = &mission;
    RefreshDetail();
    // This glow lasts until the next Process, which switches it off unless the mission is also the
    // hovered one.
    SwitchGlow(mission, true);
    return true;
}

// The mission stays hovered until the pointer moves over another mission's area, the screen is
// hidden or the campaign is read again; an invalid number does not clear it. The map node lit here
// goes off at the next Process unless the mission is selected.
void gmoStartScenarioScreenModule::HoverArea(int32_t n)
{
    if (n < 1 || n > int32_t(m_Missions.size()))
        return;
    m_Hovered = &m_Missions[size_t(n - 1)];
    SwitchNode(m_Hovered->m_Map, true);
}

qkString gmoStartScenarioScreenModule::Play()
{
    if (m_Selected == nullptr)
        return qkString();
    // The extension is added before the name is encoded, so a mission file "abc" is encoded as
    // "abc.vhs".
    const qkString file((std::string(m_Selected->m_FileName.c_str()) + ".vhs").c_str());
    const qkString encoded = qkEncodeSaveFileName(qkToWideString(file));
    qkREPORT(wdMSG_INFO, "[gmoStartScenarioScreenModule] the mission's situation would be %s", encoded.c_str());
    return encoded;
}

// Writes the texts of the selected mission, or blanks them when there is none.
void gmoStartScenarioScreenModule::RefreshDetail()
{
    qoWidget* name = SsmFind("PANEL_SELECTION_MISSION_MAP_NAME");
    // Emptied first, so a mission without a title does not keep the name of the one shown before.
    if (name != nullptr)
        name->SetText(qkUniString(u""));
    const qkString none;
    // An empty key makes SsmFillList just clear the list, so having no selection needs no separate
    // path.
    SsmFillList("PANEL_SELECTION_MISSION_LIST_STORY", m_Selected != nullptr ? m_Selected->m_History : none);
    SsmFillList("PANEL_SELECTION_MISSION_LIST_TARGET", m_Selected != nullptr ? m_Selected->m_Target : none);
    if (m_Selected != nullptr && name != nullptr && !m_Selected->m_Title.IsEmpty())
        name->SetText(SsmText(m_Selected->m_Title));
}

// Rebuilds the glows and map nodes on each visible step from m_Hovered and m_Selected, which is
// why the handlers can light nodes without tidying up after themselves.
void gmoStartScenarioScreenModule::Process()
{
    const qoWidget* panel = GetRoot();
    if (panel == nullptr || !panel->IsVisible())
        return;
    // The board's water: a module not yet set up is set up now, and its surface takes the module's placement.
    if (tcWaterModule* water = GetWaterModule(); water != nullptr && !water->IsSetUp())
        water->SetUp();
    for (const Mission& mission : m_Missions)
    {
        // Comparing addresses works because m_Hovered points into this same vector.
        if (&mission != m_Hovered)
            SwitchGlow(mission, false);
        SwitchNode(mission.m_Map, false);
    }
    // Switching on comes after the whole loop: if two missions name the same node, switching the
    // second one off would otherwise hide what the first had just shown.
    if (m_Hovered != nullptr)
        SwitchGlow(*m_Hovered, true);
    if (m_Selected != nullptr)
        SwitchNode(m_Selected->m_Map, true);
}
