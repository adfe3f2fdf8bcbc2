// Tests of the building customization editor: pages and rows of a unit's slots, picks, percentages, the All
// buttons, a stored template edited as a copy, unitTemplate.cg read back, the "Run" timer, the overlay's states
// given back at closing, and the preview's camera: wheel steps, the left Ctrl, the Alt orbit and the centring.
#include "CustomizeGraphicsEditor.h"
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "CustomizeTemplateFile.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTreeCtrl.h"
#include "pfHeadless.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qoInterpolationManager.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "sgNode.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the building customization editor on a headless desktop and reads the results back from its
// controls, its template, the catalogue, the disk and its camera. The fixture publishes a small
// catalogue, points the editor's files at a temporary folder and opens it, so a test begins before
// any unit is taken. The slot tests then call TakeUnit, choose a category and a list, edit rows,
// and call SaveUnit where the stored template matters. The published catalogue, the pressed keys,
// the error handler and the engine are shared by the program, so the code that sets one also gives
// it back.
std::vector<std::string> s_UnitSaveReports;

// Stands in as the file-write error handler: it copies the message into s_UnitSaveReports, where
// the test can count and search the reports after the save has returned.
bool CaptureUnitSave(const qkErrorInfo& info)
{
    s_UnitSaveReports.emplace_back(info.m_Message);
    return false;
}

// The sample house's ten slots.
const std::vector<std::string> kHouseSlots = {"Dum_voit_01",  "Dum_voit_02",  "Dum_tree_01",  "Dum_tree_02",
                                              "Dum_plant_01", "Dum_plant_02", "Dum_fumee_01", "Dum_fumee_02",
                                              "Dum_deco_01",  "Dum_deco_02"};

// The SDL scancodes of the left Ctrl and the left Alt.
constexpr int32_t kScanLeftControl = 224;
constexpr int32_t kScanLeftAlt = 226;

// A headless desktop and window layer, a catalogue of two categories, and the editor opened.
class CustomizeGraphicsEditorTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        // The variable is set before the window layer is shut down, and the assertion then
        // confirms the headless mode. The wheel and orbit tests need that mode for the keys they
        // press through pfHeadlessKey.
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        ASSERT_TRUE(pfWindowIsHeadless());
        ASSERT_TRUE(m_Temp.Make("customizeeditor"));
        // The catalogue is published before the editor is made and withdrawn only after the editor
        // is gone, so the editor has it for its whole life.
        CustomizeGraphicsSuperClass::Publish(&m_Graphics);
        // The order of adding fixes the indices used by the tests: category 0 is CARS with RED as
        // 0 and BLUE as 1, category 1 is PLANTS with POTS as 0.
        CustomizeCategory* cars = m_Graphics.AddCategory(qkString("CARS"));
        cars->AddList(qkString("RED"));
        cars->AddList(qkString("BLUE"));
        CustomizeCategory* plants = m_Graphics.AddCategory(qkString("PLANTS"));
        plants->AddList(qkString("POTS"));
        m_Editor = std::make_unique<CustomizeGraphicsEditor>();
        // The files go to the temporary folder before the window opens, so neither opening nor
        // saving touches a real unitTemplate.cg.
        m_Editor->SetUnitTemplateFile((m_Temp.Path() / "unitTemplate.cg").string());
        m_Editor->SetDesignFolders(m_Temp.Path().string(), m_Temp.Path().string(), m_Temp.Path().string());
        m_Editor->ShowWindow(true);
        m_Editor->OnActivate();
    }
    void TearDown() override
    {
        m_Editor.reset();
        CustomizeGraphicsSuperClass::Publish(nullptr);
        m_Temp.Remove();
        pfWindowShutdown();
        unsetenv("VH_WINDOW");
        pfDesktopHeadlessTest::TearDown();
    }
    std::string RowText(int32_t kind, int32_t row) const { return m_Editor->GetRowControl(kind, row)->GetText(); }
    bool RowShown(int32_t row) const
    {
        return m_Editor->GetRowControl(CustomizeGraphicsEditor::ID_ROW_LABEL, row)->IsShown();
    }
    // The category comes first because the list index counts within it: Choose(0, 1) means
    // CARS,BLUE and Choose(1, 0) means PLANTS,POTS.
    void Choose(int32_t category, int32_t list)
    {
        m_Editor->GetCombo(CustomizeGraphicsEditor::ID_CATEGORY).Choose(category);
        m_Editor->GetCombo(CustomizeGraphicsEditor::ID_SUBCATEGORY).Choose(list);
    }
    void TypePercent(int32_t row, const char* text)
    {
        // The cast is unchecked: it holds only while the row's percentage control is an edit box.
        static_cast<pfDesktopEditBox*>(m_Editor->GetRowControl(CustomizeGraphicsEditor::ID_ROW_PERCENT, row))
            ->Type(text);
    }
    std::string Page() const { return m_Editor->GetLabel(CustomizeGraphicsEditor::ID_PAGE).GetText(); }
    // Selects the template tree's item at the place given, as the program does (no handler runs).
    void SelectTemplate(size_t place)
    {
        pfDesktopTreeCtrl& templates = m_Editor->GetTree(CustomizeGraphicsEditor::ID_TEMPLATES);
        // A failed assertion returns from this helper only; the calling test goes on with the
        // selection it had.
        ASSERT_LT(place, templates.GetChildren(pfDesktopTreeCtrl::ROOT).size());
        templates.SelectItem(templates.GetChildren(pfDesktopTreeCtrl::ROOT)[place]);
    }

    vhTempFolder m_Temp;
    CustomizeGraphicsSuperClass m_Graphics;
    std::unique_ptr<CustomizeGraphicsEditor> m_Editor;
};

