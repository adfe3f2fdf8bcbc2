// cFrontierGameEditor: the frontier module's borders and camera limits in edits, and their defaults' file.
#include "cFrontierGameEditor.h"

#include "GameFrontiersModule.h"
#include "cVirtualTable.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPushButton.h"
#include "qkIniEditable.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <strings.h>
#include <vector>

namespace {

// A bare name, not a path; FindFile asks the virtual file table where the file lies.
const char* const s_FileName = "GameFrontiers.ini";
// The camera types by index, as the camera parameters name them.
const char* const s_CameraNames[GameFrontiersModule::CAMERA_TYPES] = {
    "Street",     "Neighbour", "Game",        "Mappy",    "FirstPerson", "SevenDollar",
    "PostalCard", "Free",      "ThirdPerson", "HighGame", "Up",          "FPS"};
// The file's names of the default borders, in the module's order of its fixed sizes (west, east, north, south),
// and of the camera limits, in its order of the camera sides (north, west, south, east).
const char* const s_BorderKeys[4] = {"WEST_FORBIDDEN_SIZE", "EAST_FORBIDDEN_SIZE", "NORTH_FORBIDDEN_SIZE",
                                     "SOUTH_FORBIDDEN_SIZE"};
// Patterns filled with the camera's name in capitals: side 1 of "Street" gives
// WEST_FORBIDDEN_SIZE_CAM_STREET. The order must match the side index of m_CameraBases, which
// differs from that of the borders.
const char* const s_CameraKeys[4] = {"NORTH_FORBIDDEN_SIZE_CAM_%s", "WEST_FORBIDDEN_SIZE_CAM_%s",
                                     "SOUTH_FORBIDDEN_SIZE_CAM_%s", "EAST_FORBIDDEN_SIZE_CAM_%s"};
// Each value of the file is the key "Size" of the section its name gives, as the module reads it.
const char* const s_ValueKey = "Size";

// The edits of a border set in the module's side order (west, east, north, south).
const int32_t s_DefaultBorderIds[4] = {cFrontierGameEditor::ID_DEFAULT_WEST, cFrontierGameEditor::ID_DEFAULT_EAST,
                                       cFrontierGameEditor::ID_DEFAULT_NORTH, cFrontierGameEditor::ID_DEFAULT_SOUTH};
// Index 1 is east here but west in the camera tables, so an index from one kind of table must not
// be used in the other.
const int32_t s_LevelBorderIds[4] = {cFrontierGameEditor::ID_LEVEL_WEST, cFrontierGameEditor::ID_LEVEL_EAST,
                                     cFrontierGameEditor::ID_LEVEL_NORTH, cFrontierGameEditor::ID_LEVEL_SOUTH};
// The camera columns in the camera side order (north, west, south, east), then the coefficient.
const int32_t s_CameraIds[2][5] = {{cFrontierGameEditor::ID_CAM_DEFAULT_NORTH, cFrontierGameEditor::ID_CAM_DEFAULT_WEST,
                                    cFrontierGameEditor::ID_CAM_DEFAULT_SOUTH, cFrontierGameEditor::ID_CAM_DEFAULT_EAST,
                                    cFrontierGameEditor::ID_CAM_DEFAULT_COEF},
                                   {cFrontierGameEditor::ID_CAM_LEVEL_NORTH, cFrontierGameEditor::ID_CAM_LEVEL_WEST,
                                    cFrontierGameEditor::ID_CAM_LEVEL_SOUTH, cFrontierGameEditor::ID_CAM_LEVEL_EAST,
                                    cFrontierGameEditor::ID_CAM_LEVEL_COEF}};

// "%d" of the value truncated toward zero; a value outside the integers shows as 0.
std::string ShowTruncated(float value)
{
    // -12.7 shows as "-12", while 1e12 and a value that is not a number show as "0". The range is
    // tested before the conversion, because converting a double outside int32_t's range is
    // undefined.
    const double truncated = std::trunc(double(value));
    const int32_t shown =
        std::isfinite(truncated) && truncated >= -2147483648.0 && truncated <= 2147483647.0 ? int32_t(truncated) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", shown);
    return text;
}

// A typed real number; a text that is not a finite number leaves the value as it was.
void ReadNumber(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(start, &end);
    // The leading number counts, so "12abc" gives 12; an empty text, "abc" or "inf" leaves the
    // value alone. The limit lies just under the largest float, so the conversion below cannot
    // overflow.
    if (end == start || !std::isfinite(read) || std::fabs(read) > 3.4e38)
        return;
    value = float(read);
}

} // namespace

