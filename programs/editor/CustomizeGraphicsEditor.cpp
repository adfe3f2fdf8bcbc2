// CustomizeGraphicsEditor: the customization editor's controls, rows, pages, slot edits, catalogue edits and files.
#include "CustomizeGraphicsEditor.h"

#include "CPaletteHost.h"
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "CustomizeTemplateFile.h"
#include "linkParticle.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTreeCtrl.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "proFindPrototype.h"
#include "qgEngineDx.h"
#include "qkCString.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "sgNode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Runs the dialog that gives each slot of a unit its catalogue choices and a percentage, and
// previews the result. TakeUnit sets up the working state: the slot names in m_Slots, a private
// template in m_Template under the same slot indices, and a preview instance. The row and "All"
// buttons change only that template until SaveUnit puts a clone into the shared graphics and
// writes the unit's file, while category and choice edits go to the shared graphics at once. Two
// flags mute handlers while code fills controls, with opposite senses: m_FillingTrees mutes when
// true, m_RefreshGuard when false.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Graphics are stored, found and removed under lower-case names, so "House_A" and "house_a" mean
// the same template.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Number(int32_t value)
{
    // The longest value, "-2147483648", takes 11 characters and the terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// An empty field means a full chance of 100. Other text goes through atoi: "45%" gives 45 and
// "abc" gives 0.
int32_t PercentOf(const std::string& text)
{
    return text.empty() ? 100 : int32_t(std::atoi(text.c_str()));
}

// The overlay widgets of the game screen the editor hides while it is open, in the order they are hidden.
const char* const kHidden[] = {"VIEWPORT", "MAINSCREEN", "ROOT"};
// The widget kind of a video, whose visibility the closing leaves alone.
constexpr int32_t kVideoWidget = 11;

} // namespace