TEST_F(CustomizeGraphicsEditorTest, TenSlotsMakeTwoPagesAndTheArrowsStopAtTheEnds)
{
    m_Editor->TakeUnit("house_a", kHouseSlots);
    // Both numbers count from zero, the page shown and the last page. Ten slots fill rows 0 to 9
    // of page 0, and there is still a page 1, whose rows are all hidden.
    EXPECT_EQ(Page(), "0/1");
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_LABEL, 9), "Dum_deco_02");
    EXPECT_TRUE(RowShown(9));
    m_Editor->PreviousPage();
    EXPECT_EQ(Page(), "0/1");
    m_Editor->NextPage();
    EXPECT_EQ(Page(), "1/1");
    for (int32_t r = 0; r < CustomizeGraphicsEditor::s_Rows; ++r)
        EXPECT_FALSE(RowShown(r)) << r;
    m_Editor->NextPage();
    EXPECT_EQ(Page(), "1/1");
    // A second opening keeps the one set of rows.
    m_Editor->OnActivate();
    // Pointers are compared: the child found by its id must be the very control the editor keeps
    // for row 9, so a second set of rows would show up here.
    EXPECT_EQ(m_Editor->GetWindow()->FindChild(CustomizeGraphicsEditor::ID_ROW_PICK + 9),
              m_Editor->GetRowControl(CustomizeGraphicsEditor::ID_ROW_PICK, 9));
}

