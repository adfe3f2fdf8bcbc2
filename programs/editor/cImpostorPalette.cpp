// cImpostorPalette: the impostors' list, fields, nudge buttons, ground pick, octagon, shots and screen frame.
#include "cImpostorPalette.h"

#include "envImpostorModule.h"
#include "envWeatherModule.h"
#include "fwkFrameWnd.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfMessageBox.h"
#include "qgCamera.h"
#include "qkReportError.h"
#include "qkVString.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ShowImpostor turns the module's radians into degrees with this factor, and Store turns them back
// with s_Pi / 180. The two must stay inverse, or an angle would drift each time it is shown and
// stored.
constexpr float s_DegreesPerRadian = 57.29578f;
constexpr float s_Pi = 3.14159265f;
// A name the palette keeps or hands on: shorter than this.
constexpr size_t s_NameLimit = 64;

// Names are compared and handed on in lower case. The cast to unsigned char is needed because
// std::tolower is undefined for a negative char, which a letter outside ASCII can be.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A decimal number of a field; a text that is no finite number counts as 0.
float Number(const std::string& text)
{
    // strtof reads the longest number at the start of the text, so "12abc" gives 12 and "abc"
    // gives 0. A text such as "inf", "nan" or "1e99" is not finite and becomes 0, which keeps such
    // values out of the sums in Store.
    const float value = std::strtof(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

std::string IntegerText(float value)
{
    // The cast cuts toward zero and does not round: 12.9 gives "12" and -12.9 gives "-12".
    return std::to_string(int32_t(value));
}

std::string ScaleText(float value)
{
    // Two decimals are enough to keep the smallest scale step of 0.1 through the field's text: 1.0
    // plus 0.1 is shown as "1.10" and read back as 1.1.
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    return text;
}

// A picture's name that stays in the pictures' folder: not empty, shorter than 64 characters, without a folder
// part, a drive or a climb.
bool IsPlainName(const std::string& name)
{
    // Only the exact names "." and ".." are refused, so a dot inside a name such as "wall.old"
    // passes. The longest name that passes has 63 characters.
    return !name.empty() && name.size() < s_NameLimit && name.find_first_of("/\\:") == std::string::npos &&
           name != "." && name != "..";
}

} // namespace

// Each value has four entries in a row, in the order small step up, large step up, small step
// down, large step down. MakeControls finds a button's entry as value * 4 + k and takes its
// caption from k, so the groups must follow the order of the values: value 1 with k = 2 is entry
// 6, id 1044, which lowers Y by 10.
const cImpostorPalette::Nudge cImpostorPalette::s_Nudges[s_NudgeCount] = {
    {1146, VALUE_X, 10.0f},           {1041, VALUE_X, 1000.0f},
    {1147, VALUE_X, -10.0f},          {1042, VALUE_X, -1000.0f},
    {1043, VALUE_Y, 10.0f},           {1045, VALUE_Y, 1000.0f},
    {1044, VALUE_Y, -10.0f},          {1046, VALUE_Y, -1000.0f},
    {1047, VALUE_Z, 10.0f},           {1049, VALUE_Z, 1000.0f},
    {1048, VALUE_Z, -10.0f},          {1050, VALUE_Z, -1000.0f},
    {1051, VALUE_ORIENTATION, 5.0f},  {1053, VALUE_ORIENTATION, 20.0f},
    {1052, VALUE_ORIENTATION, -5.0f}, {1054, VALUE_ORIENTATION, -20.0f},
    {1059, VALUE_INCLINATION, 5.0f},  {1061, VALUE_INCLINATION, 20.0f},
    {1060, VALUE_INCLINATION, -5.0f}, {1062, VALUE_INCLINATION, -20.0f},
    {1055, VALUE_SCALE, 0.1f},        {1057, VALUE_SCALE, 1.0f},
    {1056, VALUE_SCALE, -0.1f},       {1058, VALUE_SCALE, -1.0f},
    {1063, VALUE_SCALE_H, 0.1f},      {1065, VALUE_SCALE_H, 1.0f},
    {1064, VALUE_SCALE_H, -0.1f},     {1066, VALUE_SCALE_H, -1.0f},
};

// The controls exist once the constructor is done, but the lists and the start values are filled
// in by OnActivate.
cImpostorPalette::cImpostorPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Impostor Palette", parent)
{
    MakeControls();
}

// The module is looked up at each use and not kept, as it belongs to the weather module. The
// result is null while there is no weather module, so callers have to test it.
envImpostorModule* cImpostorPalette::Module()
{
    envWeatherModule* weather = envWeatherModule::Get();
    return weather != nullptr ? &weather->GetImpostors() : nullptr;
}

// Makes an edit field, with a caption in front of it when label is not null: the caption takes 84
// units at x and the field starts at x + 86, so x = 8 puts the field at 94. With applies set, a
// change of the text stores the whole impostor through Apply.
pfDesktopEditBox* cImpostorPalette::MakeEdit(int32_t id, const char* label, int32_t x, int32_t y, int32_t width,
                                             bool applies)
{
    pfDesktopWindow* window = GetWindow();
    if (label != nullptr)
    {
        auto* text = new pfDesktopLabel(window, -1);
        text->SetText(label);
        text->Move(x, y, 84, 20);
    }
    auto* edit = new pfDesktopEditBox(window, id);
    edit->Move(label != nullptr ? x + 86 : x, y, width, 20);
    if (applies)
        edit->SetChangeHandler([this](pfDesktopEditBox&) { Apply(); });
    // GetEdit finds a field through this table. A field made when the table is full still works
    // but cannot be found by its id, so the table must grow with the number of fields.
    if (m_EditCount < sizeof(m_Edits) / sizeof(m_Edits[0]))
        m_Edits[m_EditCount++] = {id, edit};
    return edit;
}

pfDesktopPushButton* cImpostorPalette::MakeButton(int32_t id, const char* text, int32_t x, int32_t y, int32_t width)
{
    auto* button = new pfDesktopPushButton(GetWindow(), id);
    button->SetText(text);
    button->Move(x, y, width, 22);
    // The same kind of table for GetButton. The nudge buttons are not entered here, since they are
    // made directly and kept in m_NudgeButtons.
    if (m_ButtonCount < sizeof(m_Buttons) / sizeof(m_Buttons[0]))
        m_Buttons[m_ButtonCount++] = {id, button};
    return button;
}

// Builds the groups from top to bottom at fixed positions and connects the handlers. Most edits
// end in Apply; the name, frame, octagon and shooter fields store nothing by themselves and are
// read when their button is pressed or, for the name, at the next Apply.
void cImpostorPalette::MakeControls()
{
    pfDesktopWindow* window = GetWindow();
    // Only a window without a parent gets its place and size here; a child window keeps the ones
    // it has.
    if (window->GetParent() == nullptr)
        window->Move(0, 0, 290, 900);
    const auto group = [window](const char* title, int32_t y, int32_t height) {
        auto* box = new pfDesktopGroupBox(window, -1);
        box->SetText(title);
        box->Move(2, y, 286, height);
    };

    group("Edit Impostor Textures", 2, 74);
    m_FrameTexture = MakeEdit(ID_FRAME_TEXTURE, "Texture Name", 8, 20, 180, false);
    // The switch leaves the two corners alone, so a frame already drawn shows again when editing
    // is turned back on.
    MakeButton(ID_EDIT_FRAME, "Edit Frame", 8, 46, 130)->SetClickHandler([this](pfDesktopPushButton&) {
        m_FrameEdit = !m_FrameEdit;
    });
    MakeButton(ID_SAVE_FRAME, "Save Frame", 146, 46, 130)->SetClickHandler([this](pfDesktopPushButton&) {
        OnSaveFrame();
    });

    group("Impostor list", 80, 150);
    m_List = new pfDesktopListBox(window, ID_LIST);
    m_List->Move(8, 98, 270, 96);
    m_List->SetSelectionHandler([this](pfDesktopListBox&) { OnSelectImpostor(); });
    // Neither destroy button refills the list. Refresh does so once the module reports that it was
    // modified.
    MakeButton(ID_DESTROY_ALL, "Destroy All", 8, 200, 86)->SetClickHandler([](pfDesktopPushButton&) {
        if (envImpostorModule* module = Module())
            module->Clear();
    });
    MakeButton(ID_DESTROY, "Destroy", 100, 200, 86)->SetClickHandler([this](pfDesktopPushButton&) {
        if (envImpostorModule* module = Module())
            module->RemoveImpostor(m_Name);
    });
    // Create takes the same way as a changed field: the values on show are stored under the
    // current name, and nothing happens while no texture is selected.
    MakeButton(ID_CREATE, "Create", 192, 200, 86)->SetClickHandler([this](pfDesktopPushButton&) { Apply(); });

    group("Selected Impostor", 234, 300);
    m_NameEdit = MakeEdit(ID_NAME, "Name", 8, 252, 180, false);
    // Typing changes just the key under which the next Apply stores; the impostor's other data
    // stays as it is. The name is put in lower case and cut to 63 characters, whereas
    // OnSelectImpostor treats a listed name that long as no selection.
    m_NameEdit->SetChangeHandler([this](pfDesktopEditBox& edit) {
        std::string name = Lower(edit.GetText());
        if (name.size() >= s_NameLimit)
            name.resize(s_NameLimit - 1);
        m_Name = qkString(name.c_str());
    });
    m_ShowSelected = new pfDesktopCheckBox(window, ID_SHOW_SELECTED);
    m_ShowSelected->SetText("Show selected impostor");
    m_ShowSelected->Move(8, 276, 200, 20);
    m_ShowSelected->SetClickHandler([this](pfDesktopCheckBox&, bool) { Apply(); });
    struct Row
    {
        int32_t m_Id;
        const char* m_Label;
    };
    static const Row rows[VALUE_COUNT] = {{ID_X, "Positon X"},
                                          {ID_Y, "Position Y"},
                                          {ID_Z, "Position Z"},
                                          {ID_ORIENTATION, "Orientation"},
                                          {ID_INCLINATION, "Inclinaison"},
                                          {ID_SCALE, "Scale"},
                                          {ID_SCALE_H, "ScaleH"}};
    static const char* const nudgeTexts[4] = {"+", "++", "-", "--"};
    for (int32_t value = 0; value < VALUE_COUNT; ++value)
    {
        const int32_t y = 300 + value * 26;
        // The two scale rows need captions that OnDiffScale can rename or grey out later, so these
        // are made here and kept. MakeEdit gets no label for them and leaves the field at x = 8,
        // hence the move to 94, where the other rows have theirs.
        const bool labelled = value == VALUE_SCALE || value == VALUE_SCALE_H;
        m_Values[value] = MakeEdit(rows[value].m_Id, labelled ? nullptr : rows[value].m_Label, 8, y, 70, true);
        if (labelled)
        {
            auto* label = new pfDesktopLabel(window, value == VALUE_SCALE ? ID_SCALE_LABEL : ID_SCALE_H_LABEL);
            label->SetText(rows[value].m_Label);
            label->Move(8, y, 84, 20);
            m_Values[value]->Move(94, y, 70, 20);
            (value == VALUE_SCALE ? m_ScaleLabel : m_ScaleHLabel) = label;
        }
        for (int32_t k = 0; k < 4; ++k)
        {
            // Four entries of s_Nudges belong to each row, and the same index serves for the
            // button, so Refresh can go from a held button straight to its value and step.
            const uint32_t index = uint32_t(value * 4 + k);
            auto* button = new pfDesktopPushButton(window, s_Nudges[index].m_Id);
            button->SetText(nudgeTexts[k]);
            button->Move(170 + k * 28, y, 26, 20);
            m_NudgeButtons[index] = button;
        }
    }
    m_DiffScale = new pfDesktopCheckBox(window, ID_DIFF_SCALE);
    m_DiffScale->SetText("Diff Scale");
    m_DiffScale->Move(8, 484, 120, 20);
    m_DiffScale->SetClickHandler([this](pfDesktopCheckBox&, bool) { OnDiffScale(); });
    auto* texture = new pfDesktopLabel(window, -1);
    texture->SetText("Texture");
    texture->Move(8, 508, 84, 20);
    m_Textures = new pfDesktopComboBox(window, ID_TEXTURE);
    m_Textures->Move(94, 506, 186, 24);
    m_Textures->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { Apply(); });
    // The box must exist by now. The palette starts with one common scale for width and height.
    OnDiffScaleShown(false);

    group("Octogon creator", 538, 110);
    m_OctagonTexture = MakeEdit(ID_OCTAGON_TEXTURE, "Assign texture", 8, 556, 180, false);
    m_OctagonScale = MakeEdit(ID_OCTAGON_SCALE, "Scale", 8, 580, 60, false);
    m_OctagonScaleH = MakeEdit(ID_OCTAGON_SCALE_H, "ScaleH", 8, 604, 60, false);
    m_OctagonZ = MakeEdit(ID_OCTAGON_Z, "Pos Z", 158, 580, 40, false);
    MakeButton(ID_OCTAGON_CREATE, "Create", 196, 620, 84)->SetClickHandler([this](pfDesktopPushButton&) {
        OnCreateOctagon();
    });

    group("Impostor shooter", 652, 140);
    m_ShooterName = MakeEdit(ID_SHOOTER_NAME, "Name", 8, 670, 180, false);
    auto* width = new pfDesktopLabel(window, -1);
    width->SetText("Width");
    width->Move(8, 696, 50, 20);
    m_Widths = new pfDesktopComboBox(window, ID_WIDTH);
    m_Widths->Move(60, 694, 80, 24);
    auto* height = new pfDesktopLabel(window, -1);
    height->SetText("Height");
    height->Move(146, 696, 50, 20);
    m_Heights = new pfDesktopComboBox(window, ID_HEIGHT);
    m_Heights->Move(198, 694, 80, 24);
    m_Fov = MakeEdit(ID_FOV, "Fov", 8, 722, 60, false);
    m_Pitch = MakeEdit(ID_PITCH, "dPitch", 8, 746, 60, false);
    MakeButton(ID_SHOOT, "Shoot !", 196, 766, 84)->SetClickHandler([this](pfDesktopPushButton&) { OnShoot(); });
}

