// cTerrainPalette: icons and hints, the hotkeys, the map display and the palette's dormant controls.
#include "cTerrainPalette.h"

#include "cTerrainPaletteShared.h"
#include "genModuleEvent.h"
#include "gmoTerrainBrushStarters.h"
#include "lcDataHandlerL.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopImageFile.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qoWidgetManager.h"
#include "simMapManagerModule.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cTerrainPaletteShared {

namespace {

// The one palette that the free functions and input callbacks below work on. It is not owned here
// and stays null until SetCurrentPalette is called, so each reader tests it first.
cTerrainPalette* g_Palette = nullptr;

} // namespace

tcTerrainController* Terrain()
{
    return tcTerrainController::Get();
}

// Looks the module up afresh on each call instead of keeping a pointer. The result is null without
// a terrain controller, so the callers test it before use.
tcBrushModule* Brushes()
{
    tcTerrainController* terrain = Terrain();
    return terrain != nullptr ? terrain->GetBrushModule() : nullptr;
}

void RestoreBindings()
{
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

cTerrainPalette* GetCurrentPalette()
{
    return g_Palette;
}

// With null, HotkeyCallback and ShowResetProgress do nothing, while StopCallback still restores
// the bindings and stops the brush.
void SetCurrentPalette(cTerrainPalette* palette)
{
    g_Palette = palette;
}

int32_t FirstSectionOf(int32_t subCategory)
{
    // Indexed by the sub-category minus 100: 103 gives 18, while 104 and 105 share the starts 0
    // and 6 with 100 and 101. An id outside 100 to 105 gives 0, the same answer as 100.
    static const int32_t s_First[6] = {0, 6, 12, 18, 0, 6};
    const int32_t index = subCategory - 100;
    return index >= 0 && index < 6 ? s_First[index] : 0;
}

void RefillPresets(pfDesktopComboBox& combo)
{
    // Cleared before the module is looked up, so without a brush module the list ends up empty
    // instead of keeping old names.
    combo.Clear();
    if (const tcBrushModule* brushes = Brushes())
        for (const tcBrushPreset& preset : brushes->GetPresets())
            combo.AddItem(preset.m_Name.c_str());
}

void ShowResetProgress(float percent)
{
    if (g_Palette == nullptr)
        return;
    char text[32];
    // Rounds to a whole number, so 41.7 shows as "42%"; snprintf cuts an oversized value to the
    // buffer.
    std::snprintf(text, sizeof text, "%0.0f%%", double(percent));
    g_Palette->GetLabel(cTerrainPalette::ID_PROGRESS).SetText(text);
}

} // namespace cTerrainPaletteShared

