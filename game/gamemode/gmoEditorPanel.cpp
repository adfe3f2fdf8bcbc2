// gmoEditorPanel: the in-game editor panel: relief, tool, ground, texture, vegetation, decor and resource buttons.
#include "gmoEditorPanel.h"

#include "entPosingItems.h"
#include "genModuleEvent.h"
#include "gmoTerrainBrushStarters.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "tcBrushModule.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <cstdio>
#include <cstring>

namespace {

// A category or group button: what its press hides and shows.
enum EdpAction
{
    EDP_GROUP,  // HideAllButtons, then the group shown
    EDP_BRUSH,  // HideToolButtons, then the brush buttons of [first, end)
    EDP_ITEMS,  // HideToolButtons, then the item buttons of [first, end)
    EDP_TOOLS,  // HideAllButtons, then the brush buttons of [first, end)
    EDP_GROUND, // HideAllButtons, ground and passage brushes and the passage buttons
    EDP_TEXTURE // HideAllButtons, the texture buttons, ground layer 0
};

// One row of the press table. InitRoot walks the rows to bind the buttons and fill the groups, and
// PressCategory searches them by name, so a new category needs a row here and a widget of that
// name.
struct EdpCategory
{
    const char* m_Name;
    EdpAction m_Action;
    // A row with -1 is put in no group, so HideAllButtons leaves its button on screen, as it does
    // the buttons that open a group.
    int32_t m_Group; // the group of EDP_GROUP; for the group buttons the group they belong to (-1 none)
    // Compared with the number stored on each button, not with a position in the button list;
    // missing widgets would shift positions but leave the numbers alone.
    int32_t m_First;
    // Exclusive: the valleys row 7 to 11 shows presets 7, 8, 9 and 10. A range may be wider than
    // the buttons made for it: the levels row ends at 21 while InitRoot makes 11 to 16, and
    // numbers without a button match nothing.
    int32_t m_End;
};

// In the order the panel binds them: the categories with their groups' buttons after them.
const EdpCategory s_EdpCategories[] = {
    {"LEFT_EDIT_BUTTON_RELIEF", EDP_GROUP, 0, 0, 0},          {"LEFT_EDIT_BUTTON_RELIEF_HILLS", EDP_BRUSH, 0, 0, 7},
    {"LEFT_EDIT_BUTTON_RELIEF_VALLEYS", EDP_BRUSH, 0, 7, 11}, {"LEFT_EDIT_BUTTON_RELIEF_LEVELS", EDP_BRUSH, 0, 11, 21},
    {"LEFT_EDIT_BUTTON_TOOLS", EDP_TOOLS, -1, 51, 55},        {"LEFT_EDIT_BUTTON_GROUND", EDP_GROUND, -1, 21, 27},
    {"LEFT_EDIT_BUTTON_TEXTURE", EDP_TEXTURE, -1, 0, 0},      {"LEFT_EDIT_BUTTON_VEGETATION", EDP_GROUP, 1, 0, 0},
    {"LEFT_EDIT_BUTTON_FORESTS", EDP_BRUSH, 1, 27, 37},       {"LEFT_EDIT_BUTTON_VEGETATIONS", EDP_BRUSH, 1, 37, 41},
    {"LEFT_EDIT_BUTTON_ROCKS", EDP_BRUSH, 1, 41, 51},         {"LEFT_EDIT_BUTTON_ITEMDECOR", EDP_GROUP, 2, 0, 0},
    {"LEFT_EDIT_BUTTON_ITEM_FORDS", EDP_ITEMS, 2, 0, 1},      {"LEFT_EDIT_BUTTON_ITEM_ITEMS", EDP_ITEMS, 2, 5, 55},
    {"LEFT_EDIT_BUTTON_RESOURCES", EDP_GROUP, 3, 0, 0},       {"LEFT_EDIT_BUTTON_RESOURCE1", EDP_ITEMS, 3, 55, 59},
    {"LEFT_EDIT_BUTTON_RESOURCE2", EDP_ITEMS, 3, 59, 63},     {"LEFT_EDIT_BUTTON_RESOURCE3", EDP_ITEMS, 3, 63, 70},
};

// The texture buttons and the ground layer each chooses.
struct EdpTextureButton
{
    const char* m_Name;
    // Stored as the button's user value in InitRoot, where EdpOnTextureButton reads it back.
    // Several buttons may share a layer.
    int32_t m_Layer;
};
const EdpTextureButton s_EdpTextureButtons[] = {
    {"LEFT_EDIT_BUTTON_TEXTURE_DRY", 0},  {"LEFT_EDIT_BUTTON_TEXTURE_POOR", 0},  {"LEFT_EDIT_BUTTON_TEXTURE_RICH", 0},
    {"LEFT_EDIT_BUTTON_TEXTURE_ROCK", 1}, {"LEFT_EDIT_BUTTON_TEXTURE_RIVER", 0}, {"LEFT_EDIT_BUTTON_TEXTURE_SWAMP", 0},
};

// Shown and hidden with the whole panel by Show and Hide; the category presses do not touch them.
const char* const s_EdpTextureSets[] = {"TEXTURE_SET0", "TEXTURE_SET1", "TEXTURE_SET2"};

// A widget of the panel, or null; the panel's widgets are optional, so a missing one is not reported.
qoWidget* EdpFind(const char* name)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

qkUniString EdpText(const qkString& key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkUniString();
}

// Accepts null so that the result of EdpFind can be passed straight in, which keeps a missing
// widget from needing a check at each call.
void EdpSetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void EdpBind(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonDown = handler;
}

bool EdpOnCategory(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoEditorPanel* panel = gmoEditorPanel::Get())
        panel->PressCategory(widget);
    return true;
}