// Looks up a field by its id. An unknown id does not give null but the first field made, which is
// the frame's texture name, so a wrong id goes unnoticed by the caller.
pfDesktopEditBox& cImpostorPalette::GetEdit(int32_t id)
{
    for (uint32_t i = 0; i < m_EditCount; ++i)
        if (m_Edits[i].m_Id == id)
            return *m_Edits[i].m_Edit;
    return *m_Edits[0].m_Edit;
}

// Searches the nudge buttons first, since MakeButton does not know them, and then the others. An
// unknown id gives the first button made, "Edit Frame".
pfDesktopPushButton& cImpostorPalette::GetButton(int32_t id)
{
    for (uint32_t i = 0; i < s_NudgeCount; ++i)
        if (s_Nudges[i].m_Id == id)
            return *m_NudgeButtons[i];
    for (uint32_t i = 0; i < m_ButtonCount; ++i)
        if (m_Buttons[i].m_Id == id)
            return *m_Buttons[i].m_Button;
    return *m_Buttons[0].m_Button;
}

// Hands the 3-D view the address of the click flag and of the mouse position, and a test that uses
// this palette. The view writes through them and Refresh reads them, so the palette must live as
// long as the routes are in use.
void cImpostorPalette::Attach(CRenderView::Routes& routes)
{
    routes.m_ImpostorVisible = [this] { return IsWindowVisible(); };
    routes.m_ImpostorCursor = m_Mouse;
    routes.m_ImpostorClick = &m_Click;
}