TEST_F(CustomizeGraphicsEditorTest, PicksAddEachPairOnceInOrderAndAnEmptyPercentageIsAHundred)
{
    m_Editor->TakeUnit("house_a", kHouseSlots);
    // BLUE is picked before RED, and RED twice. The text therefore lists BLUE first, which shows
    // the order of picking and not of the catalogue, and the repeated pair adds nothing.
    Choose(0, 1);
    m_Editor->Pick(0);
    Choose(0, 0);
    m_Editor->Pick(0);
    m_Editor->Pick(0);
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_CHOICES, 0), "[CARS,BLUE];[CARS,RED];");
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_PERCENT, 0), "100");
    const CustomizeReproElement* element = m_Editor->GetTemplate()->GetElement(0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Categories.size(), 2u);
    EXPECT_EQ(element->m_Chance, 100);
    TypePercent(0, "35");
    // The element was fetched before the typing, so this also shows that a new percentage changes
    // the existing element in place.
    EXPECT_EQ(element->m_Chance, 35);
    // A pick without a subcategory is refused.
    m_Editor->GetCombo(CustomizeGraphicsEditor::ID_SUBCATEGORY).Clear();
    m_Editor->Pick(1);
    EXPECT_EQ(m_Editor->GetTemplate()->GetElement(1), nullptr);
    // A pair past the catalogue's lists has no text.
    m_Editor->GetTemplate()->SetElement(2, qkString("Dum_tree_01"), 0, 7, 0, 50);
    m_Editor->GetTemplate()->SetElement(2, qkString("Dum_tree_01"), 1, 0, 0, 50);
    EXPECT_EQ(m_Editor->ChoicesText(2), "[PLANTS,POTS];");
    // The row's Clear empties the slot.
    m_Editor->ClearRow(0);
    EXPECT_EQ(m_Editor->GetTemplate()->GetElement(0), nullptr);
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_CHOICES, 0), "");
}

TEST_F(CustomizeGraphicsEditorTest, TheAllButtonsActOnTheSlotsOfTheirKind)
{
    m_Editor->TakeUnit("house_a", kHouseSlots);
    Choose(1, 0);
    // The fourth entry, "DECORATION", is the kind of "fumee" names.
    m_Editor->GetCombo(CustomizeGraphicsEditor::ID_SLOT_TYPE).Choose(3);
    m_Editor->ApplyAll();
    // Slots 6 and 7 are "Dum_fumee_01" and "Dum_fumee_02"; the other eight must stay empty.
    for (uint32_t n = 0; n < kHouseSlots.size(); ++n)
        EXPECT_EQ(m_Editor->GetTemplate()->GetElement(n) != nullptr, n == 6 || n == 7) << n;
    // The first entry is the kind of "voit" names, so slot 1, "Dum_voit_02", serves as the sample
    // in the checks below.
    m_Editor->GetCombo(CustomizeGraphicsEditor::ID_SLOT_TYPE).Choose(0);
    // Without a subcategory Apply All is refused.
    m_Editor->GetCombo(CustomizeGraphicsEditor::ID_SUBCATEGORY).Clear();
    m_Editor->ApplyAll();
    EXPECT_EQ(m_Editor->GetTemplate()->GetElement(1), nullptr);
    Choose(1, 0);
    m_Editor->ApplyAll();
    EXPECT_NE(m_Editor->GetTemplate()->GetElement(1), nullptr);
    m_Editor->ClearAll();
    EXPECT_EQ(m_Editor->GetTemplate()->GetElement(1), nullptr);
    // Clear All keeps to the kind chosen as well: slot 1 was emptied, while slot 6 still holds
    // what the earlier Apply All gave it.
    EXPECT_NE(m_Editor->GetTemplate()->GetElement(6), nullptr);
    // A name with both "voit" and "tree" is of the first kind.
    EXPECT_EQ(CustomizeReproElement::KindOfDummy(qkString("dum_voit_tree")), 0);
    // Randomize All: 0 to 100 for present slots, empty ones stay empty.
    qkGetRandom().Seed(7);
    for (int i = 0; i < 20; ++i)
    {
        m_Editor->RandomizeAll();
        // Only these two slots still have an element here; GetElement gives null for an empty
        // slot, so the list must not be widened without a check.
        for (const uint32_t n : {6u, 7u})
        {
            const int32_t chance = m_Editor->GetTemplate()->GetElement(n)->m_Chance;
            EXPECT_GE(chance, 0);
            EXPECT_LE(chance, 100);
        }
    }
    EXPECT_EQ(m_Editor->GetTemplate()->GetElement(0), nullptr);
}