// Builds the two groups, borders and camera limits, from the id tables above. The edits write into
// the module as they change, and the two save buttons write the module's default values to the
// file.
cFrontierGameEditor::cFrontierGameEditor(pfDesktopWindow* parent)
    : CPaletteBase(s_TemplateId, "Game Frontiers Palette", parent)
{
    pfDesktopWindow* window = GetWindow();
    if (parent == nullptr)
        window->Move(0, 0, 300, 720);
    const auto label = [window](const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, -1);
        made->SetText(text);
        made->Move(x, y, width, 18);
    };
    const auto group = [window](const char* text, int32_t x, int32_t y, int32_t width, int32_t height) {
        auto* made = new pfDesktopGroupBox(window, -1);
        made->SetText(text);
        made->Move(x, y, width, height);
    };
    // The handler passes on neither the edit nor its text: the action given here reads a whole
    // group of edits again through their ids.
    const auto edit = [this, window](int32_t id, int32_t x, int32_t y, std::function<void()> changed) {
        auto* made = new pfDesktopEditBox(window, id);
        made->Move(x, y, 70, 22);
        made->SetChangeHandler([changed = std::move(changed)](pfDesktopEditBox&) { changed(); });
    };
    const auto check = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                                std::function<void(bool)> clicked) {
        auto* made = new pfDesktopCheckBox(window, id);
        made->SetText(text);
        made->Move(x, y, width, 20);
        made->SetClickHandler([clicked = std::move(clicked)](pfDesktopCheckBox&, bool checked) { clicked(checked); });
    };
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                                 std::function<void()> clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, width, 24);
        made->SetClickHandler([clicked = std::move(clicked)](pfDesktopPushButton&) { clicked(); });
    };

    label("Game Frontiers palette", 8, 6, 280);
    group("Game Frontiers", 4, 28, 290, 348);
    group("Default borders", 10, 48, 278, 170);
    label("(in GameFrontiers.ini)", 18, 66, 260);
    // The order on screen, which is not the order of the module's border sizes. The two id arrays
    // below follow the screen, so that each label stands beside its own edit; ReadBorders uses the
    // tables in the module's order instead.
    const char* const sides[4] = {"North", "West", "South", "East"};
    const int32_t defaultIds[4] = {ID_DEFAULT_NORTH, ID_DEFAULT_WEST, ID_DEFAULT_SOUTH, ID_DEFAULT_EAST};
    const int32_t levelIds[4] = {ID_LEVEL_NORTH, ID_LEVEL_WEST, ID_LEVEL_SOUTH, ID_LEVEL_EAST};
    for (int32_t i = 0; i < 4; ++i)
    {
        label(sides[i], 18, 88 + 24 * i, 60);
        edit(defaultIds[i], 90, 86 + 24 * i, [this] { ReadBorders(false); });
    }
    button(ID_SAVE_BORDERS, "Save Default Borders", 90, 186, 180, [this] { SaveDefaultBorders(); });
    check(ID_USE_LEVEL_BORDERS, "Use Specific Level Values", 10, 224, 270, [this](bool checked) {
        // The flag has the opposite sense of the box: 1 means the sizes of the file are in use, so
        // a checked box stores 0. OnActivate inverts it in the same way.
        if (GameFrontiersModule* module = Module())
            module->m_IniSizesFlag = checked ? 0 : 1;
        // Called even without a module, so the edits agree with the box in any case.
        EnableBorderEdits();
    });
    for (int32_t i = 0; i < 4; ++i)
    {
        label(sides[i], 18, 252 + 24 * i, 60);
        edit(levelIds[i], 90, 250 + 24 * i, [this] { ReadBorders(true); });
    }
    label("(Saved with level)", 170, 252, 120);
    check(ID_SHOW_BORDERS, "See current limits (red)", 10, 350, 270, [this](bool checked) {
        if (GameFrontiersModule* module = Module())
            module->m_GlobalBandFlag = checked ? 1 : 0;
    });

    group("Camera Limits", 4, 380, 290, 300);
    m_CameraCombo = new pfDesktopComboBox(window, ID_CAMERA);
    m_CameraCombo->Move(10, 400, 278, 24);
    m_CameraCombo->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) { ChooseCamera(selection); });
    check(ID_USE_LEVEL_CAMERA, "Use :  Specific to level   /   Default", 10, 430, 280, [this](bool checked) {
        // Not inverted, unlike the border flag: here 1 means the level's own values.
        if (GameFrontiersModule* module = Module())
            module->m_MapCameraSizesFlag = checked ? 1 : 0;
        EnableCameraColumns();
    });
    const char* const rows[5] = {"North", "West", "South", "East", "Coef Orientation Frontier"};
    // Rows 0 to 3 are the sides and row 4 the coefficient, matching the columns of s_CameraIds.
    // The level's set, index 1, stands on the left at 120 and the default set, index 0, at 200, in
    // the order of the box's text above.
    for (int32_t i = 0; i < 5; ++i)
    {
        label(rows[i], 18, 458 + 26 * i, 100);
        // The level column's edits of the four sides read the whole column; the coefficient has its own entry.
        edit(s_CameraIds[1][i], 120, 456 + 26 * i, [this] { ReadCamera(true); });
        edit(s_CameraIds[0][i], 200, 456 + 26 * i, [this] { ReadCamera(false); });
    }
    check(ID_SHOW_CAMERA, "See current limits (yellow)", 10, 590, 270, [this](bool checked) {
        if (GameFrontiersModule* module = Module())
            module->m_CameraBandFlag = checked ? 1 : 0;
    });
    button(ID_SAVE_CAMERA, "Save Current Camera Default Limits", 10, 618, 278, [this] { SaveCameraDefaults(); });
}