namespace {

using namespace cTerrainPaletteShared;

// The icons of the picture, in its order, and the icon each hint key shows.
const char* const s_IconNames[29] = {"Relief",
                                     "Tools",
                                     "Sols",
                                     "Textures",
                                     "Augmenter brosse",
                                     "Diminuer brosse",
                                     "Collines",
                                     "Plateau",
                                     "Montagne",
                                     "Rivi\xC3\xA8re large",
                                     "Aplanissement",
                                     "Erosion",
                                     "Aiguisement",
                                     "Vall\xC3\xA9"
                                     "es",
                                     "Ravin",
                                     "Canyon",
                                     "Tools Montagnes",
                                     "Tools Marais",
                                     "Tools Collines",
                                     "Tools Plaines",
                                     "Sol aride",
                                     "Sol pauvre",
                                     "Sol riche",
                                     "Sec",
                                     "Pauvre",
                                     "Herbeux",
                                     "Rock",
                                     "Rivi\xC3\xA8re",
                                     "Marais"};
// The icon name must match s_IconNames byte for byte, escapes included: LoadIcons looks it up with
// operator[], which would quietly turn an unknown name into icon 0. Several keys may share one
// icon.
const char* const s_HintIcons[][2] = {
    {"TEXT_EDIT_BUTTON_RELIEF", "Relief"},
    {"TEXT_EDIT_BUTTON_TOOLS", "Tools"},
    {"TEXT_EDIT_BUTTON_GROUND", "Sols"},
    {"TEXT_EDIT_BUTTON_TEXTURE", "Textures"},
    {"TEXT_EDIT_BUTTON_BRUSH_SMALL", "Diminuer brosse"},
    {"TEXT_EDIT_BUTTON_BRUSH_BIG", "Augmenter brosse"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILLS", "Collines"},
    {"TEXT_EDIT_BUTTON_TOOL1", "Tools Marais"},
    {"TEXT_EDIT_BUTTON_GROUND_ARID", "Sol aride"},
    {"TEXT_EDIT_BUTTON_TEXTURE_DRY", "Sec"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEYS", "Vall\xC3\xA9"
                                        "es"},
    {"TEXT_EDIT_BUTTON_TOOL2", "Tools Montagnes"},
    {"TEXT_EDIT_BUTTON_GROUND_POOR", "Sol pauvre"},
    {"TEXT_EDIT_BUTTON_TEXTURE_POOR", "Sec"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVELS", "Aplanissement"},
    {"TEXT_EDIT_BUTTON_TOOL3", "Tools Collines"},
    {"TEXT_EDIT_BUTTON_GROUND_RICH", "Sol riche"},
    {"TEXT_EDIT_BUTTON_TEXTURE_RICH", "Sec"},
    {"TEXT_EDIT_BUTTON_TOOL4", "Tools Plaines"},
    {"TEXT_EDIT_BUTTON_TEXTURE_ROCK", "Sec"},
    {"TEXT_EDIT_BUTTON_TEXTURE_RIVER", "Marais"},
    {"TEXT_EDIT_BUTTON_TEXTURE_SWAMP", "Marais"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL1", "Collines"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEY1", "Tools Collines"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL1", "Aplanissement"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL2", "Plateau"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEY2", "Ravin"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL2", "Aplanissement"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL3", "Montagne"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEY3", "Rivi\xC3\xA8re"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEl3", "Aplanissement"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL4", "Collines"},
    {"TEXT_EDIT_BUTTON_RELIEF_VALLEY4", "Canyon"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL4", "Erosion"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL5", "Montagne"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL5", "Aiguisement"},
    {"TEXT_EDIT_BUTTON_RELIEF_HILL6", "Montagne"},
    {"TEXT_EDIT_BUTTON_RELIEF_LEVEL6", "Aiguisement"},
};
// The icons' picture: 29 icons of 42 x 42 side by side; the mask colour shows the button's face.
constexpr const char* s_IconFile = "../DATA/Editor/TerrainIcons.bmp";
// The top byte has to stay zero here, because LoadIcons strips it from each pixel before
// comparing.
constexpr uint32_t s_MaskColour = 0x0000FF00u;
constexpr uint32_t s_FaceColour = 0x00D8D8D8u;

// The hotkeys: action, key, modifier (3 none, 2 SHIFT), step of the size or of the speed.
struct Hotkey
{
    const char* m_Action;
    uint8_t m_Key;
    int32_t m_Modifier;
    // In each row just one of the two steps is non-zero; HotkeyCallback skips the zero one.
    float m_SizeStep;
    float m_SpeedStep;
};
// RegisterActions hands out the address of each row as the callback's user pointer, so the table
// must live as long as the registered actions. With SHIFT the size step is ten times the plain one
// and the speed step four times.
const Hotkey s_Hotkeys[8] = {
    {"IncreaseBrushSize", cTerrainPalette::s_KeyAdd, 3, 4.096f, 0.0f},
    {"DecreaseBrushSize", cTerrainPalette::s_KeySubtract, 3, -4.096f, 0.0f},
    {"IncreaseBrushSpeed", cTerrainPalette::s_KeyMultiply, 3, 0.0f, 0.05f},
    {"DecreaseBrushSpeed", cTerrainPalette::s_KeyDivide, 3, 0.0f, -0.05f},
    {"IncreaseFastBrushSize", cTerrainPalette::s_KeyAdd, 2, 40.96f, 0.0f},
    {"DecreaseFastBrushSize", cTerrainPalette::s_KeySubtract, 2, -40.96f, 0.0f},
    {"IncreaseFastBrushSpeed", cTerrainPalette::s_KeyMultiply, 2, 0.0f, 0.2f},
    {"DecreaseFastBrushSpeed", cTerrainPalette::s_KeyDivide, 2, 0.0f, -0.2f},
};

// One callback serves all eight actions; the user pointer tells which row of s_Hotkeys was
// pressed.
bool HotkeyCallback(const void*, void* user)
{
    const auto* hotkey = static_cast<const Hotkey*>(user);
    cTerrainPalette* palette = GetCurrentPalette();
    const tcBrushModule* brushes = Brushes();
    // The keys act only while a brush is active and selected; otherwise the event is reported as
    // not handled and nothing changes.
    if (palette == nullptr || brushes == nullptr || !brushes->IsActive() || brushes->GetCurrentBrush() == nullptr)
        return false;
    if (hotkey->m_SizeStep != 0.0f)
        palette->StepSize(hotkey->m_SizeStep);
    if (hotkey->m_SpeedStep != 0.0f)
        palette->StepSpeed(hotkey->m_SpeedStep);
    // Comes after the steps so that the palette shows the new values.
    palette->RefreshSize();
    return true;
}

// Ends a delete mode or a brush. It also works without a palette, in which case just the bindings
// and the brush are dealt with.
bool StopCallback(const void*, void*)
{
    cTerrainPalette* palette = GetCurrentPalette();
    // The defaults go first and the palette's hotkeys are laid over them; in the reverse order the
    // restore could undo the hotkeys just bound.
    RestoreBindings();
    if (palette != nullptr)
        palette->BindHotkeys();
    if (tcBrushModule* brushes = Brushes())
        brushes->StopBrush();
    if (palette != nullptr)
        palette->RefreshSize();
    return true;
}

// The delete modes: caption, click action and move action.
struct DeleteMode
{
    int32_t m_Id;
    const char* m_Caption;
    const char* m_Click;
    const char* m_Move;
};
// MakeDormantControls places each button by its id's distance from ID_DELETE_ALL, so the ids must
// stay consecutive for the buttons to stand in an even column.
const DeleteMode s_DeleteModes[5] = {
    {cTerrainPalette::ID_DELETE_ALL, "Delete all mode", "DeleteMouseTargetAll", "DeleteMouseMoveTargetAll"},
    {cTerrainPalette::ID_DELETE_BUILDINGS, "Delete buildings mode", "DeleteMouseTargetBuildings",
     "DeleteMouseMoveTargetBuildings"},
    {cTerrainPalette::ID_DELETE_TREES, "Delete trees mode", "DeleteMouseTargetTrees", "DeleteMouseMoveTargetTrees"},
    {cTerrainPalette::ID_DELETE_DOODADS, "Delete doodads mode", "DeleteMouseTargetDoodads",
     "DeleteMouseMoveTargetDoodads"},
    {cTerrainPalette::ID_DELETE_ROADS, "Delete roads mode", "DeleteMouseTargetRoads", "DeleteMouseMoveTargetRoads"},
};

// Preset names and soil names pass through here, so that saving, looking up and comparing do not
// depend on case.
std::string Lower(const std::string& text)
{
    std::string out = text;
    // The cast matters: tolower is undefined for a negative value, which a plain char above 0x7F
    // can be.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An 8-bit text (each byte a character) as the desktop's UTF-8.
std::string Utf8Of(const qkString& narrow)
{
    std::string out;
    for (const char* p = narrow.c_str(); *p != '\0'; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80)
            out += char(c);
        else
        {
            // Two bytes are enough for 0x80 to 0xFF. For example 0xE9 gives 0xC0 | 3 = 0xC3 and
            // then 0x80 | 0x29 = 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The localised text of a hint key, narrowed to 8 bits; empty without the widgets' texts.
qkString HintText(const std::string& key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr || key.empty())
        return qkString();
    return qkToNarrow(widgets->GetTextTable().GetText(key.c_str()));
}

} // namespace

// Fills the name and hint tables first and reads the picture last, so the tables are complete even
// when the picture cannot be read.
void cTerrainPalette::LoadIcons()
{
    int32_t i = 0;
    // An icon's index is its position in s_IconNames, which must therefore follow the order of the
    // icons in the picture.
    for (const char* name : s_IconNames)
        m_IconTable.emplace(name, i++);
    // Needs the finished m_IconTable, as each hint key is stored with its icon's index and not its
    // name.
    for (const auto& hint : s_HintIcons)
        m_HintTable.emplace(hint[0], m_IconTable[hint[1]]);
    // All 29 entries exist before the file is read, so an index from the tables is valid in
    // m_Icons; an icon that could not be loaded is an empty vector.
    m_Icons.assign(29, std::vector<uint32_t>());
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    if (!pfDesktopReadImageFile(s_IconFile, width, height, pixels) || height < s_IconSide)
        return;
    // A picture that is too narrow gives only the icons that fit completely: a width of 100 gives
    // icons 0 and 1, as the third would need 126.
    for (int32_t icon = 0; icon < 29 && (icon + 1) * s_IconSide <= width; ++icon)
    {
        std::vector<uint32_t>& out = m_Icons[size_t(icon)];
        out.resize(size_t(s_IconSide) * s_IconSide);
        for (int32_t y = 0; y < s_IconSide; ++y)
            for (int32_t x = 0; x < s_IconSide; ++x)
            {
                // Steps down whole rows of the wide picture, then across to the icon's column. In
                // a picture 1218 wide, pixel (5, 1) of icon 2 is at 1218 + 84 + 5 = 1307.
                const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(icon * s_IconSide + x)] & 0x00FFFFFFu;
                out[size_t(y) * s_IconSide + size_t(x)] = pixel == s_MaskColour ? s_FaceColour : pixel;
            }
    }
}

// Stores the key as well as setting the tooltip, since ShowHint later finds the text again through
// the key. The button with this id must already exist.
void cTerrainPalette::SetHint(int32_t id, const char* key)
{
    m_Hints[id] = key;
    pfDesktopPushButton& button = GetButton(id);
    button.SetToolTip(Utf8Of(HintText(key)));
}

// Uses find, so asking about an unknown id adds no entry to m_Hints. The static empty string lets
// the method return a reference in that case too.
const std::string& cTerrainPalette::GetHintKey(int32_t id) const
{
    static const std::string s_None;
    const auto found = m_Hints.find(id);
    return found != m_Hints.end() ? found->second : s_None;
}

// Returns text only when the hint changes; an empty result means there is nothing new to show, not
// that the control has no hint.
std::string cTerrainPalette::ShowHint(int32_t id)
{
    // Only controls with ids 1000 to 1100, both ends included, can have their hint shown here.
    if (id < 1000 || id > 1100)
        return std::string();
    const std::string& key = GetHintKey(id);
    // The comparison is by key and not by control, so moving between two controls with the same
    // key counts as no change.
    if (key.empty() || key == m_LastHint)
        return std::string();
    const qkString text = HintText(key);
    m_LastHint = key;
    // The tooltip gets UTF-8, while the returned text keeps its 8-bit characters; the two are not
    // interchangeable above 0x7F.
    if (pfDesktopWindow* control = GetWindow()->FindChild(id))
        control->SetToolTip(Utf8Of(text));
    return text.c_str();
}

// Gives the actions their callbacks but binds no key; BindHotkeys does that. Without an event
// module it leaves m_ActionsRegistered as it was, so a later call can still do the work.
void cTerrainPalette::RegisterActions()
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    // Once for each input module: an action keeps the first callback it was given.
    if (events->FindAction("DeleteMouseTargetStop") < 0)
        events->SetActionEventCallback("DeleteMouseTargetStop", StopCallback, nullptr);
    // The const_cast only satisfies the callback's void pointer; HotkeyCallback turns it back into
    // a const Hotkey and never writes to it.
    for (const Hotkey& hotkey : s_Hotkeys)
        if (events->FindAction(hotkey.m_Action) < 0)
            events->SetActionCallback(hotkey.m_Action, HotkeyCallback, const_cast<Hotkey*>(&hotkey));
    m_ActionsRegistered = true;
}

// Must be called again after each RestoreBindings that should leave the hotkeys working, as
// StopCallback and TogglePolygon do.
void cTerrainPalette::BindHotkeys()
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    // The same key appears twice in the table, told apart by its modifier, so plain and SHIFT
    // presses reach different actions.
    for (const Hotkey& hotkey : s_Hotkeys)
        events->BindKey(hotkey.m_Action, hotkey.m_Key, genModuleEvent::EVENT_KEYUP, hotkey.m_Modifier);
}

// The map is switched off in two places, the map manager and the terrain shader. Each is tested on
// its own, so one is still switched off when the other is absent.
void cTerrainPalette::HideSimulationMap()
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
    tcTerrainController* terrain = Terrain();
    if (tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr)
        shader->SetMapDisplay(false);
}

void cTerrainPalette::SetModeCaption(const char* caption)
{
    GetLabel(ID_MODE).SetText(caption);
}

// Creates the controls that GetCombo, GetEdit and GetLabel later look up by id, so it has to run
// before handlers such as ApplyPreset or SetModeCaption.
void cTerrainPalette::MakeDormantControls()
{
    pfDesktopWindow* window = GetWindow();
    // Hidden and disabled: nothing shows or enables them, but their handlers work.
    const auto dormant = [](pfDesktopWindow* control, int32_t x, int32_t y, int32_t width) {
        control->Move(x, y, width, 22);
        control->Show(false);
        control->Enable(false);
    };
    // The action is captured by value because the click handler outlives this call. The lambda
    // dormant is applied last, after the text and handler are set.
    const auto button = [&](int32_t id, const char* text, int32_t x, int32_t y, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        dormant(made, x, y, 90);
    };
    auto* presets = new pfDesktopComboBox(window, ID_PRESETS);
    presets->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { ApplyPreset(); });
    dormant(presets, 150, 100, 120);
    auto* presetLabel = new pfDesktopLabel(window, ID_PRESET_LABEL);
    presetLabel->SetText("Presets");
    dormant(presetLabel, 150, 80, 120);
    button(ID_SAVE_PRESET, "Save Brush", 150, 126, [this] { SavePreset(); });
    auto* mode = new pfDesktopLabel(window, ID_MODE);
    mode->SetText("Brush mode");
    dormant(mode, 150, 150, 130);
    for (const DeleteMode& deleting : s_DeleteModes)
    {
        // Copied out of the table row so that the handler holds its own id; the button's row
        // follows from it, 24 units per id.
        const int32_t id = deleting.m_Id;
        button(id, deleting.m_Caption, 150, 176 + 24 * (id - ID_DELETE_ALL), [this, id] { StartDeleteMode(id); });
    }
    button(ID_POLYGON, "Polygon Selection", 150, 300, [this] { TogglePolygon(); });
    button(ID_POLYGON_INVERT, "Polygon Invers", 150, 324, [this] { TogglePolygonInvert(); });
    // The button's height on the window comes from its id and not from its place in this list, so
    // reordering the list moves nothing.
    for (const int32_t id : {ID_POLYGON_UP, ID_POLYGON_DOWN, ID_POLYGON_TEXTURE, ID_POLYGON_SMOOTH})
        button(id,
               id == ID_POLYGON_UP       ? "Polygon LevelUp"
               : id == ID_POLYGON_DOWN   ? "Polygon Down"
               : id == ID_POLYGON_SMOOTH ? "Polygon Smooth"
                                         : "Apply Texture Set on Poly.",
               150, 348 + 24 * (id - ID_POLYGON_UP), [this, id] { ApplyOnPolygon(id); });
    auto* soils = new pfDesktopComboBox(window, ID_POLYGON_SOIL);
    // In lower case these must equal the names in ApplyOnPolygon, which finds the brush by
    // comparing text.
    for (const char* soil : {"Dry", "Poor", "Rich", "Rock", "River", "Swamp"})
        soils->AddItem(soil);
    dormant(soils, 150, 500, 120);
    // 21 selects heights and 22 slopes; SeeMap passes the number on as the layer to fill and to
    // show.
    button(ID_SEE_HEIGHTS, "See Heights", 150, 526, [this] { SeeMap(21); });
    button(ID_SEE_SLOPES, "See Slopes", 150, 550, [this] { SeeMap(22); });
    auto* detail = new pfDesktopCheckBox(window, ID_TEXTURE_DETAIL);
    detail->SetText("Texture Detail");
    detail->SetClickHandler([this](pfDesktopCheckBox&, bool checked) { ShowTextureDetail(checked); });
    dormant(detail, 150, 574, 120);
    auto* zScale = new pfDesktopEditBox(window, ID_Z_SCALE);
    zScale->SetChangeHandler([this](pfDesktopEditBox& box) { TypedZScale(box.GetText()); });
    dormant(zScale, 150, 598, 80);
    auto* zLabel = new pfDesktopLabel(window, 1135);
    zLabel->SetText("_Test Z scale_");
    dormant(zLabel, 234, 600, 50);
}