// A negative coordinate means that the corner is not set. Zero is a valid screen position, which
// is why the tests elsewhere are "< 0" and ">= 0".
void cImpostorPalette::ClearFrame()
{
    m_First[0] = m_First[1] = -1.0f;
    m_Second[0] = m_Second[1] = -1.0f;
}

int32_t cImpostorPalette::OnActivate()
{
    RefillLists();
    ClearFrame();
    m_FrameEdit = false;
    // The items go in by the order of s_Sizes, because OnShoot uses the selected position as an
    // index into that array. Sorting or filtering the items would make it shoot at another size
    // than the one shown.
    for (pfDesktopComboBox* sizes : {m_Widths, m_Heights})
    {
        sizes->Clear();
        for (int32_t size : s_Sizes)
            sizes->AddItem(std::to_string(size));
    }
    m_Widths->SetSelection(3);
    m_Heights->SetSelection(2);
    m_Fov->SetText("45");
    m_Pitch->SetText("7");
    m_OctagonScale->SetText("12.0");
    m_OctagonScaleH->SetText("12.0");
    m_OctagonZ->SetText("2000.0");
    return 0;
}

// Scales start at 1 and the other values at 0. The comparison relies on the two scales being the
// last of the values.
void cImpostorPalette::ResetFields()
{
    for (int32_t value = 0; value < VALUE_COUNT; ++value)
        m_Values[value]->SetText(value >= VALUE_SCALE ? "1" : "0");
}