TEST_F(CustomizeGraphicsEditorTest, AStoredTemplateIsEditedAsACopyUntilSaveUnit)
{
    CustomizeRepro* stored = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    stored->SetElement(0, qkString("Dum_voit_01"), 0, 0, 0, 40);
    m_Graphics.AddGraphic(qkString("house_a"), stored);
    m_Editor->TakeUnit("house_a", kHouseSlots);
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_CHOICES, 0), "[CARS,RED];");
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_PERCENT, 0), "40");
    Choose(0, 1);
    m_Editor->Pick(0);
    // The pick went into the editor's copy: the stored template keeps its single pair until
    // SaveUnit, after which it has two.
    EXPECT_EQ(m_Graphics.FindGraphic(qkString("house_a"))->GetElement(0)->m_Categories.size(), 1u);
    ASSERT_TRUE(m_Editor->SaveUnit());
    // The template is looked up by name again instead of through the pointer made above, so the
    // check holds even if saving put another object in its place. A pair has one entry in
    // m_Categories and one in m_Lists.
    EXPECT_EQ(m_Graphics.FindGraphic(qkString("house_a"))->GetElement(0)->m_Lists.size(), 2u);
    pfDesktopTreeCtrl& templates = m_Editor->GetTree(CustomizeGraphicsEditor::ID_TEMPLATES);
    ASSERT_EQ(templates.GetCount(), 1u);
    EXPECT_EQ(templates.GetItemText(templates.GetChildren(pfDesktopTreeCtrl::ROOT)[0]), "house_a");
    EXPECT_EQ(templates.GetImage(templates.GetChildren(pfDesktopTreeCtrl::ROOT)[0]), 3);
}

TEST_F(CustomizeGraphicsEditorTest, UnitTemplateFileReadsBackEqual)
{
    // The capitals are deliberate input: the name must read back as "house_a", and the slot
    // "Dum_tree_02" as "dum_tree_02".
    m_Editor->TakeUnit("House_A", kHouseSlots);
    Choose(0, 1);
    TypePercent(3, "");
    m_Editor->Pick(3);
    Choose(1, 0);
    m_Editor->Pick(8);
    // Typed after the pick, so the 25 reaches an element that already exists; row 3 had its
    // percentage emptied before its pick.
    TypePercent(8, "25");
    ASSERT_TRUE(m_Editor->SaveUnit());
    // Binary mode keeps the bytes as they are on disk, which the comparison with the second
    // writing depends on.
    std::ifstream file(m_Temp.Path() / "unitTemplate.cg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    qkString name;
    CustomizeRepro read;
    ASSERT_TRUE(CustomizeTemplateFile::ReadNamed(stream, name, read));
    EXPECT_STREQ(name.c_str(), "house_a");
    // Written again, the template read gives the same bytes.
    qkStreamBin again;
    again.SetMode(qkSTREAM_MODE_WRITE);
    CustomizeTemplateFile::WriteNamed(again, name, read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.GetBuffer()), again.GetLength()), bytes);
    // Only slots 3 and 8 were filled, yet ten are counted: empty slots are kept in the file, so
    // the filled ones return at their own indices.
    ASSERT_EQ(read.GetSlotCount(), 10u);
    EXPECT_EQ(read.GetElement(8)->m_Chance, 25);
    EXPECT_STREQ(read.GetElement(3)->m_DummyName.c_str(), "dum_tree_02");
}