void cTerrainPalette::ApplyPreset()
{
    pfDesktopComboBox& combo = GetCombo(ID_PRESETS);
    tcBrushModule* brushes = Brushes();
    const int32_t chosen = combo.GetSelection();
    int32_t id = 0;
    float size = 0.0f;
    float speed = 0.0f;
    // The order of the tests matters: the selection is checked before it is used as an index, and
    // a brush is started only once GetPreset has filled in its id. The name is lowered because
    // SavePreset stores it that way.
    if (brushes != nullptr && chosen >= 0 &&
        brushes->GetPreset(qkString(Lower(combo.GetItem(size_t(chosen))).c_str()), id, size, speed) &&
        gmoStartTerrainBrush(id))
    {
        // Set after the brush has started, so that the preset's values apply to the new brush and
        // not to the one before it.
        brushes->SetSize(size);
        // Brushes without a speed keep only the size; for the others a stored speed such as 1.5 is
        // limited to 1.
        if (tcBrush* brush = brushes->GetCurrentBrush(); brush != nullptr && brush->HasSpeed())
            brush->SetSpeed(std::clamp(speed, 0.0f, 1.0f));
    }
    // Runs on failure too, so the fields show the brush that is really in use.
    RefreshSize();
}

// Takes the brush from the module but the size and speed from the edit fields, so what is saved is
// what the fields show. Without a current brush or a name nothing is saved.
void cTerrainPalette::SavePreset()
{
    tcBrushModule* brushes = Brushes();
    const tcBrush* brush = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
    pfDesktopComboBox& combo = GetCombo(ID_PRESETS);
    const std::string name = Lower(combo.GetText());
    if (brush == nullptr || name.empty())
        return;
    // Only the leading whole number is read: "12.7" saves 12, and text that does not start with a
    // number saves 0.
    const float size = float(std::strtol(GetEdit(ID_SIZE).GetText().c_str(), nullptr, 10));
    // The field holds a percentage and the preset a fraction, so "75" is saved as 0.75.
    const float speed = float(std::strtol(GetEdit(ID_SPEED).GetText().c_str(), nullptr, 10)) * 0.01f;
    brushes->SetPreset(qkString(name.c_str()), brush->GetId(), size, speed);
    // Rebuilds the list from the module, so that a new name appears at once.
    RefillPresets(combo);
}