// Rebuilds both lists from the module and drops the current impostor. Without a module the lists
// stay empty.
void cImpostorPalette::RefillLists()
{
    m_List->ResetContent();
    m_Textures->Clear();
    // The name field is emptied, and with it the current name.
    m_NameEdit->SetText("");
    // With an empty name Refresh neither highlights, nudges nor moves an impostor, so nothing goes
    // on being stored under a name that may no longer exist.
    m_Name = qkString("");
    ResetFields();
    const envImpostorModule* module = Module();
    if (module == nullptr)
        return;
    qkVString names;
    module->ListImpostorNames(names);
    std::vector<std::string> sorted;
    for (const qkString& name : names)
        sorted.emplace_back(name.c_str());
    // The order is by character code, so capitals come before small letters: "Wall" stands before
    // "tree".
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted)
        m_List->AddString(name);
    qkVString textures;
    module->ListTextureNames(textures);
    // The vector is used again for the textures; without this the impostors' names would turn up
    // among them.
    sorted.clear();
    for (const qkString& name : textures)
        sorted.emplace_back(name.c_str());
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted)
        m_Textures->AddItem(name);
}

// Makes the listed impostor the current one. The steps depend on each other: the fields are filled
// first, the "Diff Scale" box is then set from them, and OnDiffScale comes last because it adapts
// the controls and stores.
void cImpostorPalette::OnSelectImpostor()
{
    const int32_t selection = m_List->GetSelection();
    std::string name = selection >= 0 ? Lower(m_List->GetString(size_t(selection))) : std::string();
    if (name.size() >= s_NameLimit)
        name.clear();
    m_Name = qkString(name.c_str());
    if (name.empty())
    {
        ResetFields();
        return;
    }
    ShowImpostor();
    // The box must be right before OnDiffScale runs: with it off, Store copies the width scale
    // over the height scale. Fields of "1.00" and "2.50" switch it on. The texts are compared, so
    // 1.001 and 1.004 both read "1.00" and count as equal.
    OnDiffScaleShown(Number(m_Values[VALUE_SCALE_H]->GetText()) != Number(m_Values[VALUE_SCALE]->GetText()));
    OnDiffScale();
}

