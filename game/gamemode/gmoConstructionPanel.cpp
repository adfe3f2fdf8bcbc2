// gmoConstructionPanel: the in-game building menu's tree, read from tree_root.ini, its widgets (recorded into
// ConstructionPanel.ini), the prototypes' registration and the panel's life cycle.
#include "gmoConstructionPanel.h"

#include "cVirtualTable.h"
#include "gmoHintConstructionHandlers.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEnums.h"
#include "qoWidgetManager.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

// Builds the in-game building menu as a tree of gmoLeaf nodes, each tied to a button and a
// sub-panel widget, and keeps it in step with the loaded prototypes. Load reads the tree through
// LoadTree, AddRootNode and BuildSubtree, which find widgets by name or create them and record new
// definitions for SaveDefinitions to write. The first Show after a load runs PostIgnit, which
// binds building entries to prototypes, orders them and refreshes availability. Widget callbacks
// receive no panel: they reach it through the single static instance and find their node or
// prototype in the button's user pointer. Flags shared through statics are reset by each
// constructor.
gmoConstructionPanel* gmoConstructionPanel::s_Instance = nullptr;
bool gmoConstructionPanel::s_FreePrice = false;
bool gmoConstructionPanel::s_FreeTechno = false;
// While true, one UpdateAvailability is owed. OnPanelUpdate and OnDefaultBindingsRestored both
// clear it, so whichever runs first does the refresh and the other does nothing.
bool gmoConstructionPanel::s_RefreshPending = false;
// Raised when a widget definition is recorded and lowered by SaveDefinitions. Finding an existing
// widget does not raise it, so a load that creates nothing writes nothing.
bool gmoConstructionPanel::s_DefinitionsAdded = false;
bool gmoConstructionPanel::s_DestructionMode = false;
std::function<bool(const qkString& name)> gmoConstructionPanel::s_IsPrototypeForbidden;