// Builds the fixed controls through small factory lambdas; the slot rows follow at the first
// OnActivate. The factories return the control so that a caller can go on to disable or hide it.
CustomizeGraphicsEditor::CustomizeGraphicsEditor(pfDesktopWindow* parent)
    : CPaletteBase(s_TemplateId, "Building Customization Editor", parent)
{
    pfDesktopWindow* window = GetWindow();
    // Without a parent the editor is a window of its own, and the cast relies on the base class
    // having made a frame for that case.
    if (parent == nullptr)
    {
        window->Move(0, 0, 1012, 730);
        static_cast<pfDesktopFrame*>(window)->SetCloseHandler([this](pfDesktopFrame&) { Close(); });
    }
    const auto label = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, id);
        made->SetText(text);
        made->Move(x, y, width, 18);
        return made;
    };
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, 93, 23);
        // The callable is captured by value, because the factory's parameter is gone long before
        // the first click.
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        return made;
    };
    const auto edit = [window](int32_t id, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopEditBox(window, id);
        made->Move(x, y, width, 22);
        return made;
    };
    const auto list = [this, window](int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, auto chosen) {
        auto* made = new pfDesktopListBox(window, id);
        made->Move(x, y, width, height);
        made->SetSelectionHandler([this, chosen](pfDesktopListBox& box) {
            const int32_t line = box.GetSelection();
            // Selection changes made by code while the trees are filled are ignored, as is a
            // selection of no line.
            if (!m_FillingTrees && line >= 0)
                chosen(box.GetString(size_t(line)));
        });
        return made;
    };
    // The trees show the palette host's shared images: folders 0 and 1, design files 2, units with a template 3.
    const auto tree = [this, window](int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, auto chosen) {
        auto* made = new pfDesktopTreeCtrl(window, id);
        made->Move(x, y, width, height);
        CPaletteHost::GiveTreeImages(*made);
        made->SetSelectionHandler([this, chosen](pfDesktopTreeCtrl& box) {
            const pfDesktopTreeCtrl::Item item = box.GetSelectedItem();
            // ROOT is what the tree answers when nothing is selected, so it never reaches the
            // handler.
            if (!m_FillingTrees && item != pfDesktopTreeCtrl::ROOT)
                chosen(box.GetItemText(item));
        });
        return made;
    };
    const auto combo = [window](int32_t id, int32_t x, int32_t y, int32_t width, auto chosen) {
        auto* made = new pfDesktopComboBox(window, id);
        made->Move(x, y, width, 24);
        made->SetSelectionHandler([chosen](pfDesktopComboBox&, int32_t selection) { chosen(selection); });
        return made;
    };

    // The unit and template trees, with the preview's buttons below them.
    tree(ID_UNITS, 10, 28, 230, 478, [this](const std::string& line) { LoadUnit(line); });
    tree(ID_TEMPLATES, 254, 28, 230, 478, [this](const std::string& line) { LoadUnit(line); });
    button(ID_TEST, "Test", 10, 517, [this] { Test(); });
    button(ID_CENTER_CAMERA, "Center Camera", 110, 517, [this] { CenterCamera(); });
    button(ID_CLEAR, "Clear", 210, 517, [this] { ClearPreview(); });
    button(ID_DESTROY_SELECTED, "Destroy Selected", 310, 517, [this] { DestroySelected(); });
    button(ID_DAY, "Day", 10, 548, [this] { SetDay(); });
    button(ID_NIGHT, "Night", 110, 548, [this] { SetNight(); });
    button(ID_RUN, "Run", 10, 577, [this] { Run(); });
    // No timer runs yet, so Stop starts disabled; Run and Stop then keep one of the two buttons
    // enabled.
    button(ID_STOP, "Stop", 110, 577, [this] { Stop(); })->Enable(false);
    edit(ID_PERIOD, 210, 577, 93);
    button(ID_SAVE_UNIT, "Save Unit", 310, 577, [this] { SaveUnit(); });
    button(ID_LOAD, "Load", 10, 627, [] {
        if (CustomizeGraphicsSuperClass* graphics = Graphics())
            graphics->Load();
    });
    button(ID_SAVE, "Save", 110, 627, [] {
        if (CustomizeGraphicsSuperClass* graphics = Graphics())
            graphics->Save();
    });

    // The catalogue: categories, subcategories and the choices of the pair.
    label(-1, "Category", 500, 30, 70);
    combo(ID_CATEGORY, 570, 28, 150, [this](int32_t index) { SelectCategory(index); });
    label(-1, "SubCategory", 740, 30, 90);
    combo(ID_SUBCATEGORY, 830, 28, 150, [this](int32_t) { FillChoices(); });
    edit(ID_NEW_CATEGORY, 500, 66, 110);
    button(ID_ADD_CATEGORY, "Add", 615, 66, [this] { AddCategory(); });
    button(ID_REMOVE_CATEGORY, "Remove", 712, 66, [] {});
    edit(ID_NEW_SUBCATEGORY, 740, 94, 110);
    button(ID_ADD_SUBCATEGORY, "Add", 740, 66, [this] { AddSubcategory(); });
    button(ID_REMOVE_SUBCATEGORY, "Remove", 855, 94, [] {});
    tree(ID_DESIGN, 500, 124, 250, 210, [](const std::string&) {});
    button(ID_ADD_CHOICE, "Add", 758, 150, [this] { AddChoice(); });
    button(ID_REMOVE_CHOICE, "Remove", 758, 180, [this] { RemoveChoice(); });
    list(ID_CHOICES, 854, 124, 150, 210, [](const std::string&) {});

    // The page line, the type of "Apply All" and "Clear All", and the hidden row templates.
    button(ID_PREVIOUS_PAGE, "<", 500, 323, [this] { PreviousPage(); });
    button(ID_NEXT_PAGE, ">", 596, 323, [this] { NextPage(); });
    label(ID_PAGE, "Static", 696, 326, 50);
    combo(ID_SLOT_TYPE, 750, 323, 90, [](int32_t) {});
    button(ID_APPLY_ALL, "Apply All", 846, 323, [this] { ApplyAll(); });
    button(ID_CLEAR_ALL, "Clear All", 846, 350, [this] { ClearAll(); });
    button(ID_RANDOMIZE_ALL, "Randomize All", 500, 357, [this] { RandomizeAll(); });
    // These five are never shown: MakeRows reads their rectangles to place the real rows, so
    // moving one here moves its whole column.
    label(ID_ROW_LABEL_TEMPLATE, "Static", 496, 395, 97)->Show(false);
    edit(ID_ROW_CHOICES_TEMPLATE, 598, 393, 246)->Show(false);
    edit(ID_ROW_PERCENT_TEMPLATE, 862, 393, 50)->Show(false);
    button(ID_ROW_PICK_TEMPLATE, "Pick", 920, 393, [] {})->Show(false);
    button(ID_ROW_CLEAR_TEMPLATE, "Clear", 958, 393, [] {})->Show(false);

    // The dialog's start: the period, an empty template, the first page and the slot types.
    GetEdit(ID_PERIOD).SetText("1");
    // With a template from the start, the handlers that test m_Template also work before a unit is
    // taken.
    m_Template = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    pfDesktopComboBox& types = GetCombo(ID_SLOT_TYPE);
    // The position in this list is the type number that ApplyAll and ClearAll compare with
    // KindOfDummy, so the order has to agree with the numbers it returns.
    for (const char* type : {"CAR", "TREE", "PLANTE", "DECORATION"})
        types.AddItem(type);
    types.SetSelection(0);
    // Timer 0 is the one that Run starts and Stop kills; each tick tries the template again.
    window->SetTimerHandler([this](pfDesktopWindow&, uint32_t timerId) {
        if (timerId == 0)
            TryTemplate();
    });
}

CustomizeGraphicsEditor::~CustomizeGraphicsEditor()
{
    // DeleteInstance copes with shared graphics that were shut down before the editor, so the two
    // may end in either order.
    DeleteInstance();
    if (m_Template != nullptr)
        qkDELETE(m_Template);
    EmptyPreview();
}

// Asked for anew at each use and not kept, because the shared graphics can go away with the world
// while the dialog lives. Callers have to handle null.
CustomizeGraphicsSuperClass* CustomizeGraphicsEditor::Graphics()
{
    return CustomizeGraphicsSuperClass::Get();
}

// Only stores the paths. The trees show them at the next FillUnitTrees, so set them before
// OnActivate.
void CustomizeGraphicsEditor::SetDesignFolders(const std::string& buildings, const std::string& houses,
                                               const std::string& design)
{
    m_BuildingsFolder = buildings;
    m_HousesFolder = houses;
    m_DesignFolder = design;
}