// One handler serves all the brush buttons, since the preset travels as the button's user value. A
// button without a number passes -1.
bool EdpOnBrushButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoEditorPanel::SelectBrushPreset(gmoUserValue::GetNumberOr(widget, -1));
    return true;
}

bool EdpOnItemButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    // A brush chosen earlier has bound its own mouse actions, so the default bindings come back
    // and the brush stops before the posing of the item starts.
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (tcBrushModule* brushes = terrain != nullptr ? terrain->GetBrushModule() : nullptr)
        brushes->StopBrush();
    if (entPosingItems* items = entPosingItems::Get())
        items->StartPosingItem(gmoUserValue::GetNumberOr(widget, -1));
    return true;
}

bool EdpOnTextureButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    // The fallback here is layer 0, a real layer, unlike the -1 of the brush and item handlers.
    gmoEditorPanel::SetTextureGround(gmoUserValue::GetNumberOr(widget, 0));
    return true;
}

bool EdpOnAnswerOnly(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

// Looked up again at each press rather than kept, and null while there is no terrain, in which
// case the passage buttons do nothing.
tcHeightField* EdpHeightField()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeightField() : nullptr;
}

// The passage map (the slope overrides) cleared in every cell.
bool EdpOnPassageReset(qoWidget*, int32_t, const qoMouseState*)
{
    if (tcHeightField* field = EdpHeightField())
        field->RebuildSlopeMapClearOverrides();
    return true;
}

// The passage map recomputed from the terrain's slope, the overrides applied again.
bool EdpOnPassageSlope(qoWidget*, int32_t, const qoMouseState*)
{
    if (tcHeightField* field = EdpHeightField())
        field->RebuildSlopeMapWithOverrides();
    return true;
}

void EdpOnDrawNothing(qoWidget*) {}

} // namespace

gmoEditorPanel::gmoEditorPanel()
{
    s_Instance = this;
}