// Clears away the map, the old bindings and the brush before binding the mouse to the chosen mode.
// An unknown id returns before any of that is touched.
void cTerrainPalette::StartDeleteMode(int32_t id)
{
    const DeleteMode* mode = nullptr;
    for (const DeleteMode& deleting : s_DeleteModes)
        if (deleting.m_Id == id)
            mode = &deleting;
    if (mode == nullptr)
        return;
    HideSimulationMap();
    // Has to come before the BindAction calls below, which would otherwise be undone. The
    // palette's hotkeys are not bound again here; StopCallback does that when the mode ends.
    RestoreBindings();
    if (tcBrushModule* brushes = Brushes())
        brushes->StopBrush();
    RefreshSize();
    SetModeCaption(mode->m_Caption);
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    using E = genModuleEvent;
    events->BindAction(mode->m_Click, E::EVENT_CLICDOWNLEFT, E::MODIFIER_NONE);
    // A right click leads to StopCallback, which is how the user leaves the mode.
    events->BindAction("DeleteMouseTargetStop", E::EVENT_CLICDOWNRIGHT, E::MODIFIER_NONE);
    events->BindAction(mode->m_Move, E::EVENT_MOVE, E::MODIFIER_NONE);
    // No part of the program answers the delete actions yet: said once.
    static bool s_Told = false;
    // FindAction gives a negative value for an action that has no registration. The flag is
    // static, so the warning is shared by all five modes and all palettes.
    if (!s_Told && events->FindAction(mode->m_Click) < 0)
    {
        s_Told = true;
        qkREPORT(wdMSG_WARNING, "[cTerrainPalette] the delete mode's actions are bound but nothing answers them");
    }
}