// The kind is the first id of a column, such as ID_ROW_PICK, not a number from 0 to 4. An unknown
// kind or a row outside 0 to s_Rows - 1 gives null.
pfDesktopWindow* CustomizeGraphicsEditor::GetRowControl(int32_t kind, int32_t row) const
{
    // Same order as the first index of m_Rows: label, choices, percentage, pick, clear. MakeRows
    // fills the array in this order too.
    const int32_t kinds[] = {ID_ROW_LABEL, ID_ROW_CHOICES, ID_ROW_PERCENT, ID_ROW_PICK, ID_ROW_CLEAR};
    for (size_t k = 0; k < 5; ++k)
        if (kinds[k] == kind && row >= 0 && row < s_Rows)
            return m_Rows[k][size_t(row)];
    return nullptr;
}

// Opens the editor: remembers and hides the game's overlay, then fills the controls from the
// shared graphics and the folders. It may run again without a Close between, as the remembered
// states and the rows are made only when absent.
int32_t CustomizeGraphicsEditor::OnActivate()
{
    CustomizeGraphicsSuperClass* graphics = Graphics();
    if (graphics != nullptr)
        graphics->m_Preview = 1;
    // The first opening remembers the states of the overlay's top level, which closing gives back.
    if (m_Widgets.empty())
        if (qoWidgetManager* widgets = qoWidgetManager::Get())
        {
            qkVString names;
            widgets->GetTopLevelNames(names);
            for (const qkString& name : names)
                if (qoWidget* widget = widgets->FindWidget(name))
                    m_Widgets.push_back({widget->IsVisible(), widget->IsEnabled(), widget});
        }
    // The hiding has to come after the states are remembered; otherwise Close would give back
    // hidden widgets.
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        for (const char* name : kHidden)
            if (qoWidget* widget = widgets->FindWidget(qkString(name)))
                widget->SetVisibleAndEnable(false);
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetBackgroundColor(0xFFC0C0C0u);
    m_Active = true;
    // The rows must exist before WriteRows, which does nothing without them.
    MakeRows();
    WritePage();
    WriteRows();
    SetUpScene();
    FillCategories();
    // The unit tree goes first, because FillTemplateTree marks the items it finds there and a
    // later refill would wipe the marks.
    FillUnitTrees();
    FillTemplateTree();
    return 0;
}

// Ends the preview mode and shows the overlay again, but leaves m_Widgets alone: the remembered
// states wait for Close.
void CustomizeGraphicsEditor::OnDeactivate()
{
    if (CustomizeGraphicsSuperClass* graphics = Graphics())
        graphics->m_Preview = 0;
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        for (const char* name : {"ROOT", "VIEWPORT"})
            if (qoWidget* widget = widgets->FindWidget(qkString(name)))
                widget->SetVisibleAndEnable(true);
}

// Hides the dialog and gives the overlay widgets their remembered states. The dialog object, its
// rows and the working template stay for the next opening.
void CustomizeGraphicsEditor::Close()
{
    ShowWindow(false);
    m_Active = false;
    // The entries are plain pointers used without a new lookup, so the widgets must live as long
    // as the editor is open.
    for (const Remembered& entry : m_Widgets)
        if (entry.m_Widget->GetType() != kVideoWidget)
        {
            entry.m_Widget->SetStateFlag(entry.m_Visible);
            entry.m_Widget->SetEnable(entry.m_Enabled);
        }
    // An empty list is what makes the next OnActivate remember the states afresh.
    m_Widgets.clear();
}

// Makes s_Rows sets of five controls, each placed from its hidden template and 26 units below the
// row before: with the label template at y 395, row 3 has its label at 395 + 78 = 473.
void CustomizeGraphicsEditor::MakeRows()
{
    // One set of rows for the dialog's life: later openings show the same controls again.
    if (m_RowsMade)
        return;
    m_RowsMade = true;
    pfDesktopWindow* window = GetWindow();
    const int32_t templates[] = {ID_ROW_LABEL_TEMPLATE, ID_ROW_CHOICES_TEMPLATE, ID_ROW_PERCENT_TEMPLATE,
                                 ID_ROW_PICK_TEMPLATE, ID_ROW_CLEAR_TEMPLATE};
    for (int32_t r = 0; r < s_Rows; ++r)
    {
        const auto place = [window, r](pfDesktopWindow* made, int32_t from) {
            const pfDesktopRect& at = window->FindChild(from)->GetRect();
            made->Move(at.m_X, at.m_Y + r * 26, at.m_Width, at.m_Height);
        };
        // Ids run on from the first id of the column, so each column needs s_Rows free ids after
        // its first.
        auto* label = new pfDesktopLabel(window, ID_ROW_LABEL + r);
        place(label, templates[0]);
        auto* choices = new pfDesktopEditBox(window, ID_ROW_CHOICES + r);
        // The text only mirrors the template; Pick and Clear are the ways to change a row's
        // choices.
        choices->Enable(false);
        place(choices, templates[1]);
        auto* percent = new pfDesktopEditBox(window, ID_ROW_PERCENT + r);
        place(percent, templates[2]);
        // The handlers keep the screen row, not the slot. The slot is worked out when they run, so
        // the same controls serve whichever page is shown.
        percent->SetChangeHandler([this, r](pfDesktopEditBox&) { OnPercentEdit(r); });
        auto* pick = new pfDesktopPushButton(window, ID_ROW_PICK + r);
        pick->SetText("Pick");
        place(pick, templates[3]);
        pick->SetClickHandler([this, r](pfDesktopPushButton&) { Pick(r); });
        auto* clear = new pfDesktopPushButton(window, ID_ROW_CLEAR + r);
        clear->SetText("Clear");
        place(clear, templates[4]);
        clear->SetClickHandler([this, r](pfDesktopPushButton&) { ClearRow(r); });
        m_Rows[0][size_t(r)] = label;
        m_Rows[1][size_t(r)] = choices;
        m_Rows[2][size_t(r)] = percent;
        m_Rows[3][size_t(r)] = pick;
        m_Rows[4][size_t(r)] = clear;
    }
}