cFrontierGameEditor::~cFrontierGameEditor() = default;

// A source set in m_Source takes precedence over the terrain's module, even when it returns null.
GameFrontiersModule* cFrontierGameEditor::Module() const
{
    if (m_Source)
        return m_Source();
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetFrontiersModule() : nullptr;
}

// An index outside the camera types, such as one for no camera, gives an empty text. CameraOfName
// turns that text back into s_NoCamera.
const char* cFrontierGameEditor::CameraName(int32_t camera)
{
    return camera >= 0 && camera < GameFrontiersModule::CAMERA_TYPES ? s_CameraNames[camera] : "";
}

int32_t cFrontierGameEditor::CameraOfName(const std::string& name)
{
    // Letter case is ignored and the result is the index in s_CameraNames, the one the module's
    // camera arrays use.
    for (int32_t camera = 0; camera < GameFrontiersModule::CAMERA_TYPES; ++camera)
        if (!name.empty() && strcasecmp(name.c_str(), s_CameraNames[camera]) == 0)
            return camera;
    return s_NoCamera;
}

// An empty string stands for both a missing file table and a file it does not know; callers test
// for it before loading.
std::string cFrontierGameEditor::FindFile()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(s_FileName) : nullptr;
    return path != nullptr ? std::string(path->c_str()) : std::string();
}

bool cFrontierGameEditor::LoadIni(const std::string& path)
{
    // Loaded into a new object that replaces m_Ini only on success, so a failed load keeps the
    // earlier file and its path.
    auto ini = std::make_unique<qkIniEditable>();
    if (!ini->Load(qkString(path.c_str()), true, true))
        return false;
    m_Ini = std::move(ini);
    m_IniPath = path;
    return true;
}