void cTerrainPalette::TogglePolygon()
{
    RestoreBindings();
    BindHotkeys();
    tcBrushModule* brushes = Brushes();
    if (brushes == nullptr)
        return;
    // The brush is stopped before the mode changes, so no stroke runs on from one mode into the
    // other.
    brushes->StopBrush();
    brushes->SetPolygonMode(!brushes->IsPolygonMode());
    // Read back from the module after the change, so the caption tells the state that really
    // holds.
    SetModeCaption(!brushes->IsPolygonMode()     ? "Brush mode"
                   : brushes->GetMask().m_Invert ? "Invert Polygon Selection Mode"
                                                 : "Normal Polygon Selection Mode");
}

void cTerrainPalette::TogglePolygonInvert()
{
    tcBrushModule* brushes = Brushes();
    if (brushes == nullptr)
        return;
    // The inversion can be changed while polygon mode is off; the caption then stays "Brush mode"
    // and the setting shows up at the next TogglePolygon.
    brushes->SetPolygonInvert(!brushes->GetMask().m_Invert);
    SetModeCaption(!brushes->IsPolygonMode()     ? "Brush mode"
                   : brushes->GetMask().m_Invert ? "Invert Polygon Selection Mode"
                                                 : "Normal Polygon Selection Mode");
}