// Both numbers count from 0, so the first of three pages reads "0/2".
void CustomizeGraphicsEditor::WritePage()
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", m_Page, m_LastPage);
    GetLabel(ID_PAGE).SetText(text);
}

// Writes one "[category,list];" for each pair of the slot, for example
// "[TREES,OAK];[TREES,PINE];". Without shared graphics or an element in the slot the text is
// empty.
std::string CustomizeGraphicsEditor::ChoicesText(uint32_t slot) const
{
    std::string text;
    const CustomizeReproElement* element = m_Template != nullptr ? m_Template->GetElement(slot) : nullptr;
    CustomizeGraphicsSuperClass* graphics = Graphics();
    if (element == nullptr || graphics == nullptr)
        return text;
    // The two vectors run side by side, entry i of both making one pair; the loop ends with the
    // shorter one.
    for (size_t i = 0; i < element->m_Categories.size() && i < element->m_Lists.size(); ++i)
    {
        // A pair past the catalogue's lists (after a Load of shorter lists) has no text.
        const CustomizeCategory* category = graphics->GetCategory(element->m_Categories[i]);
        const int32_t list = element->m_Lists[i];
        if (category == nullptr || list < 0 || uint32_t(list) >= category->m_ListNames.size())
            continue;
        text.append("[").append(category->m_Name.c_str()).append(",");
        text.append(category->m_ListNames[size_t(list)].c_str()).append("];");
    }
    return text;
}

// Redraws the current page from m_Slots and m_Template. All rows are hidden and emptied first, so
// a short page shows nothing of the page before.
void CustomizeGraphicsEditor::WriteRows()
{
    if (!m_RowsMade)
        return;
    // Mutes OnPercentEdit. An emptied percentage field reads as 100, so a change raised by the
    // clearing below could otherwise overwrite the chance of the slot still named in the label.
    m_RefreshGuard = false;
    for (auto& kind : m_Rows)
        for (pfDesktopWindow* control : kind)
            control->Show(false);
    for (int32_t r = 0; r < s_Rows; ++r)
    {
        m_Rows[1][size_t(r)]->SetText("");
        m_Rows[2][size_t(r)]->SetText("");
    }
    const int32_t count = int32_t(m_Slots.size());
    // The last page gets what the full pages leave. If a page held 10 rows, 25 slots would put 25
    // - 20 = 5 rows on page 2.
    const int32_t shown = m_Page == m_LastPage ? count - s_Rows * m_Page : s_Rows;
    for (int32_t r = 0; r < shown && r < s_Rows; ++r)
    {
        for (auto& kind : m_Rows)
            kind[size_t(r)]->Show(true);
        const uint32_t n = uint32_t(s_Rows * m_Page + r);
        m_Rows[0][size_t(r)]->SetText(m_Slots[n]);
        // A slot without an element still shows its name, with both fields empty, so that it can
        // be picked for.
        const CustomizeReproElement* element = m_Template != nullptr ? m_Template->GetElement(n) : nullptr;
        if (element != nullptr)
        {
            m_Rows[1][size_t(r)]->SetText(ChoicesText(n));
            m_Rows[2][size_t(r)]->SetText(Number(element->m_Chance));
        }
    }
    m_RefreshGuard = true;
}

// At page 0 the number stays as it is and the page is merely redrawn; NextPage does the same at
// m_LastPage.
void CustomizeGraphicsEditor::PreviousPage()
{
    if (m_Page - 1 >= 0)
        --m_Page;
    WritePage();
    WriteRows();
}

void CustomizeGraphicsEditor::NextPage()
{
    if (m_Page + 1 <= m_LastPage)
        ++m_Page;
    WritePage();
    WriteRows();
}

// Puts the selected category and subcategory into the row's slot, with the percentage typed in the
// row.
void CustomizeGraphicsEditor::Pick(int32_t row)
{
    const int32_t category = GetCombo(ID_CATEGORY).GetSelection();
    const int32_t list = GetCombo(ID_SUBCATEGORY).GetSelection();
    // Screen row to slot index: the rows of the pages before count first, so row 2 of page 1 is
    // slot s_Rows + 2.
    const uint32_t n = uint32_t(row + s_Rows * m_Page);
    // A pair without a category or subcategory names no graphic: it is refused.
    if (m_Template == nullptr || category < 0 || list < 0 || n >= m_Slots.size())
        return;
    // Taken from the field and not from the element, so a percentage typed for a still empty slot
    // counts; an empty field gives 100.
    const int32_t percent = PercentOf(m_Rows[2][size_t(row)]->GetText());
    m_Template->SetElement(n, qkString(m_Slots[n].c_str()), category, list, 0, percent);
    CustomizeReproElement* element = m_Template->GetElement(n);
    if (element == nullptr)
        return;
    // The chance belongs to the slot as a whole and not to the single pair, so the latest Pick
    // decides it.
    element->m_Chance = percent;
    // Muted while the row is rewritten, since these texts come from the template and must not be
    // read back as a user's edit.
    m_RefreshGuard = false;
    m_Rows[1][size_t(row)]->SetText(ChoicesText(n));
    m_Rows[2][size_t(row)]->SetText(Number(percent));
    m_RefreshGuard = true;
}