TEST_F(CustomizeGraphicsEditorTest, AUnitTemplateThatCannotBeWrittenIsReported)
{
    m_Editor->TakeUnit("house_a", kHouseSlots);
    // The folder "missing" is never made, so the file cannot be opened for writing.
    m_Editor->SetUnitTemplateFile((m_Temp.Path() / "missing" / "unitTemplate.cg").string());
    s_UnitSaveReports.clear();
    const qkErrorHandler previous =
        qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", CaptureUnitSave});
    const bool saved = m_Editor->SaveUnit();
    // The former handler returns before the first check, because a failed assertion would leave
    // the test with the capturing one still installed.
    qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", previous});
    EXPECT_FALSE(saved);
    ASSERT_EQ(s_UnitSaveReports.size(), 1u);
    EXPECT_NE(s_UnitSaveReports[0].find("unitTemplate.cg"), std::string::npos);
}

TEST_F(CustomizeGraphicsEditorTest, RunFiresAtItsPeriodAndTakesTheShortestForNoNumber)
{
    // The text is in seconds and the result in milliseconds. Zero and a text that is no number
    // both fall back to the shortest period, so no timer gets a period of nothing.
    EXPECT_EQ(CustomizeGraphicsEditor::RunPeriod("0.5"), 500u);
    EXPECT_EQ(CustomizeGraphicsEditor::RunPeriod("2"), 2000u);
    EXPECT_EQ(CustomizeGraphicsEditor::RunPeriod("0"), CustomizeGraphicsEditor::s_ShortestTimer);
    EXPECT_EQ(CustomizeGraphicsEditor::RunPeriod("abc"), CustomizeGraphicsEditor::s_ShortestTimer);
    m_Editor->GetEdit(CustomizeGraphicsEditor::ID_PERIOD).Type("0.5");
    m_Editor->GetButton(CustomizeGraphicsEditor::ID_RUN).Click();
    EXPECT_FALSE(m_Editor->GetButton(CustomizeGraphicsEditor::ID_RUN).IsEnabled());
    EXPECT_TRUE(m_Editor->GetButton(CustomizeGraphicsEditor::ID_STOP).IsEnabled());
    pfDesktopWindow* window = m_Editor->GetWindow();
    // With a period of 500 ms, 499 ms bring no tick, one more brings the first, and a further 500
    // the second. The clock moves only here, and DispatchPending lets the timer see it.
    g_DesktopTestNow += 499;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(window->GetTimerTicks(0), 0u);
    g_DesktopTestNow += 1;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(window->GetTimerTicks(0), 1u);
    g_DesktopTestNow += 500;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(window->GetTimerTicks(0), 2u);
    m_Editor->GetButton(CustomizeGraphicsEditor::ID_STOP).Click();
    EXPECT_FALSE(window->HasTimer(0));
}

TEST_F(CustomizeGraphicsEditorTest, TestRegistersThePreviewInstanceAndClearLetsItGo)
{
    m_Editor->TakeUnit("house_a", kHouseSlots);
    // Taking a unit already makes a preview instance and registers it with the catalogue, before
    // Test is pressed.
    ASSERT_NE(m_Editor->GetInstance(), nullptr);
    EXPECT_TRUE(m_Graphics.HasInstance(m_Editor->GetInstance()));
    m_Editor->ClearPreview();
    EXPECT_EQ(m_Editor->GetInstance(), nullptr);
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 0u);
    Choose(0, 0);
    m_Editor->Pick(0);
    m_Editor->Test();
    ASSERT_NE(m_Editor->GetInstance(), nullptr);
    // The instance made by Test is the only one registered, since Clear removed the one from
    // TakeUnit.
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 1u);
    m_Editor->SetDay();
    m_Editor->SetNight();
    // Destroy Selected needs a template line that names a prototype: without one nothing goes.
    m_Editor->SaveUnit();
    SelectTemplate(0);
    m_Editor->DestroySelected();
    EXPECT_NE(m_Graphics.FindGraphic(qkString("house_a")), nullptr);
    EXPECT_NE(m_Editor->GetTemplate(), nullptr);
}