// Selects a brush, applies it once at the centre of the polygon mask, then puts speed and size to
// fixed values and stops the brush. The brush used before is not selected again.
void cTerrainPalette::ApplyOnPolygon(int32_t id)
{
    tcBrushModule* brushes = Brushes();
    const tcTerrainController* terrain = Terrain();
    if (brushes == nullptr || terrain == nullptr)
        return;
    // Each button maps to a brush id; -1 means none yet, which remains so for the texture button
    // until a soil is matched.
    int32_t brushId = id == ID_POLYGON_UP ? 0 : id == ID_POLYGON_DOWN ? 7 : id == ID_POLYGON_SMOOTH ? 13 : -1;
    if (id == ID_POLYGON_TEXTURE)
    {
        static const char* const s_Soils[6] = {"dry", "poor", "rich", "rock", "river", "swamp"};
        const pfDesktopComboBox& soils = GetCombo(ID_POLYGON_SOIL);
        // Prefers the selected item and falls back to the typed text when nothing is selected.
        // "Rich" becomes "rich", matches index 2 and gives brush 23; an unknown name leaves -1 and
        // the method returns without applying anything.
        const std::string chosen =
            Lower(soils.GetSelection() >= 0 ? soils.GetItem(size_t(soils.GetSelection())) : soils.GetText());
        for (int32_t i = 0; i < 6; ++i)
            if (chosen == s_Soils[i])
                brushId = 21 + i;
    }
    tcBrush* brush = brushId >= 0 ? brushes->SelectBrush(brushId) : nullptr;
    if (brush == nullptr)
        return;
    HideSimulationMap();
    const bool fast = brush->HasSpeed();
    // Twice the usual top speed of 1 for this one application; it is set back to 1 below.
    if (fast)
        brush->SetSpeed(2.0f);
    const tcBrushMask& mask = brushes->GetMask();
    // The default radius depends on the cell size and serves when there is no closed polygon or
    // the selection is inverted, where the polygon's own radius does not describe the area to
    // cover.
    float radius = tcTerrainController::GetDefaultCellSize() * 10.24f;
    // The mask keeps its radius squared, so the root is taken first: 2500 gives 50, and then 50 *
    // 0.04 = 2.
    if (brushes->IsPolygonMode() && mask.m_Closed && !mask.m_Invert)
        radius = std::sqrt(mask.m_RadiusSquared) * 0.04f;
    brushes->SetActive(true);
    brushes->SetSize(radius);
    // The size and the active state must be set before this call, as it does the work in a single
    // step.
    brushes->ApplyOnce(P2f(mask.m_Centre.x, mask.m_Centre.y));
    if (fast)
        brush->SetSpeed(1.0f);
    brushes->SetSize(10.0f);
    brushes->StopBrush();
    brushes->RelaxPolygon();
}