// Copies the current impostor from the module to the fields. When the module does not know the
// name, the fields keep what they show.
void cImpostorPalette::ShowImpostor()
{
    envImpostorModule* module = Module();
    qkString texture;
    P3f position(0.0f, 0.0f, 0.0f);
    float yaw = 0.0f;
    float pitch = 0.0f;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    if (module == nullptr || !module->GetImpostor(m_Name, texture, position, yaw, pitch, widthScale, heightScale))
        return;
    for (size_t i = 0; i < m_Textures->GetItemCount(); ++i)
        if (m_Textures->GetItem(i) == Lower(texture.c_str()))
            m_Textures->SetSelection(int32_t(i));
    m_NameEdit->SetText(m_Name.c_str());
    m_Values[VALUE_X]->SetText(IntegerText(position.x));
    m_Values[VALUE_Y]->SetText(IntegerText(position.y));
    m_Values[VALUE_Z]->SetText(IntegerText(position.z));
    // The module holds radians and the fields whole degrees: 1.6 radians are 91.67 degrees and
    // show as "91".
    m_Values[VALUE_ORIENTATION]->SetText(IntegerText(yaw * s_DegreesPerRadian));
    m_Values[VALUE_INCLINATION]->SetText(IntegerText(pitch * s_DegreesPerRadian));
    m_Values[VALUE_SCALE]->SetText(ScaleText(widthScale));
    m_Values[VALUE_SCALE_H]->SetText(ScaleText(heightScale));
}