gmoEditorPanel::~gmoEditorPanel()
{
    // Only the registered panel clears the pointer, so destroying an older panel does not
    // unregister a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoEditorPanel::InitRoot()
{
    // The lists are emptied first, so that running InitRoot again does not enter the same buttons
    // twice.
    m_TabButtons.clear();
    m_BrushButtons.clear();
    m_ItemButtons.clear();
    for (std::vector<qoWidget*>& group : m_Groups)
        group.clear();
    if (qoWidget* root = EdpFind("WID_EDITORPANEL"))
    {
        root->CreateCallbackTable()->m_OnDraw = EdpOnDrawNothing;
        SetRootId(root->GetId());
    }
    // The tab buttons are added in the order of the table, so moving a row also changes that
    // order.
    for (const EdpCategory& category : s_EdpCategories)
    {
        qoWidget* button = EdpFind(category.m_Name);
        if (button == nullptr)
            continue;
        EdpBind(button, EdpOnCategory);
        AddTabButton(button);
        // A button that opens a group stays out of it; otherwise HideAllButtons would hide the
        // opener along with the group's contents. The test for 0 or more also keeps -1 from
        // indexing m_Groups.
        if (category.m_Action != EDP_GROUP && category.m_Group >= 0)
            m_Groups[category.m_Group].push_back(button);
        // The clear-forest button is in the vegetation group, a brush button without a row.
        if (std::strcmp(category.m_Name, "LEFT_EDIT_BUTTON_ROCKS") == 0)
            if (qoWidget* clear = EdpFind("LEFT_EDIT_BUTTON_CLEARFOREST"))
            {
                // Its value 56 lets the common brush handler start it. As it is not in
                // m_BrushButtons, it comes and goes with the vegetation group and stays visible
                // when forests, vegetations or rocks is pressed.
                gmoUserValue::SetNumber(clear, CLEAR_FOREST);
                EdpBind(clear, EdpOnBrushButton);
                AddTabButton(clear);
                m_Groups[GROUP_VEGETATION].push_back(clear);
            }
    }
    // These two join neither a group nor a button list, so the hide methods leave them as they
    // are.
    for (const char* name : {"LEFT_EDIT_BUTTON_BRUSH_BIG", "LEFT_EDIT_BUTTON_BRUSH_SMALL"})
        if (qoWidget* button = EdpFind(name))
        {
            EdpBind(button, EdpOnAnswerOnly);
            AddTabButton(button);
        }

    // The number set here is used twice: the press reads it as the preset to start, and
    // ShowBrushButtons compares it with a category's range.
    const auto addBrush = [this](int32_t preset, const char* name) {
        qoWidget* button = EdpFind(name);
        if (button == nullptr)
            return;
        gmoUserValue::SetNumber(button, preset);
        EdpBind(button, EdpOnBrushButton);
        AddTabButton(button);
        m_BrushButtons.push_back(button);
    };
    // Item indices are a numbering of their own that overlaps the brush presets: 0 is both the
    // first hill brush and the ford item. The separate lists and handlers keep them apart.
    const auto addItem = [this](int32_t index, const char* name) {
        qoWidget* button = EdpFind(name);
        if (button == nullptr)
            return;
        gmoUserValue::SetNumber(button, index);
        EdpBind(button, EdpOnItemButton);
        AddTabButton(button);
        m_ItemButtons.push_back(button);
    };
    char name[64];
    // Each row gives the preset of its first button and the number of buttons. Widget names count
    // from 1, so with first 7 and count 4, VALLEY1 gets preset 7 and VALLEY4 gets 10.
    const struct
    {
        const char* m_Format;
        int32_t m_First;
        int32_t m_Count;
    } rows[] = {{"LEFT_EDIT_BUTTON_RELIEF_HILL%d", 0, 7},   {"LEFT_EDIT_BUTTON_RELIEF_VALLEY%d", 7, 4},
                {"LEFT_EDIT_BUTTON_RELIEF_LEVEL%d", 11, 6}, {"LEFT_EDIT_BUTTON_GROUND_%s", 21, 3},
                {"LEFT_EDIT_BUTTON_FOREST%d", 27, 10},      {"LEFT_EDIT_BUTTON_VEGETATION%d", 37, 4},
                {"LEFT_EDIT_BUTTON_ROCK%d", 41, 10},        {"LEFT_EDIT_BUTTON_TOOL%d", 51, 4}};
    const char* const grounds[] = {"ARID", "POOR", "RICH"};
    for (const auto& row : rows)
        for (int32_t i = 0; i < row.m_Count; ++i)
        {
            // The ground row is recognised by its first preset, because its names end in words
            // instead of numbers. If that preset changes, this test must change too, or the row's
            // %s format would be given an integer.
            if (row.m_First == 21)
                std::snprintf(name, sizeof(name), "LEFT_EDIT_BUTTON_GROUND_%s", grounds[i]);
            else
                std::snprintf(name, sizeof(name), row.m_Format, i + 1);
            addBrush(row.m_First + i, name);
        }
    for (int32_t resource = 0; resource < 3; ++resource)
    {
        // The blocks start at 55, 59 and 63. With 3, 3 and 7 variants the buttons carry 55 to 57,
        // 59 to 61 and 63 to 69; 58 and 62 have no button. These starts must agree with the
        // resource rows of s_EdpCategories.
        const int32_t first = 55 + 4 * resource;
        const int32_t variants = resource == 2 ? 7 : 3;
        for (int32_t v = 0; v < variants; ++v)
        {
            std::snprintf(name, sizeof(name), "LEFT_EDIT_BUTTON_RESOURCE%d_V%d", resource + 1, v + 1);
            addItem(first + v, name);
        }
    }
    addItem(0, "LEFT_EDIT_BUTTON_ITEM_FORD1");
    // Item 5 is the widget ITEM1 and item 28 is ITEM24; indices 1 to 4 get no button.
    for (int32_t index = 5; index <= 28; ++index)
    {
        std::snprintf(name, sizeof(name), "LEFT_EDIT_BUTTON_ITEM_ITEM%d", index - 4);
        addItem(index, name);
    }
    // Presets 57 and 58 lie outside every brush range of the category table, so only the ground
    // case of PressCategory shows them.
    addBrush(57, "LEFT_EDIT_BUTTON_PASSAGE_NO");
    addBrush(58, "LEFT_EDIT_BUTTON_PASSAGE_YES");

    // Kept as members since they carry no preset and are in no list; HideToolButtons and the
    // ground case handle them by name. Either may be null.
    m_PassageReset = EdpFind("LEFT_EDIT_BUTTON_PASSAGE_RESET");
    EdpBind(m_PassageReset, EdpOnPassageReset);
    m_PassageSlope = EdpFind("LEFT_EDIT_BUTTON_PASSAGE_RECALC_SLOPE");
    EdpBind(m_PassageSlope, EdpOnPassageSlope);

    std::vector<qoWidget*> textures;
    for (const EdpTextureButton& texture : s_EdpTextureButtons)
        if (qoWidget* button = EdpFind(texture.m_Name))
        {
            gmoUserValue::SetNumber(button, texture.m_Layer);
            EdpBind(button, EdpOnTextureButton);
            textures.push_back(button);
        }
    m_TextureChoice.SetButtons(std::move(textures));
    // Runs last, after the root's id is set and the buttons are collected.
    return gmoInterfacePanel::InitRoot();
}

void gmoEditorPanel::Show()
{
    gmoInterfacePanel::Show();
    if (qoWidget* gold = EdpFind("EDIT_INFO_GOLD"))
    {
        // Written at every Show, so an amount typed earlier is replaced when the panel opens
        // again.
        if (qoWidget* edit = EdpFind("EDIT_GOLD"))
            edit->SetText(qkUniString(u"10000"));
        gold->SetVisibleAndEnable(true);
    }
    for (const char* set : s_EdpTextureSets)
        EdpSetShown(EdpFind(set), true);
    // Update skips the marks while the panel is hidden, so they are brought up to date here for
    // changes made in the meantime.
    m_TextureChoice.ShowMarks();
    // While the editor is open the terrain is in its editing mode: the texture-set buttons act.
    if (tcTerrainController* terrain = tcTerrainController::Get())
        terrain->SetEditingMode(true);
}

void gmoEditorPanel::Hide()
{
    gmoInterfacePanel::Hide();
    EdpSetShown(EdpFind("EDIT_INFO_GOLD"), false);
    for (const char* set : s_EdpTextureSets)
        EdpSetShown(EdpFind(set), false);
    if (tcTerrainController* terrain = tcTerrainController::Get())
        terrain->SetEditingMode(false);
}

void gmoEditorPanel::HideSubPanels()
{
    gmoInterfacePanel::HideSubPanels();
    HideAllButtons();
}

void gmoEditorPanel::Update()
{
    gmoInterfacePanel::Update();
    if (m_Shown)
        m_TextureChoice.ShowMarks();
}

bool gmoEditorPanel::SelectBrushPreset(int32_t preset)
{
    return gmoStartTerrainBrush(preset);
}

// Static, so it works without a panel: a temporary choice object then does the selection, and only
// what it changes outside itself lasts beyond the call.
void gmoEditorPanel::SetTextureGround(int32_t layer)
{
    if (gmoEditorPanel* panel = Get())
        panel->m_TextureChoice.SelectGround(layer);
    else
        gmoEditorTextureChoice().SelectGround(layer);
}

void gmoEditorPanel::SetTextureNumber(int32_t number)
{
    // Goes through a temporary even when a panel exists; a shown panel picks up the new marks at
    // its next Update.
    gmoEditorTextureChoice().SetTextureNumber(number);
}

void gmoEditorPanel::SetTexturePairRandom(int32_t pair)
{
    gmoEditorTextureChoice().SetTexturePairRandom(pair);
}

// Hides the last level only and leaves the group buttons. Going from hills to valleys thus removes
// the hill brushes while the hills, valleys and levels buttons stay.
void gmoEditorPanel::HideToolButtons()
{
    for (qoWidget* button : m_BrushButtons)
        EdpSetShown(button, false);
    for (qoWidget* button : m_ItemButtons)
        EdpSetShown(button, false);
    EdpSetShown(m_PassageReset, false);
    EdpSetShown(m_PassageSlope, false);
    for (qoWidget* button : m_TextureChoice.GetButtons())
        EdpSetShown(button, false);
}

void gmoEditorPanel::HideAllButtons()
{
    HideToolButtons();
    for (int32_t group = 0; group < GROUP_COUNT; ++group)
        ShowGroup(group, false);
}

// The group is used as an index unchecked, so it must be from 0 to GROUP_COUNT - 1.
void gmoEditorPanel::ShowGroup(int32_t group, bool on)
{
    for (qoWidget* button : m_Groups[group])
        EdpSetShown(button, on);
}

// Only adds to what is visible and hides nothing outside the range. Callers hide first, and may
// then call it more than once to join separate ranges.
void gmoEditorPanel::ShowBrushButtons(int32_t first, int32_t end)
{
    for (qoWidget* button : m_BrushButtons)
    {
        // A button without a number yields -1, which is below every range in use, so it is passed
        // over.
        const int32_t v = gmoUserValue::GetNumberOr(button, -1);
        if (v < first || v >= end)
            continue;
        button->SetVisibleAndEnable(true);
        // Covers the forests (27 to 36), vegetations (37 to 40) and rocks (41 to 50), whose hints
        // come from the brush name used as a text key. Other brush buttons keep the info string
        // they have.
        if (v >= 27 && v <= 50)
        {
            qkString key;
            tcBrushModule::GetBrushName(v, key);
            button->SetInfoString(EdpText(key));
        }
    }
}

void gmoEditorPanel::ShowItemButtons(int32_t first, int32_t end)
{
    const entPosingItems* items = entPosingItems::Get();
    for (qoWidget* button : m_ItemButtons)
    {
        const int32_t v = gmoUserValue::GetNumberOr(button, -1);
        if (v < first || v >= end)
            continue;
        button->SetVisibleAndEnable(true);
        qkString key;
        if (items != nullptr)
            items->GetItemName(v, key);
        // The hint is set on each showing, unlike that of most brush buttons: without the posing
        // items or a name the key stays empty, and the old hint is replaced by an empty one.
        button->SetInfoString(key.IsEmpty() ? qkUniString() : EdpText(key));
    }
}

// A button whose name is in no row changes nothing; the hiding happens only after a match.
void gmoEditorPanel::PressCategory(const qoWidget* button)
{
    if (button == nullptr)
        return;
    for (const EdpCategory& category : s_EdpCategories)
    {
        if (button->GetName() != qkString(category.m_Name))
            continue;
        switch (category.m_Action)
        {
        case EDP_GROUP:
            HideAllButtons();
            ShowGroup(category.m_Group, true);
            break;
        case EDP_BRUSH:
            // The group's own buttons must stay, so that a neighbouring category can be pressed
            // next; hence the narrower hide here and for the items.
            HideToolButtons();
            ShowBrushButtons(category.m_First, category.m_End);
            break;
        case EDP_ITEMS:
            HideToolButtons();
            ShowItemButtons(category.m_First, category.m_End);
            break;
        case EDP_TOOLS:
            // Tools belong to no group, so an open group is closed as well.
            HideAllButtons();
            ShowBrushButtons(category.m_First, category.m_End);
            break;
        case EDP_GROUND:
            HideAllButtons();
            ShowBrushButtons(21, 27);
            // A second call, because the passage presets do not follow on from the ground ones; a
            // single range from 21 to 59 would also show forests, rocks and tools.
            ShowBrushButtons(57, 59);
            EdpSetShown(m_PassageReset, true);
            EdpSetShown(m_PassageSlope, true);
            break;
        case EDP_TEXTURE:
            HideAllButtons();
            for (qoWidget* texture : m_TextureChoice.GetButtons())
                EdpSetShown(texture, true);
            // Opening the category already selects a layer, before a texture button is pressed.
            m_TextureChoice.SelectGround(0);
            break;
        }
        return;
    }
}