// Works as a toggle: when any map is on display it is hidden, whichever layer was asked for, so
// changing from heights to slopes takes two clicks.
void cTerrainPalette::SeeMap(int32_t layer)
{
    simMapManagerModule* maps = simMapManagerModule::Get();
    tcTerrainController* terrain = Terrain();
    if (maps == nullptr || terrain == nullptr)
        return;
    if (maps->IsDisplayOn())
    {
        HideSimulationMap();
        return;
    }
    const tcHeightField* field = terrain->GetHeightField();
    if (field == nullptr)
        return;
    // The water level is multiplied by the height scale before it is passed on with the heights;
    // without a water module it counts as 0.
    const float water = terrain->GetWaterModule() != nullptr
                            ? float(terrain->GetWaterModule()->GetWaterLevel()) * field->GetHeightScale()
                            : 0.0f;
    const float cell = field->GetCellSize();
    const qmArray2<float>& slopes = field->GetSlopeMap();
    // The callbacks receive grid columns and rows. GetHeight takes positions, hence the
    // multiplication by the cell size, while the slope map is read by index.
    const bool filled = maps->FillFromTerrain(
        layer, field->GetGridWidth(), field->GetGridHeight(), cell, water,
        [field, cell](uint32_t c, uint32_t r) { return field->GetHeight(float(c) * cell, float(r) * cell); },
        [&](uint32_t c, uint32_t r) {
            if (layer == 21)
                return field->GetHeight(float(c) * cell, float(r) * cell);
            // The slope map may be smaller than the grid, so points outside it count as flat.
            return c < slopes.GetWidth() && r < slopes.GetHeight() ? slopes.At(c, r) : 0.0f;
        });
    if (!filled)
        return;
    // Reached only once the layer is filled, so a failed fill leaves the display unchanged.
    if (tcTerrainShaderModule* shader = terrain->GetShaderModule())
        shader->SetMapDisplay(true);
    maps->ShowMapById(layer);
}