TEST_F(CustomizeGraphicsEditorTest, DestroySelectedRemovesTheTemplateAndLeavesNothingToEdit)
{
    // The editor is never handed this manager. A prototype named like the template is what sets
    // this test apart from the one before, where Destroy Selected left the template alone.
    proBuildingManager buildings;
    proPrototype* house = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    house->SetName(qkString("house_a"));
    buildings.AddPrototype(house);
    m_Editor->TakeUnit("house_a", kHouseSlots);
    Choose(0, 0);
    m_Editor->Pick(0);
    ASSERT_TRUE(m_Editor->SaveUnit());
    SelectTemplate(0);
    m_Editor->DestroySelected();
    EXPECT_EQ(m_Graphics.FindGraphic(qkString("house_a")), nullptr);
    EXPECT_EQ(m_Editor->GetTemplate(), nullptr);
    EXPECT_EQ(m_Editor->GetInstance(), nullptr);
    EXPECT_EQ(m_Editor->GetTree(CustomizeGraphicsEditor::ID_TEMPLATES).GetCount(), 0u);
    // Without a template the slot edits do nothing, and the rows keep what they show.
    m_Editor->Pick(1);
    m_Editor->RandomizeAll();
    m_Editor->ApplyAll();
    m_Editor->ClearRow(0);
    m_Editor->Test();
    EXPECT_EQ(m_Editor->GetTemplate(), nullptr);
    EXPECT_EQ(m_Editor->GetInstance(), nullptr);
    // The row still shows the pair picked before the template went, although ClearRow(0) was
    // called: without a template it returns without touching the text.
    EXPECT_EQ(RowText(CustomizeGraphicsEditor::ID_ROW_CHOICES, 0), "[CARS,RED];");
}

TEST_F(CustomizeGraphicsEditorTest, SlotsAreTheDumNodesOfTheUnitsGraphDepthFirst)
{
    sgNode* unit = qkNEW(sgNode::s_MemCategory, sgNode, "house");
    // Returns the new node so that calls can be nested, as for "Dum_plant_01" under "Dum_tree_01".
    const auto son = [](sgNode* father, const char* name) {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode, name);
        node->SetFather(father);
        return node;
    };
    sgNode* body = son(unit, "house_L1");
    son(body, "Dum_voit_01");
    son(son(body, "Dum_tree_01"), "Dum_plant_01");
    son(unit, "dum_lower_case");
    son(unit, "Dum_fumee_01");
    std::vector<std::string> slots;
    CustomizeGraphicsEditor::DiscoverSlots(unit, slots);
    // "Dum_plant_01" comes before "Dum_fumee_01" because a branch is finished before the next one
    // starts. "house_L1" is no slot, but its sons are searched, and "dum_lower_case" is left out
    // because the prefix is matched with its capital.
    EXPECT_EQ(slots, (std::vector<std::string>{"Dum_voit_01", "Dum_tree_01", "Dum_plant_01", "Dum_fumee_01"}));
    qkDELETE(unit);
}