int32_t cFrontierGameEditor::OnActivate()
{
    // The file is loaded on the first activation that finds it and kept afterwards; WriteIni
    // reloads it after each save.
    if (m_Ini == nullptr)
    {
        const std::string path = FindFile();
        if (!path.empty())
            LoadIni(path);
    }
    GameFrontiersModule* module = Module();
    // The boxes are set before the two Enable calls below, which read the boxes and not the
    // module. Without a module all boxes are cleared and the edits are emptied.
    GetCheck(ID_USE_LEVEL_BORDERS).SetChecked(module != nullptr && module->m_IniSizesFlag == 0);
    GetCheck(ID_USE_LEVEL_CAMERA).SetChecked(module != nullptr && module->m_MapCameraSizesFlag != 0);
    GetCheck(ID_SHOW_BORDERS).SetChecked(module != nullptr && module->m_GlobalBandFlag != 0);
    GetCheck(ID_SHOW_CAMERA).SetChecked(module != nullptr && module->m_CameraBandFlag != 0);
    for (int32_t side = 0; side < 4; ++side)
    {
        GetEdit(s_DefaultBorderIds[side]).SetText(module != nullptr ? ShowTruncated(module->m_IniSizes[side]) : "");
        GetEdit(s_LevelBorderIds[side]).SetText(module != nullptr ? ShowTruncated(module->m_MapSizes[side]) : "");
    }
    EnableBorderEdits();
    EnableCameraColumns();
    for (const auto& column : s_CameraIds)
        for (int32_t id : column)
            GetEdit(id).SetText("");
    // The camera choice does not survive a new activation: m_Camera, the emptied edits and the
    // combo's selection of -1 together mean that no camera is chosen.
    m_Camera = s_NoCamera;
    // The list is sorted by its texts.
    std::vector<std::string> names(std::begin(s_CameraNames), std::end(s_CameraNames));
    // Sorting separates rows from camera indices: "FPS", camera 11, comes first in row 0, and
    // "Street", camera 0, lands in row 9. Rows must therefore be translated through their text, as
    // ChooseCamera does.
    std::sort(names.begin(), names.end());
    m_CameraCombo->Clear();
    for (const std::string& name : names)
        m_CameraCombo->AddItem(name);
    m_CameraCombo->SetSelection(-1);
    return 0;
}

// Only the display of the limits ends here, in the module and in its two boxes. The sizes and the
// choice between level and default values stay as they are.
void cFrontierGameEditor::OnDeactivate()
{
    if (GameFrontiersModule* module = Module())
    {
        module->m_GlobalBandFlag = 0;
        module->m_CameraBandFlag = 0;
    }
    GetCheck(ID_SHOW_BORDERS).SetChecked(false);
    GetCheck(ID_SHOW_CAMERA).SetChecked(false);
}

// Only the level's edits follow the box; the default borders stay editable, since they can be
// changed and saved while the level uses its own.
void cFrontierGameEditor::EnableBorderEdits()
{
    const bool level = GetCheck(ID_USE_LEVEL_BORDERS).IsChecked();
    for (int32_t id : s_LevelBorderIds)
        GetEdit(id).Enable(level);
}

// Unlike the borders, the two columns exclude each other: one is always enabled and the other
// disabled.
void cFrontierGameEditor::EnableCameraColumns()
{
    const bool level = GetCheck(ID_USE_LEVEL_CAMERA).IsChecked();
    for (int32_t id : s_CameraIds[1])
        GetEdit(id).Enable(level);
    for (int32_t id : s_CameraIds[0])
        GetEdit(id).Enable(!level);
}

void cFrontierGameEditor::ReadBorders(bool level)
{
    GameFrontiersModule* module = Module();
    if (module == nullptr)
        return;
    // The sizes and the id table must be chosen together, as both are indexed by the same side
    // order: west, east, north, south.
    float* sizes = level ? module->m_MapSizes : module->m_IniSizes;
    const int32_t* ids = level ? s_LevelBorderIds : s_DefaultBorderIds;
    // All four edits are read whichever one changed; one whose text is no number leaves its side's
    // size as it was.
    for (int32_t side = 0; side < 4; ++side)
        ReadNumber(GetEdit(ids[side]).GetText(), sizes[side]);
}

void cFrontierGameEditor::ReadCamera(bool level)
{
    GameFrontiersModule* module = Module();
    // Without a chosen camera there is nowhere to store the values, and the range test keeps
    // m_Camera within the module's arrays.
    if (module == nullptr || m_Camera < 0 || m_Camera >= GameFrontiersModule::CAMERA_TYPES)
        return;
    // Index 1 is the level's set and 0 the default one, in the module's arrays as well as in
    // s_CameraIds.
    const int32_t set = level ? 1 : 0;
    for (int32_t side = 0; side < 4; ++side)
        ReadNumber(GetEdit(s_CameraIds[set][side]).GetText(), module->m_CameraBases[set][m_Camera][side]);
    // Entry 4 of the id row is the coefficient, which the module keeps in an array of its own,
    // apart from the four sides.
    ReadNumber(GetEdit(s_CameraIds[set][4]).GetText(), module->m_Coefficients[set][m_Camera]);
}