// Sets just the box. Enabling the height controls and renaming the caption is left to OnDiffScale.
void cImpostorPalette::OnDiffScaleShown(bool checked)
{
    m_DiffScale->SetChecked(checked);
}

// Brings the height scale's field, buttons and caption in line with the box, then stores, so that
// switching the box off makes the height scale equal to the width scale at once.
void cImpostorPalette::OnDiffScale()
{
    const bool checked = m_DiffScale->IsChecked();
    m_Values[VALUE_SCALE_H]->Enable(checked);
    for (uint32_t i = 0; i < s_NudgeCount; ++i)
        if (s_Nudges[i].m_Value == VALUE_SCALE_H)
            m_NudgeButtons[i]->Enable(checked);
    m_ScaleHLabel->Enable(checked);
    m_ScaleLabel->SetText(checked ? "ScaleW" : "Scale");
    Apply();
}

// False, with texture left as it was, when nothing is selected or the name is empty or has 64
// characters or more. Apply and the nudge step of Refresh depend on it, since an impostor is not
// stored without a texture.
bool cImpostorPalette::SelectedTexture(qkString& texture) const
{
    const int32_t selection = m_Textures->GetSelection();
    if (selection < 0)
        return false;
    const std::string text = Lower(m_Textures->GetItem(size_t(selection)));
    if (text.empty() || text.size() >= s_NameLimit)
        return false;
    texture = qkString(text.c_str());
    return true;
}

void cImpostorPalette::ReadValues(float values[VALUE_COUNT]) const
{
    for (int32_t value = 0; value < VALUE_COUNT; ++value)
        values[value] = Number(m_Values[value]->GetText());
}

// Brings the values within their limits and hands them to the module in radians. The caller's
// array is changed: 370 degrees become 10, -370 become -10, and a scale of 0 becomes 0.1.
void cImpostorPalette::Store(const qkString& texture, float values[VALUE_COUNT])
{
    // The copy comes before the lower limit is applied, so both scales pass through the same limit
    // and stay equal.
    if (!m_DiffScale->IsChecked())
        values[VALUE_SCALE_H] = values[VALUE_SCALE];
    // An angle keeps its sign and stays within a turn; a scale is at least 0.1.
    values[VALUE_ORIENTATION] = std::fmod(values[VALUE_ORIENTATION], 360.0f);
    values[VALUE_INCLINATION] = std::fmod(values[VALUE_INCLINATION], 360.0f);
    values[VALUE_SCALE] = std::max(values[VALUE_SCALE], 0.1f);
    values[VALUE_SCALE_H] = std::max(values[VALUE_SCALE_H], 0.1f);
    if (envImpostorModule* module = Module())
        module->SetImpostor(m_Name, texture, P3f(values[VALUE_X], values[VALUE_Y], values[VALUE_Z]),
                            values[VALUE_ORIENTATION] * s_Pi / 180.0f, values[VALUE_INCLINATION] * s_Pi / 180.0f,
                            values[VALUE_SCALE], values[VALUE_SCALE_H]);
}

// The common end of the field, box and texture handlers. It stores the whole set of values, not
// just the changed one, under the current name.
void cImpostorPalette::Apply()
{
    qkString texture;
    if (!SelectedTexture(texture))
        return;
    float values[VALUE_COUNT];
    ReadValues(values);
    Store(texture, values);
}

void cImpostorPalette::SetValueText(Value value, float number)
{
    m_Values[value]->SetText(IntegerText(number));
}