// The first opening with an overlay remembers the states of its top level (the root and the widgets right under
// it); the editor hides the game screen's three, and closing gives every remembered widget its state back.
TEST_F(CustomizeGraphicsEditorTest, ClosingGivesTheOverlaysTopLevelTheStatesOfTheFirstOpening)
{
    // The fixture opened the editor while there was no overlay. Closing it first makes the opening
    // below the first one that has states to remember.
    m_Editor->Close();
    qoWidgetManager overlay;
    const auto add = [&overlay](const char* name, qoWidget* parent) {
        qoWidget* widget = qkNEW(qoInterpolationManager::s_MemCategory, qoWidget);
        widget->SetName(name);
        overlay.AddWidget(widget, parent);
        widget->SetVisibleAndEnable(true);
        return widget;
    };
    qoWidget* viewport = add("VIEWPORT", nullptr);
    qoWidget* screen = add("MAINSCREEN", nullptr);
    qoWidget* hud = add("HUD", nullptr);
    qoWidget* map = add("MAP", nullptr);
    // A null parent puts a widget right under the root; INNER hangs under MAINSCREEN, one level
    // too deep to be remembered.
    qoWidget* inner = add("INNER", screen);
    // One widget starts disabled, so that closing has a state other than "on" to give back.
    map->SetEnable(false);
    m_Editor->ShowWindow(true);
    m_Editor->OnActivate();
    for (const qoWidget* hidden : {overlay.GetRoot(), viewport, screen})
    {
        EXPECT_FALSE(hidden->IsVisible()) << hidden->GetName().c_str();
        EXPECT_FALSE(hidden->IsEnabled()) << hidden->GetName().c_str();
    }
    EXPECT_TRUE(hud->IsVisible());
    // While the editor is open the game's scripts change some states.
    hud->SetStateFlag(false);
    map->SetEnable(true);
    inner->SetStateFlag(false);
    m_Editor->Close();
    for (const qoWidget* shown : {overlay.GetRoot(), viewport, screen, hud})
    {
        EXPECT_TRUE(shown->IsVisible()) << shown->GetName().c_str();
        EXPECT_TRUE(shown->IsEnabled()) << shown->GetName().c_str();
    }
    EXPECT_FALSE(map->IsEnabled());
    // A widget below the top level is not remembered.
    EXPECT_FALSE(inner->IsVisible());
}

TEST_F(CustomizeGraphicsEditorTest, ClosingRestoresTheActiveFlag)
{
    EXPECT_TRUE(m_Editor->IsActive());
    EXPECT_EQ(m_Graphics.m_Preview, 1);
    m_Editor->Close();
    EXPECT_FALSE(m_Editor->IsActive());
    EXPECT_FALSE(m_Editor->GetWindow()->IsShown());
    // The preview flag is read only after both Close and OnDeactivate have run.
    m_Editor->OnDeactivate();
    EXPECT_EQ(m_Graphics.m_Preview, 0);
}

TEST_F(CustomizeGraphicsEditorTest, TheWheelStepsOnceWhateverItsNotchesAndCtrlMakesItTwentyTimes)
{
    m_Editor->CenterOn(P3f(-100, -100, 0), P3f(100, 100, 0));
    qgCamera& camera = m_Editor->GetCamera();
    // The box measures 200 by 200 by 0, so its diagonal is about 282.8. A step of a quarter is
    // about 70.7, and with Ctrl twenty times that, five diagonals or about 1414.
    const float diagonal = std::sqrt(200.0f * 200.0f * 2.0f);
    const struct
    {
        int32_t m_Delta;
        float m_Change;
    } cases[] = {{60, -0.25f}, {120, -0.25f}, {-120, 0.25f}, {-360, 0.25f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Delta);
        // Measured anew for each case, because the steps add up on the same camera.
        const float before = (camera.m_Eye - camera.m_Target).Length();
        m_Editor->OnMouseWheel(c.m_Delta);
        EXPECT_NEAR((camera.m_Eye - camera.m_Target).Length() - before, c.m_Change * diagonal, 0.01f);
    }
    ASSERT_TRUE(pfHeadlessKey(kScanLeftControl, true));
    const float before = (camera.m_Eye - camera.m_Target).Length();
    m_Editor->OnMouseWheel(-120);
    EXPECT_NEAR((camera.m_Eye - camera.m_Target).Length() - before, 5.0f * diagonal, 0.05f);
    // The key stays pressed until it is released, and would speed up the wheel in later tests.
    pfHeadlessKey(kScanLeftControl, false);
}