void cFrontierGameEditor::ChooseCamera(int32_t selection)
{
    const std::string text = selection >= 0 && size_t(selection) < m_CameraCombo->GetItemCount()
                                 ? m_CameraCombo->GetItem(size_t(selection))
                                 : std::string();
    // Set before ShowCamera, which reads it. No selection gives an empty text and so s_NoCamera;
    // ShowCamera then returns at once and the edits keep their texts, while ReadCamera ignores
    // what is typed into them.
    m_Camera = CameraOfName(text);
    ShowCamera();
}

void cFrontierGameEditor::ShowCamera()
{
    const GameFrontiersModule* module = Module();
    if (module == nullptr || m_Camera < 0 || m_Camera >= GameFrontiersModule::CAMERA_TYPES)
        return;
    // Fills both columns, the disabled one too, so the default and the level's values can be
    // compared side by side.
    for (int32_t set = 0; set < 2; ++set)
    {
        for (int32_t side = 0; side < 4; ++side)
            GetEdit(s_CameraIds[set][side]).SetText(ShowTruncated(module->m_CameraBases[set][m_Camera][side]));
        GetEdit(s_CameraIds[set][4]).SetText(ShowTruncated(module->m_Coefficients[set][m_Camera]));
    }
}

// Writes the pending edits to disk and reloads the file. m_Ini must not be null; both save methods
// test that first.
bool cFrontierGameEditor::WriteIni()
{
    // Has to come before Save, so that the values given through SetFloat are part of what is
    // written.
    m_Ini->ApplyEdits();
    // The editable INI copies the old file to "<file>.bak" first, and says so when the file is write-protected.
    const bool saved = m_Ini->Save(true);
    // Reloading makes m_Ini match what is on disk, also after a failed save. Nothing typed is lost
    // by that, since the values live in the module and the next save sets them again.
    const std::string path = FindFile();
    if (!path.empty())
        LoadIni(path);
    // The result tells only whether the save worked; a failed reload does not change it.
    return saved;
}

bool cFrontierGameEditor::SaveDefaultBorders()
{
    const GameFrontiersModule* module = Module();
    if (m_Ini == nullptr || module == nullptr)
        return false;
    // Takes the values from the module, not from the edits' texts. Each goes to a section of its
    // own: side 0 to the key Size in the section WEST_FORBIDDEN_SIZE.
    for (int32_t side = 0; side < 4; ++side)
        m_Ini->SetFloat(s_BorderKeys[side], s_ValueKey, module->m_IniSizes[side]);
    return WriteIni();
}

// Saves the default set of the chosen camera only; the level's set is not written to this file,
// and the sections of the other cameras are not set.
bool cFrontierGameEditor::SaveCameraDefaults()
{
    const GameFrontiersModule* module = Module();
    if (m_Ini == nullptr || module == nullptr || m_Camera < 0 || m_Camera >= GameFrontiersModule::CAMERA_TYPES)
        return false;
    std::string upper = s_CameraNames[m_Camera];
    // The cast to unsigned char is required, because toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The longest name is a north or south section with a camera of 11 letters: 25 characters for
    // NORTH_FORBIDDEN_SIZE_CAM_ and 11 for SEVENDOLLAR make 36, well within 64. A longer camera
    // name must still fit, or snprintf cuts the section short.
    char section[64];
    for (int32_t side = 0; side < 4; ++side)
    {
        std::snprintf(section, sizeof section, s_CameraKeys[side], upper.c_str());
        m_Ini->SetFloat(section, s_ValueKey, module->m_CameraBases[0][m_Camera][side]);
    }
    // The coefficient follows the same scheme under another prefix, for example
    // COEF_ORIENT_CAM_STREET.
    std::snprintf(section, sizeof section, "COEF_ORIENT_CAM_%s", upper.c_str());
    m_Ini->SetFloat(section, s_ValueKey, module->m_Coefficients[0][m_Camera]);
    return WriteIni();
}