// A ticked box hides the listed controls and an unticked one shows them, including those made
// hidden. Only visibility changes: a control that was disabled stays disabled.
void cTerrainPalette::ShowTextureDetail(bool hidden)
{
    static const int32_t s_Ids[] = {ID_SIZE_BAR,
                                    ID_SPEED_BAR,
                                    ID_SIZE,
                                    ID_SPEED,
                                    ID_PRESETS,
                                    ID_POLYGON_SOIL,
                                    ID_SAVE_PRESET,
                                    ID_POLYGON,
                                    ID_POLYGON_INVERT,
                                    ID_SEE_HEIGHTS,
                                    ID_SEE_SLOPES,
                                    ID_POLYGON_TEXTURE,
                                    ID_POLYGON_UP,
                                    ID_POLYGON_DOWN,
                                    ID_POLYGON_SMOOTH,
                                    ID_DELETE_ALL,
                                    ID_DELETE_BUILDINGS,
                                    ID_DELETE_TREES,
                                    ID_DELETE_DOODADS,
                                    ID_DELETE_ROADS,
                                    1131,
                                    1132,
                                    1133,
                                    1134,
                                    ID_PRESET_LABEL,
                                    1135};
    // Ids with no control in the window are passed over, so the list may name controls that were
    // not created.
    for (const int32_t id : s_Ids)
        if (pfDesktopWindow* control = GetWindow()->FindChild(id))
            control->Show(!hidden);
}

void cTerrainPalette::TypedZScale(const std::string& text)
{
    char* end = nullptr;
    const double scale = std::strtod(text.c_str(), &end);
    tcTerrainController* terrain = Terrain();
    // strtod leaves end at the start when it finds no number, so empty or half-typed text such as
    // "-" changes nothing. Infinity and NaN are refused as well, but "2x" is read as 2.
    if (end == text.c_str() || !std::isfinite(scale) || terrain == nullptr)
        return;
    if (tcTerrainShaderModule* shader = terrain->GetShaderModule())
        shader->SetZScale(float(scale));
    // Comes after the new scale is set, so that the water's geometry is rebuilt with the scale
    // already in place.
    if (tcWaterModule* water = terrain->GetWaterModule())
        water->RebuildGeometry();
}