// The percentage text stays in its field, so a following Pick on this row uses it again.
void CustomizeGraphicsEditor::ClearRow(int32_t row)
{
    if (m_Template == nullptr)
        return;
    m_Template->DeleteElement(uint32_t(row + s_Rows * m_Page));
    m_Rows[1][size_t(row)]->SetText("");
}

// Writes the typed percentage through to the template on each change. A field emptied on the way
// from "45" to "7" counts as 100 until the 7 is typed.
void CustomizeGraphicsEditor::OnPercentEdit(int32_t row)
{
    if (!m_RefreshGuard || m_Template == nullptr || m_Template->GetSlotCount() == 0)
        return;
    const int32_t percent = PercentOf(m_Rows[2][size_t(row)]->GetText());
    // The element is found by the slot name in the row's label. A slot without one ignores the
    // edit, and Pick reads the field later.
    if (CustomizeReproElement* element = m_Template->FindElement(qkString(m_Rows[0][size_t(row)]->GetText().c_str())))
        element->m_Chance = percent;
}

// Gives the selected pair to the slots of the chosen type on all pages, not just the visible one.
// The chance becomes 100, whatever the rows say.
void CustomizeGraphicsEditor::ApplyAll()
{
    const int32_t type = GetCombo(ID_SLOT_TYPE).GetSelection();
    const int32_t category = GetCombo(ID_CATEGORY).GetSelection();
    const int32_t list = GetCombo(ID_SUBCATEGORY).GetSelection();
    if (m_Template == nullptr || type < 0 || category < 0 || list < 0)
        return;
    // Both bounds are needed: a stored template can have another number of slots than the unit
    // lists, and a new one is capped at MAX_SLOTS.
    for (uint32_t n = 0; n < m_Template->GetSlotCount() && n < m_Slots.size(); ++n)
    {
        qkString name(Lower(m_Slots[n]).c_str());
        if (CustomizeReproElement::KindOfDummy(name) == type)
            m_Template->SetElement(n, name, category, list, 0, 100);
    }
    WriteRows();
}

// Works from the names held in the elements and not from m_Slots, so slots without an element are
// passed over.
void CustomizeGraphicsEditor::ClearAll()
{
    const int32_t type = GetCombo(ID_SLOT_TYPE).GetSelection();
    if (m_Template == nullptr || type < 0)
        return;
    for (uint32_t n = 0; n < m_Template->GetSlotCount(); ++n)
        if (const CustomizeReproElement* element = m_Template->GetElement(n))
            if (CustomizeReproElement::KindOfDummy(element->m_DummyName) == type)
                m_Template->DeleteElement(n);
    WriteRows();
}

void CustomizeGraphicsEditor::RandomizeAll()
{
    if (m_Template == nullptr)
        return;
    // The draws come from the process-wide stream: no simulated value changes.
    for (uint32_t n = 0; n < m_Template->GetSlotCount(); ++n)
        if (CustomizeReproElement* element = m_Template->GetElement(n))
            element->m_Chance = qkGetRandom().Next() % 101;
    WriteRows();
}

// Saves to two places: first the shared graphics in memory, then the unit's own file. False when
// no unit has been taken, when a template or the shared graphics are absent, or when the file
// cannot be replaced.
bool CustomizeGraphicsEditor::SaveUnit()
{
    CustomizeGraphicsSuperClass* graphics = Graphics();
    if (m_UnitName.empty() || m_Template == nullptr || graphics == nullptr)
        return false;
    m_RefreshGuard = false;
    const std::string name = Lower(m_UnitName);
    // A clone goes in, so later edits of m_Template do not reach the stored graphic before the
    // next save.
    graphics->AddGraphic(qkString(name.c_str()), m_Template->Clone());
    WriteRows();
    // A unit saved for the first time gets its line among the templates and its mark in the unit
    // tree.
    FillTemplateTree();
    m_RefreshGuard = true;
    // The unit's template alone, as a building pack's record file, replaced in one step.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    CustomizeRepro* copy = m_Template->Clone();
    CustomizeTemplateFile::WriteNamed(stream, qkString(name.c_str()), *copy);
    qkDELETE(copy);
    // On failure the graphic added above stays in the shared graphics; only the file lacks the
    // change.
    if (pfReplaceFile(m_UnitFile.c_str(), reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()) !=
        pfREPLACE_DONE)
    {
        qkREPORT(qkERR_FILE_WRITE, "Unable to save '%s'.\nFile is write-protected", m_UnitFile.c_str());
        return false;
    }
    return true;
}