TEST_F(CustomizeGraphicsEditorTest, OnlyAnAltDragOrbitsAndAHorizontalOneKeepsTheDistance)
{
    qgCamera& camera = m_Editor->GetCamera();
    // A copy, while camera is a reference to the editor's own: the eye before the drag is needed
    // for the comparisons below.
    const P3f eye = camera.m_Eye;
    m_Editor->OnMouseMove(120, 100, 100, 100);
    EXPECT_EQ(camera.m_Eye, eye);
    ASSERT_TRUE(pfHeadlessKey(kScanLeftAlt, true));
    m_Editor->OnMouseMove(120, 100, 100, 100);
    // Released before the checks, so that the key is up whatever they find.
    pfHeadlessKey(kScanLeftAlt, false);
    EXPECT_NE(camera.m_Eye, eye);
    EXPECT_EQ(camera.m_Target, P3f(0, 0, 0));
    EXPECT_NEAR((camera.m_Eye - camera.m_Target).Length(), (eye - P3f(0, 0, 0)).Length(), 0.05f);
    // An unchanged height and distance mean that the eye turned about the vertical axis through
    // the target.
    EXPECT_NEAR(camera.m_Eye.z, eye.z, 0.01f);
    // Twenty pixels at 0.01 radians a pixel.
    EXPECT_NEAR(std::atan2(camera.m_Eye.x, -camera.m_Eye.y), -0.2f, 0.001f);
}

TEST_F(CustomizeGraphicsEditorTest, ThePreviewDrawsItsFrameOnTheNullDeviceOnItsGrey)
{
    // No engine exists yet, so there is no frame to draw and the call reports false instead of
    // failing.
    EXPECT_FALSE(m_Editor->Frame());
    qgEngineDx* engine = qgEngineDx::Create();
    // The null machine has to be in place before InitDirect3D, which then needs no graphics card.
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    // Each opening keeps the three pass entries.
    m_Editor->OnActivate();
    m_Editor->OnActivate();
    ASSERT_EQ(m_Editor->GetPasses().size(), 3u);
    EXPECT_EQ(m_Editor->GetPasses()[1].m_Kind, 2u);
    EXPECT_TRUE(m_Editor->GetPasses()[1].m_Flag);
    // Static storage lets the clock function read the value without capturing it.
    static int64_t now = 100;
    m_Editor->SetClock([] { return now; });
    const uint32_t frames = engine->GetCounters().m_Presents;
    m_Editor->Tick();
    EXPECT_EQ(engine->GetLastClearColor(), 0xFFC0C0C0u);
    // Counted from the value taken just before, so one Tick must present exactly one frame.
    EXPECT_EQ(engine->GetCounters().m_Presents, frames + 1);
    // The depth sort measures from the camera's eye.
    const P3f eye = m_Editor->GetCamera().m_Eye;
    EXPECT_EQ(m_Editor->GetContext().m_Eye.x, eye.x);
    EXPECT_EQ(m_Editor->GetContext().m_Eye.y, eye.y);
    EXPECT_EQ(m_Editor->GetContext().m_Eye.z, eye.z);
    // The engine is shared by the program; left alive, it would change the result of tests that
    // expect none, such as the first check here when repeated.
    qgEngineDx::Destroy();
}

TEST_F(CustomizeGraphicsEditorTest, CentringPutsTheEyeTenDiagonalsAwayKeepingItsDirection)
{
    qgCamera& camera = m_Editor->GetCamera();
    const P3f direction = (camera.m_Eye - camera.m_Target).Normalized();
    // The box is 300 by 400 and flat, so its diagonal is 500 and the eye must stand 5000 from the
    // centre at (150, 200, 0).
    m_Editor->CenterOn(P3f(0, 0, 0), P3f(300, 400, 0));
    EXPECT_EQ(camera.m_Target, P3f(150, 200, 0));
    EXPECT_NEAR((camera.m_Eye - camera.m_Target).Length(), 5000.0f, 0.1f);
    // Both vectors have length one, so a dot product of 1 means the same direction.
    EXPECT_NEAR((camera.m_Eye - camera.m_Target).Normalized().Dot(direction), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_Editor->GetRotationSpeed(), 0.01f);
}

} // namespace