// One pass of the palette's work; nothing is done while it is hidden or there is no module. The
// order matters: a refill in step 3 clears the current name, so the nudge and the ground pick
// after it do not act on an outdated selection.
void cImpostorPalette::Refresh()
{
    envImpostorModule* module = Module();
    if (module == nullptr || !IsWindowVisible())
        return;
    // 1. The highlight.
    if (!m_Name.IsEmpty() && m_ShowSelected->IsChecked())
        module->m_Highlighted = m_Name;
    // 2. The frame's preview, to the mouse while its second corner is not set.
    if (m_FrameEdit && m_First[0] >= 0.0f)
    {
        module->m_DebugLine[0] = m_First[0];
        module->m_DebugLine[1] = m_First[1];
        // With one corner set, the line's other end follows the mouse; with both set, it stays
        // fixed.
        const bool second = m_Second[0] >= 0.0f;
        module->m_DebugLine[2] = second ? m_Second[0] : m_Mouse[0];
        module->m_DebugLine[3] = second ? m_Second[1] : m_Mouse[1];
    }
    // 3. The lists after a change of the module's.
    if (module->IsModified())
    {
        // The mark is taken back before the refill, so one change leads to one refill and not to
        // one in each pass.
        module->SetModified(false);
        RefillLists();
    }
    // 4. The first held nudge button's step.
    qkString texture;
    if (!m_Name.IsEmpty() && SelectedTexture(texture))
        for (uint32_t i = 0; i < s_NudgeCount; ++i)
            if (m_NudgeButtons[i]->IsHeld())
            {
                float values[VALUE_COUNT];
                ReadValues(values);
                // The step starts from the field's text: "100" with the +10 button is stored as
                // 110. A scale of "0.50" with the -1 button comes to -0.5, which Store raises to
                // 0.1.
                values[s_Nudges[i].m_Value] += s_Nudges[i].m_Step;
                Store(texture, values);
                // Reads the values back from the module, so the next step starts from what was
                // stored after the limits and not from the raw sum.
                ShowImpostor();
                break;
            }
    // 5. The click of the 3-D view.
    if (m_Click != 0)
    {
        // Outside frame editing a click moves the selected impostor, provided "Show selected
        // impostor" is on. During frame editing clicks set corners instead: the first click one
        // corner, the second the other, and a third starts a new frame.
        if (!m_FrameEdit)
        {
            float x = 0.0f;
            float y = 0.0f;
            if (!m_Name.IsEmpty() && m_ShowSelected->IsChecked() && PickGround(m_Mouse[0], m_Mouse[1], x, y))
            {
                SetValueText(VALUE_X, x);
                SetValueText(VALUE_Y, y);
                // PickGround meets the plane z = 0, so the height goes to 0 together with the new
                // X and Y.
                SetValueText(VALUE_Z, 0.0f);
                Apply();
            }
        }
        else if (m_First[0] < 0.0f)
        {
            m_First[0] = m_Mouse[0];
            m_First[1] = m_Mouse[1];
        }
        else if (m_Second[0] < 0.0f)
        {
            m_Second[0] = m_Mouse[0];
            m_Second[1] = m_Mouse[1];
        }
        else
        {
            m_First[0] = m_Mouse[0];
            m_First[1] = m_Mouse[1];
            // Unsetting the second corner makes the preview follow the mouse again and lets the
            // next click set it.
            m_Second[0] = m_Second[1] = -1.0f;
        }
        // The view sets the flag and this pass takes it back; otherwise the same click would be
        // handled again in the next pass.
        m_Click = 0;
    }
}

// Finds where the ray under the mouse meets the plane z = 0. It is false without a current camera,
// and also for a ray that is level, rises, points straight down or starts at or below the plane.
bool cImpostorPalette::PickGround(float x, float y, float& groundX, float& groundY)
{
    const genCameraModule* cameras = genCameraModule::Get();
    const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    qgCamera::Rect viewport;
    viewport.m_Width = float(fwkFrameWnd::GetScreenWidth());
    viewport.m_Height = float(fwkFrameWnd::GetScreenHeight());
    qgCamera::Ray ray;
    camera->ComputeCursorRay(ray, x, y, viewport);
    const P3f& o = ray.m_Origin;
    const P3f& d = ray.m_Direction;
    // A ray that does not come down from above the ground meets it nowhere under the mouse.
    if (d.z >= 0.0f || (d.x == 0.0f && d.y == 0.0f) || o.z <= 0.0f)
        return false;
    // t is the way along the ray to height 0. From (0, 0, 100) in the direction (0.6, 0, -0.8) it
    // is 100 / 0.8 = 125, which gives the ground point (75, 0).
    const float t = o.z / std::fabs(d.z);
    groundX = o.x + t * d.x;
    groundY = o.y + t * d.y;
    // A nearly level ray can make t so large that the result overflows. Both outputs are already
    // written then, so a caller must not use them after false.
    return std::isfinite(groundX) && std::isfinite(groundY);
}