// Removes the template selected in the template tree from the shared graphics and takes the unit
// out of the preview. A name that has no prototype is left alone.
void CustomizeGraphicsEditor::DestroySelected()
{
    pfDesktopTreeCtrl& templates = GetTree(ID_TEMPLATES);
    const pfDesktopTreeCtrl::Item item = templates.GetSelectedItem();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    if (item == pfDesktopTreeCtrl::ROOT || graphics == nullptr)
        return;
    const std::string name = templates.GetItemText(item);
    if (proFindPrototype(name.c_str()) == nullptr)
        return;
    // The deselection is muted, so that it does not start the loading of a unit in the middle of
    // the removal.
    m_FillingTrees = true;
    templates.SelectItem(pfDesktopTreeCtrl::ROOT);
    m_FillingTrees = false;
    graphics->RemoveGraphic(qkString(Lower(name).c_str()));
    if (m_Template != nullptr)
        qkDELETE(m_Template);
    // With no template the row and "All" buttons, SaveUnit and Test do nothing until TakeUnit
    // provides a new one.
    m_Template = nullptr;
    if (linkParticle* particles = linkParticle::Get())
        particles->DeleteFinished();
    // The unit's graphic leaves the preview; the instance's parts hang in it, so the instance goes first.
    ClearPreview();
    if (m_UnitNode != nullptr)
        qkDELETE(m_UnitNode);
    m_UnitNode = nullptr;
    // The refill drops the removed unit's image 3; FillTemplateTree then marks again the units
    // that still have a template.
    FillUnitTrees();
    FillTemplateTree();
}

// Fills the first of three linked controls: categories lead to subcategories, and those to
// choices. A line's position in each combo box is the index used in the catalogue, so the lines
// must not be sorted or filtered.
void CustomizeGraphicsEditor::FillCategories()
{
    pfDesktopComboBox& combo = GetCombo(ID_CATEGORY);
    combo.Clear();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    for (uint32_t i = 0; graphics != nullptr && i < graphics->GetCategoryCount(); ++i)
        combo.AddItem(graphics->GetCategory(int32_t(i))->m_Name.c_str());
    combo.SetSelection(combo.GetItemCount() > 0 ? 0 : -1);
    // Called directly, so the dependent controls are right whether or not SetSelection runs the
    // handler.
    FillSubcategories(0);
}

void CustomizeGraphicsEditor::FillSubcategories(int32_t index)
{
    pfDesktopComboBox& combo = GetCombo(ID_SUBCATEGORY);
    combo.Clear();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    if (const CustomizeCategory* category = graphics != nullptr ? graphics->GetCategory(index) : nullptr)
        for (const qkString& name : category->m_ListNames)
            combo.AddItem(name.c_str());
    // Without a subcategory the selection is -1, which Pick, ApplyAll and AddChoice refuse.
    combo.SetSelection(combo.GetItemCount() > 0 ? 0 : -1);
    FillChoices();
}

void CustomizeGraphicsEditor::SelectCategory(int32_t index)
{
    FillSubcategories(index);
}

// Shows the items of the selected pair; a selection that leads to no category or no list leaves
// the box empty.
void CustomizeGraphicsEditor::FillChoices()
{
    pfDesktopListBox& list = GetList(ID_CHOICES);
    list.ResetContent();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    const CustomizeCategory* category =
        graphics != nullptr ? graphics->GetCategory(GetCombo(ID_CATEGORY).GetSelection()) : nullptr;
    if (const qkVString* items =
            category != nullptr ? category->GetItems(GetCombo(ID_SUBCATEGORY).GetSelection()) : nullptr)
        for (const qkString& item : *items)
            list.AddString(item.c_str());
}

// Adds the selected design to the selected subcategory. The item is the tree's text, which for a
// design file has no extension: "oak.ini" is added as "oak".
void CustomizeGraphicsEditor::AddChoice()
{
    const pfDesktopTreeCtrl& design = GetTree(ID_DESIGN);
    const pfDesktopTreeCtrl::Item item = design.GetSelectedItem();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    CustomizeCategory* category =
        graphics != nullptr ? graphics->GetCategory(GetCombo(ID_CATEGORY).GetSelection()) : nullptr;
    const int32_t list = GetCombo(ID_SUBCATEGORY).GetSelection();
    if (item == pfDesktopTreeCtrl::ROOT || category == nullptr || list < 0)
        return;
    category->AddItem(list, qkString(design.GetItemText(item).c_str()));
    FillChoices();
}

void CustomizeGraphicsEditor::RemoveChoice()
{
    const pfDesktopTreeCtrl::Item item = GetTree(ID_DESIGN).GetSelectedItem();
    const int32_t choice = GetList(ID_CHOICES).GetSelection();
    CustomizeGraphicsSuperClass* graphics = Graphics();
    CustomizeCategory* category =
        graphics != nullptr ? graphics->GetCategory(GetCombo(ID_CATEGORY).GetSelection()) : nullptr;
    if (item == pfDesktopTreeCtrl::ROOT || choice < 0 || category == nullptr)
        return;
    // The item goes by its text and not by its line, and the refill afterwards brings the box back
    // in step with the catalogue.
    category->RemoveItem(GetCombo(ID_SUBCATEGORY).GetSelection(),
                         qkString(GetList(ID_CHOICES).GetString(size_t(choice)).c_str()));
    FillChoices();
}