namespace {

// [POSITIONS_SIZES]: the keys and their defaults, in the order of the layout values.
const struct
{
    const char* m_Key;
    // Whole numbers only: ReadLayout passes the default through int32_t, which would cut off a
    // fraction.
    float m_Default;
} s_LayoutKeys[14] = {
    {"PanelX", 10},       {"PanelY", 85},       {"SizeXDepth0", 47},  {"SizeYDepth0", 38},  {"SizeXDepth1", 32},
    {"SizeYDepth1", 32},  {"SizeXDepth2", 32},  {"SizeYDepth2", 32},  {"IntervXDepth0", 8}, {"IntervXDepth1", 6},
    {"IntervXDepth2", 6}, {"IntervYDepth0", 3}, {"IntervYDepth1", 1}, {"IntervYDepth2", 1},
};

// The position here is the index into m_ServiceNodes. BuildSubtree compares these with lowercased
// section names, so an entry containing a capital letter would never match.
const char* const s_ServiceNames[gmoConstructionPanel::ServiceCount] = {
    "environment", "procurement",   "health", "education", "safety", "fireprotection",
    "calmeffect",  "entertainment", "ports",  "plaza",     "parc"};

// The position here is the index into m_CultureLevelWidgets, filled by Init.
const char* const s_CultureWidgets[6] = {"CULTUREHOUSE_SUITS",   "CULTUREHOUSE_PREPPY", "CULTUREHOUSE_ALLAM",
                                         "CULTUREHOUSE_LOWLIFE", "CULTUREHOUSE_FRINGE", "CULTUREHOUSE_BOBOS"};
const char* const s_Backgrounds[4] = {"WID_CONSTR_FOND", "WID_CONSTRUCTION_BACK_TOP", "WID_CONSTRUCTION_BACK_MIDDLE",
                                      "WID_CONSTRUCTION_BACK_BOTTOM"};

std::string LowerText(const char* text)
{
    // A null text gives an empty string. The lambda takes unsigned char because std::tolower is
    // undefined for negative values, which a plain char above 127 can be.
    std::string s = text != nullptr ? text : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The text of a key in a section (the "#DEFAULT" section and the includes looked into); empty when absent.
std::string ReadKey(qkINI& ini, const std::string& section, const char* key)
{
    if (!ini.GetValue(section.c_str(), key, ""))
        return std::string();
    // The value is copied into a std::string at once, so the result does not depend on what the
    // next read does to the ini's current value.
    return ini.GetCurrentValue().c_str() != nullptr ? ini.GetCurrentValue().c_str() : "";
}

std::string Numbered(const char* key, uint32_t index)
{
    // Builds the keys of the numbered lists: "child" with index 3 gives "child3".
    return std::string(key) + std::to_string(index);
}

qoWidget* FindNamed(const char* name)
{
    // Null both when there is no widget manager and when the name is unknown, so callers test just
    // the widget.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

qkUniString PanelText(const std::string& key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkUniString();
}

std::string Spaced(const std::string& name)
{
    // Widget names and text table keys hold underscores where section names may hold spaces: "Town
    // Hall" becomes "Town_Hall".
    std::string s = name;
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// Records one key of a widget's definition in the template file; true when the file did not hold it already
// with that value. A definition recorded by an earlier run is not written again, so that a run that creates
// the same widgets leaves the file as it is.
bool RecordDefinition(qkIniEditable* templates, const char* section, const char* key, const qkString& value)
{
    // Without a template file the answer is true and s_DefinitionsAdded gets raised, but
    // SaveDefinitions returns early on a null m_TemplateIni, so nothing is written.
    return templates == nullptr || templates->SetString(section, key, value);
}

void HideWidget(qoWidget* widget)
{
    // Accepts null because overlays, backgrounds and panels are optional: an overlay that lacks
    // one leaves a null pointer behind.
    if (widget != nullptr)
        widget->SetVisibleAndEnable(false);
}

// The handlers of the tree's buttons: each reads its node from the button's user value.
bool OnTreeButtonDown(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    auto* node = widget != nullptr ? widget->GetUserPointer<gmoLeaf>() : nullptr;
    // A button whose user pointer is not set yet is ignored. The node pointer is the one
    // InstallTreeHandlers stored, so the node must live as long as the button can be pressed.
    if (panel != nullptr && node != nullptr)
        panel->PressNode(node, button);
    return true;
}

void OnDisabledTreeButtonDown(qoWidget* widget, const qoWidgetEventMessage&)
{
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    auto* node = widget != nullptr ? widget->GetUserPointer<gmoLeaf>() : nullptr;
    // The IsEnabled test keeps this handler and OnTreeButtonDown from both acting on one press.
    // Only a category with children passes: a disabled building button has a prototype or no
    // children, so it stays inert.
    if (panel != nullptr && node != nullptr && !widget->IsEnabled() && node->m_Prototype == nullptr &&
        !node->m_Children.empty())
        panel->PressNode(node, 0);
}

// A bonus button holds its prototype, never a node.
bool OnBonusButtonUp(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    auto* prototype = widget != nullptr ? widget->GetUserPointer<proPrototype>() : nullptr;
    if (panel == nullptr || prototype == nullptr)
        return false;
    gmoConstructionServices& s = panel->Services();
    // These three services are called without the test that optional ones get elsewhere, so they
    // must be bound before a bonus button can be used. The prototype is handed over last, once
    // posing has started.
    s.m_Unselect();
    s.m_StartPosing(0, false);
    s.m_SetPrototype(prototype);
    return true;
}

void OnPanelUpdate(qoWidget*, bool, bool)
{
    if (gmoConstructionPanel* panel = gmoConstructionPanel::Get())
        panel->OnPanelUpdate();
}

} // namespace

qkString gmoConstructionPanel::WidgetName(const char* prefix, const qkString& name)
{
    // Prefix and name are joined, uppercased and stripped of spaces: "CONSTRUCTION_PANEL_" with
    // "Town Hall" gives "CONSTRUCTION_PANEL_TOWN_HALL". Two names that differ only in case, or in
    // space against underscore, give the same widget.
    std::string s = std::string(prefix) + (name.c_str() != nullptr ? name.c_str() : "");
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return qkString(Spaced(s).c_str());
}

gmoConstructionPanel::gmoConstructionPanel()
{
    // Set before the services and hooks are bound, so code reached from there already finds this
    // panel through the static instance.
    s_Instance = this;
    s_FreePrice = s_FreeTechno = s_RefreshPending = s_DefinitionsAdded = s_DestructionMode = false;
    // The defaults make Size and Interval usable even if no tree file is ever read.
    for (uint32_t i = 0; i < 14; ++i)
        m_Layout[i] = s_LayoutKeys[i].m_Default;
    // Declared inside the function body, the name still refers to a function of the enclosing
    // global namespace. The signature has to match its definition exactly, or the link fails.
    void gmoBindConstructionServices(gmoConstructionServices & services);
    gmoBindConstructionServices(m_Services);
    void gmoFillConstructionPanelHooks();
    gmoFillConstructionPanelHooks();
    m_HintPanel = std::make_unique<gmoHintConstructionPanel>();
}

gmoConstructionPanel::~gmoConstructionPanel()
{
    // Runs first, while m_TemplateIni and its recorded definitions still exist.
    SaveDefinitions();
    for (gmoLeaf* root : m_Roots)
        qkDELETE(root);
    m_Roots.clear();
    // A panel constructed later has already taken over s_Instance. In that case the older one must
    // leave the pointer and the hooks alone, or it would disconnect its successor.
    if (s_Instance == this)
    {
        s_Instance = nullptr;
        void gmoEmptyConstructionPanelHooks();
        gmoEmptyConstructionPanelHooks();
    }
}

void gmoConstructionPanel::SaveDefinitions()
{
    // Written back only when a definition was added and the file lies on the disk, writable (inside an archive
    // it cannot be). The name is the data's own ("..\\data\\interface\\..."): the file helpers find it on the disk.
    if (!s_DefinitionsAdded || m_TemplateIni == nullptr)
        return;
    // Lowered before the attempt: if the file is not writable or the save fails, the message
    // appears once and no new attempt follows until another definition is added.
    s_DefinitionsAdded = false;
    const qkString& path = m_TemplateIni->GetFileName();
    const bool writable = qkPathExists(path, false) && !qkIsDirectoryPath(path) && qkIsPathWritable(path);
    if (!writable)
        qkREPORT(wdMSG_INFO, "[gmoConstructionPanel] %s is not a writable file: its new definitions are not saved",
                 path.c_str() != nullptr && path.c_str()[0] != '\0' ? path.c_str() : "ConstructionPanel.ini");
    else if (!m_TemplateIni->Save(true))
        qkREPORT(wdMSG_WARNING, "[gmoConstructionPanel] %s could not be saved", path.c_str());
}

bool gmoConstructionPanel::Init()
{
    // Widgets are looked up by name, and a missing one stays null. Later uses of these pointers
    // therefore test them first.
    m_SnifferHintBox = FindNamed("BOX_SNIFFEUR_HINTDETAIL");
    HideWidget(m_SnifferHintBox);
    m_CultureHouseMain = FindNamed("CULTUREHOUSE_MAIN");
    for (uint32_t i = 0; i < 6; ++i)
    {
        m_CultureLevelWidgets[i] = FindNamed(s_CultureWidgets[i]);
        if (m_CultureLevelWidgets[i] != nullptr)
            m_CultureLevelWidgets[i]->SetTextureFrame(0, 0);
    }
    for (uint32_t i = 0; i < 4; ++i)
        m_Background[i] = FindNamed(s_Backgrounds[i]);
    m_HintPanel->Init();
    HideWidget(m_CultureHouseMain);
    InstallSnifferHandlers();
    // The destruction services are optional; an unbound one is skipped here and in PostIgnit.
    if (m_Services.m_DeclareDestructionActions)
        m_Services.m_DeclareDestructionActions();
    // The base class runs last, after the panel's own widgets are found, and its result is the
    // result of Init.
    return gmoInterfacePanel::Init();
}

bool gmoConstructionPanel::Load()
{
    // A second load (a newly loaded overlay) builds the tree again on the new widgets.
    for (gmoLeaf* root : m_Roots)
        qkDELETE(root);
    m_Roots.clear();
    // These pointers lead into the tree just deleted, so they are cleared with it. LoadTree sets
    // them again only if the new file holds the matching sections.
    m_DestructionNode = m_FrontierNode = nullptr;
    m_ServiceNodes.fill(nullptr);
    m_BonusButtons.clear();
    // Makes the next Show run PostIgnit again, which the new tree needs: its building entries
    // start without prototypes.
    m_PostIgnited = false;
    // The widgets of the first load outlive it: the second finds them and records nothing, so what the first
    // recorded is written before its file is read again.
    SaveDefinitions();
    m_TemplateIni.reset();
    cVirtualTable* table = cVirtualTable::Get();
    // A missing or unreadable template file is not an error. m_TemplateIni then stays null, the
    // widgets are still created, and their definitions are not kept.
    if (const qkString* path = table != nullptr ? table->Find("ConstructionPanel.ini") : nullptr)
    {
        auto templates = std::make_unique<qkIniEditable>();
        if (templates->Load(*path, true, false))
            m_TemplateIni = std::move(templates);
    }
    const qkString* treePath = table != nullptr ? table->Find("tree_root.ini") : nullptr;
    if (treePath != nullptr)
    {
        qkINI tree;
        if (tree.Load(*treePath, true, true))
            LoadTree(tree, m_TemplateIni.get());
        else
            qkREPORT(wdMSG_WARNING, "[gmoConstructionPanel] %s can not be read: the panel stays empty",
                     treePath->c_str());
    }
    // The root id is set before InitRoot, which follows directly. It is skipped when no column was
    // created.
    if (m_Column != nullptr)
        SetRootId(m_Column->GetId());
    return gmoInterfacePanel::InitRoot();
}

void gmoConstructionPanel::ReadLayout(qkINI& ini)
{
    // The index ties each ini key to its slot: 0 and 1 hold the panel position, 2 to 7 the sizes
    // by depth, 8 to 10 the horizontal gaps and 11 to 13 the vertical gaps. Size and Interval
    // compute indices from this order, so reordering s_LayoutKeys breaks them.
    for (uint32_t i = 0; i < 14; ++i)
        m_Layout[i] = float(ini.GetInt("POSITIONS_SIZES", s_LayoutKeys[i].m_Key, int32_t(s_LayoutKeys[i].m_Default)));
}

float gmoConstructionPanel::Size(uint32_t depth, bool y) const
{
    // Sizes lie in x, y pairs from slot 2, and depths beyond 2 use those of depth 2. Size(1, true)
    // reads slot 2 + 2 + 1 = 5, SizeYDepth1.
    return m_Layout[2 + 2 * std::min(depth, 2u) + (y ? 1 : 0)];
}

float gmoConstructionPanel::Interval(uint32_t depth, bool y) const
{
    // Horizontal gaps start at slot 8 and vertical ones at 11, one per depth up to 2. Interval(3,
    // true) reads slot 11 + 2 = 13, IntervYDepth2.
    return m_Layout[(y ? 11 : 8) + std::min(depth, 2u)];
}

void gmoConstructionPanel::LoadTree(qkINI& tree, qkIniEditable* templates)
{
    // Set before any widget is created, because the Create methods record through this pointer. It
    // does not own the file: m_TemplateIni does.
    m_Templates = templates;
    m_Skipped.clear();
    ReadLayout(tree);
    m_Column = CreatePanelWidget(qkString("CONSTRUCTION"), m_Layout[0], m_Layout[1], 0.0f, 0.0f, true);
    // The declared count is provisional. AddRootNode needs it to size the column before all roots
    // are known; the number really built replaces it at the end. The clamp turns a negative count
    // into 0 and limits a large one to MaxChildren.
    m_RootCount = uint32_t(std::clamp(tree.GetInt("ROOT_SYSTEM", "count", 0), 0, int32_t(MaxChildren)));
    std::set<std::string> visited;
    for (uint32_t i = 0; i < MaxChildren; ++i)
    {
        // The first absent key ends the list: with root0, root1 and root3 present, root3 is never
        // read.
        const std::string name = ReadKey(tree, "ROOT", Numbered("root", i).c_str());
        if (name.empty())
            break;
        AddRootNode(tree, qkString(name.c_str()), visited);
    }
    m_RootCount = uint32_t(m_Roots.size());
}

void gmoConstructionPanel::AddRootNode(qkINI& ini, const qkString& name, std::set<std::string>& visited)
{
    const std::string section = name.c_str();
    auto* node = qkNEW(qkMEM_CAT_DEFAULT, gmoLeaf);
    node->m_Name = name;
    // Taken from the roots already stored, so the node must be pushed only after its index is set.
    // Position on screen follows from this index.
    node->m_Index = uint32_t(m_Roots.size());
    if (m_Column != nullptr)
    {
        // With the default layout the column is 47 + 30 = 77 wide, and five declared roots make it
        // (3 + 38) * 5 = 205 high. The size is set before KeepAboveNavigation, which works out the
        // column's bottom edge from its height.
        m_Column->SetSizeAndUpdate(m_Layout[2] + 30.0f, (m_Layout[11] + m_Layout[3]) * float(m_RootCount));
        KeepAboveNavigation(m_Column);
    }
    const std::string icon0 = ReadKey(ini, section, "icon0"), behavior = ReadKey(ini, section, "behavior");
    const std::string zoom = ReadKey(ini, section, "zoom"), behaviorZoom = ReadKey(ini, section, "behavior_zoom");
    // One button height plus one gap per earlier root: with the defaults the third root, index 2,
    // lies at 2 * 41 = 82 inside the column.
    const float y = (m_Layout[11] + m_Layout[3]) * float(node->m_Index);
    // The "_WIDGET" ending gives a root's widgets names of their own, so a child category with the
    // same section name does not find and reuse them.
    qoWidget* button = CreateButtonWidget(qkString(icon0.c_str()), m_Layout[2], m_Layout[3], m_Column, 0.0f, y,
                                          qkString((section + "_WIDGET").c_str()));
    if (button != nullptr)
    {
        gmoInterfacePanel::SetButtonState(button, 1);
        button->SetInfoString(PanelText(Spaced(section)));
        InstallTreeHandlers(button, node);
        if (!icon0.empty())
            button->SetTextureFrame(0, 0);
        if (!behavior.empty())
            button->SetTexture(qkString(behavior.c_str()), 1);
        // The mouse enter and leave scripts are attached only when a zoom texture exists. Texture
        // slots 0 to 3 hold icon0, behavior, zoom and behavior_zoom in that order.
        if (!zoom.empty())
        {
            button->SetEventScripts(qoEVENT_MOUSEENTER, qkString("MouseEnter"));
            button->SetEventScripts(qoEVENT_MOUSELEAVE, qkString("MouseLeave"));
            button->SetTexture(qkString(behaviorZoom.c_str()), 3);
            button->SetTexture(qkString(zoom.c_str()), 2);
        }
    }
    // The button's offset inside the column, as the difference of two GetX values. A sub-panel is
    // not a child of the column, so its position needs PanelX and PanelY added: with the defaults
    // and an offset of 0, x is 8 + 47 + 0 + 10 = 65.
    const float bx = button != nullptr ? button->GetX() - (m_Column != nullptr ? m_Column->GetX() : 0.0f) : 0.0f;
    node->m_SubPanel =
        CreatePanelWidget(qkString((section + "_WIDGET").c_str()), m_Layout[8] + m_Layout[2] + bx + m_Layout[0],
                          y + m_Layout[1], 0.0f, 0.0f, false);
    AttachButton(node, button);
    if (button != nullptr)
    {
        node->m_Hint = button->GetHint();
        button->SetVisibleAndEnable(true);
    }
    HideWidget(node->m_SubPanel);
    m_Roots.push_back(node);
    // Matched without regard to case. These two roots are remembered because other methods need
    // them directly, as OnPanelUpdate does with the destruction button.
    const std::string lower = LowerText(section.c_str());
    if (lower == "destruction")
        m_DestructionNode = node;
    else if (lower == "frontier")
        m_FrontierNode = node;
    // The set holds the sections on the path from the root to the node being built, not all
    // sections seen. Erasing the name afterwards lets the same section appear again under another
    // root.
    visited.insert(lower);
    BuildSubtree(node, ini, visited);
    visited.erase(lower);
}

void gmoConstructionPanel::BuildSubtree(gmoLeaf* node, qkINI& ini, std::set<std::string>& visited)
{
    const std::string section = node->m_Name.c_str();
    const uint32_t depth = node->m_Depth + 1;
    const float sx = Size(depth, false), sy = Size(depth, true), ix = Interval(depth, false),
                iy = Interval(depth, true);
    // Stretches the node's own panel to hold the given number of rows, then moves it up if it now
    // reaches the navigation bar. Runs once per child, since a taller panel may need moving again.
    auto grow = [&](uint32_t count) {
        if (node->m_SubPanel == nullptr)
            return;
        node->m_SubPanel->SetSizeAndUpdate(sx, (iy + sy) * float(count));
        KeepAboveNavigation(node->m_SubPanel);
    };
    // Creates a child with its button and hidden sub-panel, but does not add it to m_Children: the
    // caller does. The index comes from the number of children already added, so each child must
    // be pushed before the next one is made.
    auto makeChild = [&](const std::string& name, const std::string& texture, bool entry) -> gmoLeaf* {
        auto* child = qkNEW(qkMEM_CAT_DEFAULT, gmoLeaf);
        child->m_Index = uint32_t(node->m_Children.size());
        child->m_Parent = node;
        child->m_Name = qkString(name.c_str());
        child->m_Depth = depth;
        const uint32_t k = child->m_Index;
        grow(k + 1);
        qoWidget* button = CreateButtonWidget(qkString(texture.c_str()), sx, sy, node->m_SubPanel, 0.0f,
                                              (iy + sy) * float(k), child->m_Name);
        if (button != nullptr)
        {
            gmoInterfacePanel::SetButtonState(button, 1);
            button->SetVisibleAndEnable(false);
            InstallTreeHandlers(button, child);
            button->SetInfoString(PanelText(Spaced(name)));
            const std::string behavior = entry ? std::string() : ReadKey(ini, name, "behavior");
            if (!behavior.empty())
                button->SetTexture(qkString(behavior.c_str()), 1);
        }
        // The child's panel opens to the right of its button, level with it: with the defaults at
        // depth 1, 6 + 32 = 38 beyond the button's left edge.
        const float x = button != nullptr ? button->GetX() + ix + sx : 0.0f;
        const float y = button != nullptr ? button->GetY() : 0.0f;
        child->m_SubPanel = CreatePanelWidget(child->m_Name, x, y, sx, 0.0f, false);
        if (child->m_SubPanel != nullptr)
        {
            // CreatePanelWidget replaces a height of 0 by the default one, so the empty panel is
            // brought back to 0 here. It then grows row by row as its own children are built.
            child->m_SubPanel->SetSizeAndUpdate(sx, 0.0f);
            KeepAboveNavigation(child->m_SubPanel);
            HideWidget(child->m_SubPanel);
        }
        AttachButton(child, button);
        if (button != nullptr)
            child->m_Hint = button->GetHint();
        return child;
    };
    // Child categories, recursively, to the depth limit; a section met again on its own path is a cycle.
    for (uint32_t k = 0; node->m_Children.size() < MaxChildren; ++k)
    {
        const std::string name = ReadKey(ini, section, Numbered("child", k).c_str());
        if (name.empty())
            break;
        const std::string lower = LowerText(name.c_str());
        // With A holding B and B holding A, the inner A is found in the set and left out. Without
        // this test the recursion would run on until the depth limit, filling the menu with
        // copies.
        if (depth > MaxDepth || visited.count(lower) != 0)
        {
            m_Skipped.push_back(name);
            qkREPORT(wdMSG_WARNING, "[gmoConstructionPanel] tree_root.ini: [%s] %s under [%s]: left out", name.c_str(),
                     depth > MaxDepth ? "lies too deep" : "is its own ancestor", section.c_str());
            continue;
        }
        gmoLeaf* child = makeChild(name, ReadKey(ini, name, "icon0"), false);
        // The name stays in the set only while its own subtree is built, so siblings and later
        // branches may use the same section.
        visited.insert(lower);
        BuildSubtree(child, ini, visited);
        visited.erase(lower);
        node->m_Children.push_back(child);
        // If a service name occurs more than once in the tree, the node finished last is the one
        // kept.
        for (uint32_t s = 0; s < ServiceCount; ++s)
            if (lower == s_ServiceNames[s])
                m_ServiceNodes[s] = child;
    }
    // Building entries, bound to their prototypes later.
    for (uint32_t k = 0; node->m_Children.size() < MaxChildren; ++k)
    {
        const std::string name = ReadKey(ini, section, Numbered("prototype", k).c_str());
        if (name.empty())
            break;
        if (depth > MaxDepth)
        {
            m_Skipped.push_back(name);
            continue;
        }
        gmoLeaf* child = makeChild(name, ReadKey(ini, name, "prototype"), true);
        // Keeps the entry's number from the file as the sort key for ApplyOrderPanel. Entries
        // follow the categories in m_Children, so this number can differ from m_Index.
        child->m_OrderPanel = int32_t(k);
        child->m_AsPrototype = true;
        node->m_Children.push_back(child);
    }
    // A root with one child shows that child's content in its place: where the root's own panel opens, beside
    // the root's button (on the button itself the content would cover the column's other roots).
    if (node->m_Depth == 0 && node->m_Button != nullptr && node->m_Children.size() == 1 &&
        node->m_Children[0]->m_Button != nullptr)
    {
        // The single child's button and the root's own panel shrink to nothing, and the child's
        // panel moves to where the root's panel was, level with the root's button. The nodes
        // themselves stay in the tree, so depths and parents do not change.
        gmoLeaf* only = node->m_Children[0];
        only->m_Button->SetSizeAndUpdate(0.0f, 0.0f);
        const float x = node->m_SubPanel != nullptr ? node->m_SubPanel->GetX() : node->m_Button->GetX();
        if (node->m_SubPanel != nullptr)
            node->m_SubPanel->SetSizeAndUpdate(0.0f, 0.0f);
        if (only->m_SubPanel != nullptr)
            only->m_SubPanel->SetPositionAndUpdate(x, node->m_Button->GetY());
    }
}

qoWidget* gmoConstructionPanel::CreatePanelWidget(const qkString& name, float x, float y, float width, float height,
                                                  bool visible)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return nullptr;
    const qkString widgetName = WidgetName("CONSTRUCTION_PANEL_", name);
    // A widget already there, from the interface data or an earlier load, is only moved. Its size,
    // visibility and parent stay as they are, and nothing is recorded.
    if (qoWidget* existing = widgets->FindWidget(widgetName))
    {
        existing->SetRelativePosition(x, y);
        return existing;
    }
    // A width or height of 0 asks for the size of a depth 0 button, so a caller who wants an empty
    // panel must resize it afterwards.
    if (width == 0.0f)
        width = m_Layout[2];
    if (height == 0.0f)
        height = m_Layout[3];
    // Over the in-game screen when the overlay has one: it lies over the view and takes the view's clicks.
    qoWidget* parent = widgets->FindWidget(qkString("INGAMESCREEN"));
    if (parent == nullptr)
        parent = widgets->FindWidget(qkString("VIEWPORT"));
    qoWidget* widget = widgets->CreateWidget(E_QO_WIDGET_WIDGET, parent != nullptr ? parent : widgets->GetRoot());
    if (widget == nullptr)
        return nullptr;
    {
        const char* s = widgetName.c_str();
        // These pairs describe the widget as a section of the template file. Positions and sizes
        // are recorded as integers, with any fraction cut off, while the widget itself gets the
        // full float values.
        const std::pair<const char*, qkString> keys[] = {
            {"ZPRIORITY", qkString("0.0099")},
            {"PRIORITY", qkString("50")},
            {"ENABLE", qkString(visible ? "1" : "0")},
            {"VISIBLE", qkString(visible ? "1" : "0")},
            {"BACK_COLOR", qkString("0 0 0 0")},
            {"HEIGHT", qkString(std::to_string(int32_t(height)).c_str())},
            {"WIDTH", qkString(std::to_string(int32_t(width)).c_str())},
            {"Y", qkString(std::to_string(int32_t(y)).c_str())},
            {"X", qkString(std::to_string(int32_t(x)).c_str())},
            {"PARENT", parent != nullptr ? parent->GetName() : qkString("VIEWPORT")},
            {"TYPE", qkString("WIDGET")}};
        for (const auto& [key, value] : keys)
            if (RecordDefinition(m_Templates, s, key, value))
                s_DefinitionsAdded = true;
    }
    widget->SetName(widgetName);
    widget->SetRelativePosition(x, y);
    widget->SetSizeAndUpdate(width, height);
    widget->SetZPriority(0.0099f);
    widget->SetVisibleAndEnable(visible);
    widget->SetColor(0, 0, 0, 0);
    return widget;
}

qoWidget* gmoConstructionPanel::CreateButtonWidget(const qkString& texture, float width, float height, qoWidget* parent,
                                                   float x, float y, const qkString& name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return nullptr;
    const bool named = name.c_str() != nullptr && name.c_str()[0] != '\0';
    // The widget is named after the given name or, when that is empty, after the texture argument.
    // RegisterPrototype relies on the second case.
    const qkString widgetName = WidgetName("CONSTRUCTION_BUTTON_", named ? name : texture);
    // An existing button keeps its texture, size and overlays and is only moved. AttachButton
    // finds its overlays again by name.
    if (qoWidget* existing = widgets->FindWidget(widgetName))
    {
        existing->SetRelativePosition(x, y);
        return existing;
    }
    qoWidget* widget = widgets->CreateWidget(E_QO_WIDGET_BUTTON, parent != nullptr ? parent : widgets->GetRoot());
    // If the manager gives back something other than a button, that widget is returned as it is,
    // without name, size or overlays; null is returned as null.
    auto* button = dynamic_cast<qoWidgetButton*>(widget);
    if (button == nullptr)
        return widget;
    {
        const char* s = widgetName.c_str();
        const std::pair<const char*, qkString> keys[] = {
            {"TEXTURE",
             qkString(("\"" + std::string(texture.c_str() != nullptr ? texture.c_str() : "") + "\"").c_str())},
            {"HEIGHT", qkString(std::to_string(int32_t(height)).c_str())},
            {"WIDTH", qkString(std::to_string(int32_t(width)).c_str())},
            {"Y", qkString(std::to_string(int32_t(y)).c_str())},
            {"X", qkString(std::to_string(int32_t(x)).c_str())},
            {"PARENT", parent != nullptr ? parent->GetName() : qkString("VIEWPORT")},
            {"BTN_SUB_TYPE", qkString("SWITCH")},
            {"TYPE", qkString("BUTTON")}};
        for (const auto& [key, value] : keys)
            if (RecordDefinition(m_Templates, s, key, value))
                s_DefinitionsAdded = true;
    }
    button->SetSubType(E_QO_BUTTON_TYPE_SWITCH);
    button->SetName(widgetName);
    if (texture.c_str() != nullptr && texture.c_str()[0] != '\0')
        button->SetTexture(texture, 0);
    button->SetSizeAndUpdate(width, height);
    button->SetRelativePosition(x, y);
    // The padlock and the money overlays, in the button's bottom-right corner, hidden.
    const bool large = width == m_Layout[2] || width == m_Layout[6];
    const char* templates[2] = {large ? "WID_BLOC_VERROU" : "WID_BLOC_VERROU_SMALL",
                                large ? "WID_BLOC_MONEY" : "WID_BLOC_MONEY_SMALL"};
    const char* suffixes[2] = {"_BLOCK_TECHNO", "_BLOCK_MONEY"};
    for (uint32_t i = 0; i < 2; ++i)
    {
        qoWidget* overlay = widgets->CreateWidget(E_QO_WIDGET_WIDGET, button);
        if (overlay == nullptr)
            continue;
        // AttachButton looks the overlays up under exactly this name, the button's name plus the
        // suffix, so the suffixes in both methods must agree.
        overlay->SetName(qkString((std::string(widgetName.c_str()) + suffixes[i]).c_str()));
        const qoWidget* model = widgets->FindWidget(qkString(templates[i]));
        // Without a model widget the overlay takes half the button's size. On a 47 by 38 button
        // that is 23.5 by 19, placed at 23.5, 19, so that it ends in the bottom-right corner.
        const float w = model != nullptr ? model->GetWidth() : width / 2.0f;
        const float h = model != nullptr ? model->GetHeight() : height / 2.0f;
        overlay->SetSizeAndUpdate(w, h);
        overlay->SetRelativePosition(width - w, height - h);
        overlay->SetVisibleAndEnable(false);
    }
    return button;
}

void gmoConstructionPanel::AttachButton(gmoLeaf* node, qoWidget* button)
{
    // Stored even when null: code that walks the tree tests m_Button, and a node without a button
    // still holds its children.
    node->m_Button = button;
    if (button == nullptr)
        return;
    const std::string name = button->GetName().c_str();
    node->m_BlockTechno = button->FindChild(qkString((name + "_BLOCK_TECHNO").c_str()));
    node->m_BlockMoney = button->FindChild(qkString((name + "_BLOCK_MONEY").c_str()));
    HideWidget(node->m_BlockTechno);
    HideWidget(node->m_BlockMoney);
}

void gmoConstructionPanel::KeepAboveNavigation(qoWidget* widget)
{
    const qoWidget* navigation = FindNamed("WID_NAVIGATION");
    if (widget == nullptr || navigation == nullptr)
        return;
    const bool column = LowerText(widget->GetName().c_str()) == "construction_panel_construction";
    // The column may overlap the bar by 1, other panels stay 2 above it. With the bar at 600, a
    // sub-panel at 500 with height 150 ends at 650, beyond 598, and is moved up to 448.
    const float limit = navigation->GetY() + (column ? 1.0f : -2.0f);
    // Only a bar that lies below the panel's top is in its way: one along the top of the screen would push the
    // panel off the screen.
    if (navigation->GetY() > widget->GetY() && widget->GetY() + widget->GetHeight() > limit)
        widget->SetPositionAndUpdate(widget->GetX(), limit - widget->GetHeight());
}

void gmoConstructionPanel::InstallTreeHandlers(qoWidget* button, gmoLeaf* node)
{
    // Both press handlers read this pointer, so it is set before they are installed. On a reused
    // widget it replaces the pointer to the node of the earlier tree.
    button->SetUserPointer(node);
    if (qoWidgetCallbacks* callbacks = button->CreateCallbackTable())
        callbacks->m_OnButtonDown = &OnTreeButtonDown;
    button->SetEventFunction(qoEVENT_LBUTTONDOWN, &OnDisabledTreeButtonDown);
    gmoInstallHintHandlers(button);
}

void gmoConstructionPanel::ResizeColumn()
{
    if (m_Column == nullptr)
        return;
    // Starts at -1 so that a column without roots counts as closed. The column widens by one depth
    // 1 button once depth 2 is visible: with the defaults from 77 to 109.
    int32_t deepest = -1;
    for (const gmoLeaf* root : m_Roots)
        deepest = std::max(deepest, root->MaxVisibleDepth());
    m_Column->SetSizeAndUpdate(m_Layout[2] + 30.0f + (deepest >= 2 ? m_Layout[4] : 0.0f), m_Column->GetHeight());
}

gmoLeaf* gmoConstructionPanel::RegisterPrototype(const qkString& category, proPrototype* prototype)
{
    const std::string wanted = LowerText(category.c_str());
    // Only the direct children of the roots are searched, without regard to case. A full category
    // is passed over and the search goes on, so a later one with the same name may take the
    // prototype. Returns the category that received it, or null.
    for (gmoLeaf* root : m_Roots)
        for (gmoLeaf* node : root->m_Children)
        {
            if (LowerText(node->m_Name.c_str()) != wanted || node->m_Children.size() >= MaxChildren)
                continue;
            auto* leaf = qkNEW(qkMEM_CAT_DEFAULT, gmoLeaf);
            leaf->m_Index = uint32_t(node->m_Children.size());
            leaf->m_Parent = node;
            leaf->m_Name = prototype != nullptr ? prototype->GetName() : qkString();
            leaf->m_Prototype = prototype;
            // With a prototype set, this type makes ApplyOrderPanel treat the leaf as a building.
            // ResolvePrototypeEntries sets the same pair on entries read from the file.
            leaf->m_Type = 1;
            leaf->m_Depth = node->m_Depth + 1;
            const float sx = Size(leaf->m_Depth, false), sy = Size(leaf->m_Depth, true);
            const float iy = Interval(leaf->m_Depth, true);
            if (node->m_SubPanel != nullptr)
            {
                // The panel grows before the button is placed. For the fourth leaf of a category,
                // index 3 at depth 2, the defaults give a height of (1 + 32) * 4 = 132 and a
                // button at 99.
                node->m_SubPanel->SetSizeAndUpdate(sx, (iy + sy) * float(leaf->m_Index + 1));
                KeepAboveNavigation(node->m_SubPanel);
            }
            // The empty last argument makes CreateButtonWidget name the widget after its first
            // argument, here the prototype's name.
            qoWidget* button = CreateButtonWidget(leaf->m_Name, sx, sy, node->m_SubPanel, 0.0f,
                                                  (iy + sy) * float(leaf->m_Index), qkString());
            if (button != nullptr)
            {
                button->SetVisibleAndEnable(false);
                InstallTreeHandlers(button, leaf);
            }
            AttachButton(leaf, button);
            leaf->RefreshHint();
            node->m_Children.push_back(leaf);
            return node;
        }
    return nullptr;
}

qoWidget* gmoConstructionPanel::AddBonusButton(proPrototype& prototype)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return nullptr;
    // Over the in-game screen when the overlay has one: it lies over the view and takes the view's clicks.
    qoWidget* parent = widgets->FindWidget(qkString("INGAMESCREEN"));
    if (parent == nullptr)
        parent = widgets->FindWidget(qkString("VIEWPORT"));
    auto* button = dynamic_cast<qoWidgetButton*>(
        widgets->CreateWidget(E_QO_WIDGET_BUTTON, parent != nullptr ? parent : widgets->GetRoot()));
    if (button == nullptr)
        return nullptr;
    button->SetSubType(E_QO_BUTTON_TYPE_NORMAL);
    button->SetStartState(1);
    button->SetButtonState(1);
    button->SetName(qkString(("BUTTON_BONUSBUILD_" + std::string(prototype.GetName().c_str())).c_str()));
    qkUniString text;
    prototype.GetVariantName(text, 0);
    button->SetText(text);
    button->SetZPriority(0.0099f);
    button->SetSizeAndUpdate(m_Layout[4], m_Layout[5]);
    // Bonus buttons stand in a row, one button width apart. The list does not hold the new button
    // yet, hence the + 1: with the defaults the first lies at x 32 and the second at 64.
    button->SetRelativePosition(float(m_BonusButtons.size() + 1) * m_Layout[4], m_Layout[5]);
    if (qoWidgetCallbacks* callbacks = button->CreateCallbackTable())
        callbacks->m_OnButtonUp = &OnBonusButtonUp;
    // The button keeps the prototype's address, so the prototype must outlive the button.
    // OnBonusButtonUp casts it back to the same type.
    button->SetUserPointer(&prototype);
    button->SetVisibleAndEnable(false);
    m_BonusButtons.push_back(button);
    return button;
}

void gmoConstructionPanel::ResolvePrototypeEntries()
{
    // A std::function, because a lambda cannot call itself by name. Children are visited before
    // the node itself, so an early return for a category does not cut off its subtree.
    std::function<void(gmoLeaf*)> visit = [&](gmoLeaf* node) {
        for (gmoLeaf* child : node->m_Children)
            visit(child);
        if (!node->m_AsPrototype || !m_Services.m_FindPrototype)
            return;
        proPrototype* prototype = m_Services.m_FindPrototype(node->m_Name);
        // An entry without a matching prototype keeps its type and textures. A later call may
        // still bind it, and binding an entry again does no harm.
        if (prototype == nullptr)
            return;
        node->m_Prototype = prototype;
        node->m_Type = 1;
        if (node->m_Button != nullptr)
        {
            node->m_Button->SetTexture(prototype->m_Icon, 0);
            node->m_Button->SetTexture(
                qkString("DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\BOUTS_CONSTRUC\\BOUT_CONSTRUCT1_COMP.PNG"), 1);
        }
    };
    for (gmoLeaf* root : m_Roots)
        visit(root);
}

void gmoConstructionPanel::ApplyOrderPanel()
{
    std::function<void(gmoLeaf*)> visit = [&](gmoLeaf* category) {
        std::vector<gmoLeaf*> leaves;
        std::vector<float> ys;
        for (gmoLeaf* child : category->m_Children)
            if (child->m_Type == 1 && child->m_Prototype != nullptr && child->m_Button != nullptr)
            {
                leaves.push_back(child);
                // Turns the button's position into one relative to its panel, the form
                // SetRelativePosition takes back below.
                ys.push_back(child->m_Button->GetY() -
                             (category->m_SubPanel != nullptr ? category->m_SubPanel->GetY() : 0.0f));
            }
            else
                visit(child);
        // A single building has nothing to swap with. Sub-categories were already visited in the
        // loop above, so returning here skips none of them.
        if (leaves.size() < 2)
            return;
        // The rows in use are sorted and dealt out again, so rows held by categories stay
        // untouched. With order numbers 2, -1 and 0 on rows 0, 33 and 66, the leaf numbered 0 gets
        // row 0, number 2 gets 33 and the registered one gets 66. m_Children keeps its order.
        std::sort(ys.begin(), ys.end());
        // Registered leaves (OrderPanel -1) go after the numbered ones, in their child order.
        std::stable_sort(leaves.begin(), leaves.end(), [](const gmoLeaf* a, const gmoLeaf* b) {
            const uint32_t ka = a->m_OrderPanel < 0 ? UINT32_MAX : uint32_t(a->m_OrderPanel);
            const uint32_t kb = b->m_OrderPanel < 0 ? UINT32_MAX : uint32_t(b->m_OrderPanel);
            return ka < kb;
        });
        for (size_t k = 0; k < leaves.size(); ++k)
            leaves[k]->m_Button->SetRelativePosition(0.0f, ys[k]);
    };
    for (gmoLeaf* root : m_Roots)
        visit(root);
}

void gmoConstructionPanel::Show()
{
    // While a prototype is forced the menu does not open at all.
    if (m_ForcedPrototype != nullptr)
        return;
    gmoInterfacePanel::Show();
    // Closes whatever was open, but also hides the column and the backgrounds, so it has to run
    // before they are shown below.
    HideSubPanels();
    m_Shown = true;
    if (m_Column != nullptr)
        m_Column->SetVisibleAndEnable(true);
    for (gmoLeaf* root : m_Roots)
        if (root->m_Button != nullptr)
            root->m_Button->SetVisibleAndEnable(true);
    for (qoWidget* background : m_Background)
        if (background != nullptr)
        {
            // Set apart from each other, since the backgrounds are to be seen but not enabled;
            // SetVisibleAndEnable would change both together.
            background->SetVisible(true);
            background->SetEnable(false);
        }
    if (!m_PostIgnited)
    {
        // Set before the call, so PostIgnit runs once per load even if it returns early because
        // the tree is empty.
        m_PostIgnited = true;
        PostIgnit();
    }
}

void gmoConstructionPanel::HideSubPanels()
{
    // Destruction mode ends before the panels close, so it does not outlast the menu it was
    // started from.
    EndDestructionMode();
    gmoInterfacePanel::HideSubPanels();
    for (gmoLeaf* root : m_Roots)
        root->HideSubtree();
    HideWidget(m_Column);
    for (qoWidget* background : m_Background)
        HideWidget(background);
    HideAnimation();
}

void gmoConstructionPanel::PostIgnit()
{
    if (m_Roots.empty())
        return;
    if (m_Services.m_FindPrototype && m_Services.m_FindPrototype(qkString("house")) != nullptr)
        m_Roots.front()->RefreshHint();
    qkINI global;
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find("DefaultGlobal.INI") : nullptr;
    if (path != nullptr && global.Load(*path, false, false))
    {
        s_FreePrice = global.GetBool("CHEATS", "FreePrice", false);
        s_FreeTechno = global.GetBool("CHEATS", "FreeTechno", false);
        static const char* const s_Keys[5] = {"LowLow", "Low", "Middle", "High", "HighHigh"};
        // The present value serves as the default, so a key absent from the file leaves its
        // threshold unchanged.
        for (uint32_t i = 0; i < 5; ++i)
            m_SnifferThresholds[i] = global.GetFloat("SnifferThreshold", s_Keys[i], m_SnifferThresholds[i]);
    }
    if (s_FreePrice)
        qkREPORT(wdMSG_INFO, "CheatFreePrice : %d", 1);
    if (s_FreeTechno)
        qkREPORT(wdMSG_INFO, "CheatFreeTechno : %d", 1);
    if (m_Column != nullptr)
        if (qoWidgetCallbacks* callbacks = m_Column->CreateCallbackTable())
            callbacks->m_OnUpdate = &::OnPanelUpdate;
    // The panel is built after the prototypes loaded, so the prototype controller's rebuild found no panel:
    // the entries of tree_root.ini are bound here, else their buttons stay categories and take no press.
    ResolvePrototypeEntries();
    // Must follow ResolvePrototypeEntries: entries without a prototype are not sorted, so in the
    // reverse order the file's numbering would have no effect.
    ApplyOrderPanel();
    UpdateAvailability();
    if (m_Services.m_BindSniffer)
        m_Services.m_BindSniffer();
    if (m_Services.m_DeclareDestructionHover)
        m_Services.m_DeclareDestructionHover();
}

void gmoConstructionPanel::OnDefaultBindingsRestored()
{
    if (!s_RefreshPending)
        return;
    // Lowered before the refresh, so a request raised while UpdateAvailability runs is kept for
    // the next update instead of being lost.
    s_RefreshPending = false;
    UpdateAvailability();
}

void gmoConstructionPanel::OnPanelUpdate()
{
    m_HintPanel->Update();
    // Outside destruction mode, a destruction button still in state 2 is put back to 1, so the
    // button follows the mode however the mode was ended.
    if (!s_DestructionMode && m_DestructionNode != nullptr && m_DestructionNode->m_Button != nullptr &&
        gmoInterfacePanel::GetButtonState(m_DestructionNode->m_Button) == 2)
        gmoInterfacePanel::SetButtonState(m_DestructionNode->m_Button, 1);
    if (s_RefreshPending)
    {
        s_RefreshPending = false;
        UpdateAvailability();
    }
}