// Takes no picture itself but leaves the phase, name and rectangle in the module. The name is
// checked first, so a refused one leaves the module unchanged.
void cImpostorPalette::OnSaveFrame()
{
    envImpostorModule* module = Module();
    if (module == nullptr)
        return;
    std::string name = Lower(m_FrameTexture->GetText());
    // An empty field is allowed and stands for the name "temp".
    if (name.empty())
        name = "temp";
    if (!IsPlainName(name))
    {
        qkREPORT(qkERR_WARNING, "cImpostorPalette: the frame's texture name %s is not a plain name", name.c_str());
        return;
    }
    module->m_ShotPhase = 3;
    module->m_ShotName = qkString(name.c_str());
    // Four zeros are handed on when frame editing is off or a corner is missing.
    int32_t rect[4] = {0, 0, 0, 0};
    if (m_FrameEdit && m_First[0] >= 0.0f && m_First[1] >= 0.0f && m_Second[0] >= 0.0f && m_Second[1] >= 0.0f)
    {
        // The corners may be clicked in any order, so they are sorted into smallest and largest:
        // (300, 50) and (100, 200) give 100, 50, 300, 200.
        rect[0] = int32_t(std::min(m_First[0], m_Second[0]));
        rect[1] = int32_t(std::min(m_First[1], m_Second[1]));
        rect[2] = int32_t(std::max(m_First[0], m_Second[0]));
        rect[3] = int32_t(std::max(m_First[1], m_Second[1]));
    }
    std::copy(rect, rect + 4, module->m_ShotRect);
}

// Numbers that cannot be read go to the module as 0. The list is not refilled here; Refresh does
// it when the module is marked as modified.
void cImpostorPalette::OnCreateOctagon()
{
    if (envImpostorModule* module = Module())
        module->CreateOctagon(qkString(m_OctagonTexture->GetText().c_str()), Number(m_OctagonScale->GetText()),
                              Number(m_OctagonScaleH->GetText()), Number(m_OctagonZ->GetText()));
}

bool cImpostorPalette::OnShoot()
{
    envImpostorModule* module = Module();
    if (module == nullptr)
        return false;
    const int32_t widthIndex = m_Widths->GetSelection();
    const int32_t heightIndex = m_Heights->GetSelection();
    // The index is checked because it is negative when nothing is selected; a fixed size then
    // takes the place of the missing one.
    const int32_t width = widthIndex >= 0 && widthIndex < 4 ? s_Sizes[widthIndex] : 512;
    const int32_t height = heightIndex >= 0 && heightIndex < 4 ? s_Sizes[heightIndex] : 256;
    const float fov = Number(m_Fov->GetText()) * s_Pi / 180.0f;
    // The field holds a positive angle and the module gets it negated: "7" becomes about -0.122
    // radians, while a Fov of "45" becomes about 0.785.
    const float pitch = -(Number(m_Pitch->GetText()) * s_Pi / 180.0f);
    const std::string name = m_ShooterName->GetText();
    // The pictures go to the folder the texture list reads.
    const std::string path = std::string(envImpostorModule::PICTURE_FOLDER) + name;
    const bool plain = IsPlainName(name);
    // A name that is not plain ends the test before the module is called, so no picture is written
    // under a path that leads out of the folder.
    const bool shot = plain && module->ShootImpostors(qkString(path.c_str()), width, height, fov, pitch);
    // Refilled after success and failure alike, so new pictures can appear in the texture list.
    // This also drops the current impostor.
    RefillLists();
    char text[512];
    if (shot)
    {
        std::snprintf(text, sizeof(text), "%s*.tga exported.", path.c_str());
        pfMessageBox("Shoot done !", text, pfMessageBoxButtons::Ok, pfMessageBoxIcon::None);
    }
    else
    {
        // The name may be of any length here, since refused names end up in this message too;
        // snprintf cuts the text to the buffer.
        std::snprintf(text, sizeof(text), "Unable to export %s*.tga.", path.c_str());
        pfMessageBox("Shoot error !", text, pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
    }
    return shot;
}