void CustomizeGraphicsEditor::AddCategory()
{
    CustomizeGraphicsSuperClass* graphics = Graphics();
    // Category and subcategory names typed here are kept in upper case, so "trees" becomes
    // "TREES".
    const std::string name = Upper(GetEdit(ID_NEW_CATEGORY).GetText());
    // When the name is refused, the typed text stays in its field for the user to correct.
    if (graphics == nullptr || name.empty() || graphics->AddCategory(qkString(name.c_str())) == nullptr)
        return;
    FillCategories();
    GetEdit(ID_NEW_CATEGORY).SetText("");
}

void CustomizeGraphicsEditor::AddSubcategory()
{
    CustomizeGraphicsSuperClass* graphics = Graphics();
    const int32_t index = GetCombo(ID_CATEGORY).GetSelection();
    CustomizeCategory* category = graphics != nullptr ? graphics->GetCategory(index) : nullptr;
    if (category == nullptr)
        return;
    category->AddList(qkString(Upper(GetEdit(ID_NEW_SUBCATEGORY).GetText()).c_str()));
    // The same category stays selected, so the new subcategory appears in the list at once.
    // AddCategory, by contrast, goes back to the first category.
    FillSubcategories(index);
    GetEdit(ID_NEW_SUBCATEGORY).SetText("");
}

// Adds the folder's subfolders and its .ini and .xml files below the parent item, going down one
// call per level. Other files are left out.
void CustomizeGraphicsEditor::FillFolder(pfDesktopTreeCtrl& tree, pfDesktopTreeCtrl::Item parent,
                                         const std::string& folder, int32_t depth)
{
    // The error code form keeps a missing or unreadable folder from throwing; it just yields no
    // further entries.
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(pfDiskPath(folder.c_str()), error), end; !error && it != end;
         it.increment(error))
        entries.push_back(it->path());
    // A directory iterator gives its entries in no set order, so they are sorted to keep the tree
    // the same each time.
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& entry : entries)
    {
        if (std::filesystem::is_directory(entry, error))
        {
            const pfDesktopTreeCtrl::Item item = tree.InsertItem(parent, entry.filename().string(), 0, 1);
            // Depths 0 to 16 are read; a folder found at depth 16 is shown but not entered. The
            // limit ends the descent when links lead back to a parent folder.
            if (depth < 16)
                FillFolder(tree, item, (std::filesystem::path(folder) / entry.filename()).string(), depth + 1);
            continue;
        }
        const std::string extension = Lower(entry.extension().string());
        // Compared in lower case, so "OAK.XML" counts too and shows as "OAK".
        if (extension == ".ini" || extension == ".xml")
            tree.InsertItem(parent, entry.stem().string(), 2, 2);
    }
}

// Rebuilds the unit tree and the design tree from disk. The new unit items carry plain images, so
// FillTemplateTree has to follow to mark those with a template.
void CustomizeGraphicsEditor::FillUnitTrees()
{
    m_FillingTrees = true;
    pfDesktopTreeCtrl& units = GetTree(ID_UNITS);
    units.DeleteAllItems();
    FillFolder(units, units.InsertItem(pfDesktopTreeCtrl::ROOT, "Buildings", 0, 1), m_BuildingsFolder, 0);
    FillFolder(units, units.InsertItem(pfDesktopTreeCtrl::ROOT, "houses", 0, 1), m_HousesFolder, 0);
    pfDesktopTreeCtrl& design = GetTree(ID_DESIGN);
    design.DeleteAllItems();
    FillFolder(design, design.InsertItem(pfDesktopTreeCtrl::ROOT, "Root", 0, 1), m_DesignFolder, 0);
    m_FillingTrees = false;
}

// Lists the stored graphics by name without regard to case and marks the matching units. It needs
// a filled unit tree.
void CustomizeGraphicsEditor::FillTemplateTree()
{
    m_FillingTrees = true;
    pfDesktopTreeCtrl& templates = GetTree(ID_TEMPLATES);
    templates.DeleteAllItems();
    qkVString names;
    if (CustomizeGraphicsSuperClass* graphics = Graphics())
        graphics->ListGraphicNames(names);
    std::vector<std::string> sorted;
    for (const qkString& name : names)
        sorted.emplace_back(name.c_str());
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return qkStrICmp(a.c_str(), b.c_str()) < 0; });
    // Each at the root with image 3; the unit tree's item of the same name takes image 3 as well.
    pfDesktopTreeCtrl& units = GetTree(ID_UNITS);
    // The begin and end come from separate GetChildren calls, here and in the loop, which works
    // only while it returns a reference to the same list and not a copy.
    std::vector<pfDesktopTreeCtrl::Item> work(units.GetChildren(pfDesktopTreeCtrl::ROOT).begin(),
                                              units.GetChildren(pfDesktopTreeCtrl::ROOT).end());
    std::vector<pfDesktopTreeCtrl::Item> unitItems;
    // An explicit stack visits the whole unit tree once, so each name below is compared with a
    // flat list.
    while (!work.empty())
    {
        const pfDesktopTreeCtrl::Item item = work.back();
        work.pop_back();
        unitItems.push_back(item);
        work.insert(work.end(), units.GetChildren(item).begin(), units.GetChildren(item).end());
    }
    for (const std::string& name : sorted)
    {
        templates.InsertItem(pfDesktopTreeCtrl::ROOT, name, 3, 3);
        // The loop does not stop at the first match: a name found in several folders is marked in
        // each.
        for (pfDesktopTreeCtrl::Item item : unitItems)
            if (qkStrICmp(units.GetItemText(item).c_str(), name.c_str()) == 0)
                units.SetItemImage(item, 3, 3);
    }
    m_FillingTrees = false;
}

// Makes the named unit the one being edited, dropping the former instance and any unsaved template
// changes. The slots are the unit's slot names in template order.
void CustomizeGraphicsEditor::TakeUnit(const std::string& name, const std::vector<std::string>& slots)
{
    m_UnitName = name;
    DeleteInstance();
    if (m_Template != nullptr)
        qkDELETE(m_Template);
    m_Template = nullptr;
    CustomizeGraphicsSuperClass* graphics = Graphics();
    m_Instance = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    // Remembered so that DeleteInstance can tell later whether these same graphics still exist.
    m_InstanceOwner = graphics;
    if (graphics != nullptr)
        graphics->RegisterInstance(m_Instance);
    const CustomizeRepro* stored = graphics != nullptr ? graphics->FindGraphic(qkString(Lower(name).c_str())) : nullptr;
    m_Slots = slots;
    // A clone, so that edits leave the stored graphic as it is until SaveUnit.
    if (stored != nullptr)
        m_Template = stored->Clone();
    else
    {
        m_Template = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
        m_Template->ClearElements();
        // The template is capped at MAX_SLOTS but m_Slots keeps its full length, so code that
        // walks both has to check both.
        m_Template->Resize(uint32_t(std::min<size_t>(m_Slots.size(), CustomizeRepro::MAX_SLOTS)));
    }
    // Back to the first page, as the page shown for the former unit may lie past this unit's slots
    // and WriteRows indexes m_Slots by page.
    m_Page = 0;
    // The index of the last page, not the number of pages: if a page held 10 rows, 25 slots would
    // give 2, for pages 0 to 2.
    m_LastPage = int32_t(m_Slots.size() / s_Rows);
    CenterCamera();
    WritePage();
    WriteRows();
}

// Deletes the preview instance unless the graphics it was registered with have already done so. An
// instance made without shared graphics has no owner and is deleted here.
void CustomizeGraphicsEditor::DeleteInstance()
{
    if (m_Instance == nullptr)
        return;
    CustomizeGraphicsSuperClass* graphics = Graphics();
    // Registered with customizable graphics that are gone (the world shut down first): they deleted it.
    if (m_InstanceOwner != nullptr && (graphics != m_InstanceOwner || !graphics->HasInstance(m_Instance)))
    {
        m_Instance = nullptr;
        m_InstanceOwner = nullptr;
        return;
    }
    // Unregistered before the deletion, so that the shared graphics do not keep a pointer to it
    // and delete it again at their end.
    if (graphics != nullptr && graphics->HasInstance(m_Instance))
        graphics->UnregisterInstance(m_Instance);
    m_Instance->Clear();
    qkDELETE(m_Instance);
    m_Instance = nullptr;
    m_InstanceOwner = nullptr;
}

// Only the instance goes; the template and the slots stay, so Test can build the preview again.
void CustomizeGraphicsEditor::ClearPreview()
{
    DeleteInstance();
}

// Turns the typed seconds into whole milliseconds: "2.5" gives 2500. Zero, negative, unreadable
// and huge values give s_ShortestTimer.
uint32_t CustomizeGraphicsEditor::RunPeriod(const std::string& text)
{
    const double seconds = std::atof(text.c_str());
    const double ms = seconds * 1000.0;
    // The negated comparison also catches a NaN, which atof can return for "nan". The upper limit
    // keeps the conversion within uint32_t: "5000000" would be 5.0e9 ms and falls back.
    if (!(ms >= 1.0) || ms > 4.0e9)
        return s_ShortestTimer;
    return uint32_t(ms);
}

void CustomizeGraphicsEditor::Run()
{
    // The period is read only here, so a new value in the field counts after a Stop and another
    // Run.
    GetWindow()->SetTimer(0, RunPeriod(GetEdit(ID_PERIOD).GetText()));
    GetButton(ID_RUN).Enable(false);
    GetButton(ID_STOP).Enable(true);
}

void CustomizeGraphicsEditor::Stop()
{
    // The same timer id as in Run. The preview stays as the last tick left it.
    GetWindow()->KillTimer(0);
    GetButton(ID_RUN).Enable(true);
    GetButton(ID_STOP).Enable(false);
}

// Tries the working template once, unsaved changes included; the timer of Run calls TryTemplate
// directly.
void CustomizeGraphicsEditor::Test()
{
    if (m_Template == nullptr)
        return;
    // Clear takes the instance away but keeps the template, so a new one is made and registered
    // here just as in TakeUnit.
    if (m_Instance == nullptr)
    {
        m_Instance = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
        m_InstanceOwner = Graphics();
        if (m_InstanceOwner != nullptr)
            m_InstanceOwner->RegisterInstance(m_Instance);
    }
    TryTemplate();
}
