// Tests of the carpet pattern editor: carpets, elements, waypoints and links edited in the motif file's tree,
// saved and read back by the game's motif manager, and its 3-D view's picking, clicks, wheel and polygon.
#include "MotifCarpetEditor.h"
#include "SceneImportHooks.h"
#include "cVirtualTable.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListBox.h"
#include "pfMessageBox.h"
#include "pfRenderSystem.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "scaMotifCarpetManager.h"
#include "secEnvironmentHooks.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgDummy.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Filled by CaptureMotifSave. It sits at file scope because the handler is a free function and
// cannot reach a fixture's members. It lasts for the whole program run, so a test that reads it
// clears it first.
std::vector<std::string> s_MotifSaveReports;

// The message is copied into a string, so the test can still read it after the call that raised
// the error has returned.
bool CaptureMotifSave(const qkErrorInfo& info)
{
    s_MotifSaveReports.emplace_back(info.m_Message);
    return false;
}

// The tests lean on these values: Square is 2000 by 1000 with one plain element at (500, 500), and
// Empty has no area and no texture. Square stands before Empty so that the sorted carpet list
// differs from the file's order. The text is also compared whole with the backup that SaveAll
// leaves.
const char* const kEditorMotifs = R"(<?xml version="1.0" encoding="Windows-1252"?>
<CarpetMotifs>
	<Carpets_Motif>
		<Square SizeX="2000" SizeY="1000" Texture="bobo_1">
			<Element0 PosX="500" PosY="500" PosZ="0" Orientation="90" Waypoint="0">
				<deco_bench/>
			</Element0>
		</Square>
		<Empty SizeX="0" SizeY="0" Texture=""/>
	</Carpets_Motif>
</CarpetMotifs>
)";

// A headless desktop, a folder with the motif file, a texture list and a design folder, and two prototypes.
class MotifCarpetEditorTest : public pfDesktopHeadlessTest
{
protected:
    // Everything the editor lists must exist before OnActivate, which fills the carpet, prototype
    // and texture lists: first the prototypes, then the files, then the three paths. A file
    // written later is seen only after another OnActivate or ReloadAll.
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("motifcarpeteditor"));
        for (const char* name : {"deco_bench", "deco_plant_pot"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            // The prototype's name must equal the stem of a design file, because the editor lists
            // a design only when a prototype of that name is known.
            prototype->SetName(qkString(name));
            m_Buildings.AddPrototype(prototype);
        }
        Write("CarpetMotifs.xml", kEditorMotifs);
        // Three sections give three entries in the texture list. The entries do not show the File
        // values: the third one reads "bobo_1", the texture that Square names, so Square selects
        // index 2.
        Write("CarpetRefEnumEdit.ini", "[Carpet0]\nFile = a.png\n[Carpet1]\nFile = b.png\n[Carpet2]\nFile = c.png\n");
        std::filesystem::create_directories(m_Temp.Path() / "Design" / "Decoration");
        // The design files cover the cases of the folder scan: a name with both ini and xml is
        // listed once, a name with only an xml is listed too, and a name without a prototype or a
        // file of another type is not.
        Write("Design/Decoration/deco_bench.ini", "");
        Write("Design/Decoration/deco_bench.xml", "");
        Write("Design/Decoration/deco_plant_pot.xml", "");
        Write("Design/Decoration/unknown.ini", "");
        Write("Design/readme.txt", "");
        m_Editor.SetMotifFile(PathOf("CarpetMotifs.xml"));
        m_Editor.SetTextureFile(PathOf("CarpetRefEnumEdit.ini"));
        m_Editor.SetDesignFolder(PathOf("Design"));
        m_Editor.ShowWindow(true);
        m_Editor.OnActivate();
    }
    // The message box answer is shared by the whole program, so it is taken back here; otherwise a
    // test that sets Ok would answer the boxes of later tests. The editor is a member and is
    // destroyed only after this function, when the folder is already gone.
    void TearDown() override
    {
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (m_Temp.Path() / name).string(); }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the next line runs. Binary mode keeps the line ends as given, which the byte for byte
    // comparison with the backup needs. The folder must already exist.
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    std::vector<std::string> Lines(int32_t id) const
    {
        std::vector<std::string> lines;
        pfDesktopListBox& list = m_Editor.GetList(id);
        for (size_t i = 0; i < list.GetCount(); ++i)
            lines.push_back(list.GetString(i));
        return lines;
    }
    // The names come in the order of the tree, and the tests compare that order, so a link or
    // element added later must appear last.
    std::vector<std::string> ChildNames(const qkXMLNode* node) const
    {
        std::vector<std::string> names;
        for (const qkXMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            names.push_back(child->GetName());
        return names;
    }
    qkXMLNode* Element(const char* name) const { return MotifCarpetEditor::FindChild(m_Editor.GetCarpet(), name); }
    // The name is given in lower case, as the combo box shows it, whatever the case in the file:
    // "square" chooses the carpet stored as Square.
    void ChooseCarpet(const char* name)
    {
        pfDesktopComboBox& combo = m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS);
        for (size_t i = 0; i < combo.GetItemCount(); ++i)
            if (combo.GetItem(i) == name)
                combo.Choose(int32_t(i));
        ASSERT_NE(m_Editor.GetCarpet(), nullptr);
    }
    // The list shows names in lower case while the tree keeps their case, so a name taken from a
    // node, such as "Element1", is lowered before the comparison. The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    void ChooseElement(std::string name)
    {
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The lines are copied before the loop, so it compares fixed names whatever the choice
        // does to the list box.
        const std::vector<std::string> lines = Lines(MotifCarpetEditor::ID_ELEMENTS);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == name)
                m_Editor.GetList(MotifCarpetEditor::ID_ELEMENTS).Choose({int32_t(i)});
        ASSERT_NE(m_Editor.GetElement(), nullptr);
    }
    // A waypoint at the place, chosen.
    qkXMLNode* Waypoint(float x, float y)
    {
        // The last argument makes the new element a waypoint. The node belongs to the editor's
        // tree: the returned pointer is good until the element or its carpet is deleted or the
        // file is reloaded.
        qkXMLNode* made = m_Editor.NewElement(P3f(x, y, 0.0f), 0.0f, true);
        ChooseElement(made->GetName());
        return made;
    }
    // A ray that meets the ground at the point, slanting (a ray straight down picks nothing).
    void Pick(float x, float y) { m_Editor.PickGround(P3f(x - 1000.0f, y, 1000.0f), P3f(1.0f, 0.0f, -1.0f)); }

    vhTempFolder m_Temp;
    // Members are destroyed in reverse order, so the editor goes before the prototypes it lists.
    // Keep the building manager declared above it.
    proBuildingManager m_Buildings;
    MotifCarpetEditor m_Editor;
};

TEST_F(MotifCarpetEditorTest, OpeningListsCarpetsPrototypesAndTexturesInTheGameLayout)
{
    ASSERT_NE(m_Editor.GetTop(), nullptr);
    EXPECT_STREQ(m_Editor.GetTop()->GetName(), "Carpets_Motif");
    pfDesktopComboBox& carpets = m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS);
    // Both names are lower case and sorted, although the file has Square first.
    ASSERT_EQ(carpets.GetItemCount(), 2u);
    EXPECT_EQ(carpets.GetItem(0), "empty");
    EXPECT_EQ(carpets.GetItem(1), "square");
    // The xml beside an ini of the same name, the unknown prototype and the text file are left out.
    EXPECT_EQ(Lines(MotifCarpetEditor::ID_PROTOTYPES),
              (std::vector<std::string>{"+ decoration", "deco_bench", "deco_plant_pot"}));
    pfDesktopComboBox& textures = m_Editor.GetCombo(MotifCarpetEditor::ID_TEXTURE);
    ASSERT_EQ(textures.GetItemCount(), 3u);
    EXPECT_EQ(textures.GetItem(2), "bobo_1");
    EXPECT_TRUE(m_Editor.GetCheck(MotifCarpetEditor::ID_SEE_TEXTURE).IsChecked());
    // A second opening empties the texture list first.
    m_Editor.OnActivate();
    EXPECT_EQ(textures.GetItemCount(), 3u);
    EXPECT_EQ(m_Editor.GetTextureFiles().size(), 3u);
}

TEST_F(MotifCarpetEditorTest, SelectingACarpetShowsItsFieldsAndWritesTheSizesBackAsIntegers)
{
    ChooseCarpet("square");
    EXPECT_EQ(m_Editor.GetEdit(MotifCarpetEditor::ID_SIZE_X).GetText(), "2000");
    EXPECT_EQ(m_Editor.GetCombo(MotifCarpetEditor::ID_TEXTURE).GetSelection(), 2);
    EXPECT_EQ(Lines(MotifCarpetEditor::ID_ELEMENTS), std::vector<std::string>{"element0"});
    // The size is cut to an integer, not rounded: "12.7" is stored as "12".
    m_Editor.GetEdit(MotifCarpetEditor::ID_SIZE_X).Type("12.7");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(m_Editor.GetCarpet(), "SizeX"), "12");
    // An empty texture selects the first entry, whose name the carpet then takes.
    ChooseCarpet("empty");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(m_Editor.GetCarpet(), "Texture"), "allam_1");
}

TEST_F(MotifCarpetEditorTest, NewCarpetsAndElementsTakeFreeNamesAndDeletingGivesTheNumberBack)
{
    // Carpet names are compared without regard to case, so "SQUARE" clashes with Square and
    // nothing is added.
    m_Editor.AddCarpet("SQUARE");
    EXPECT_EQ(m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS).GetItemCount(), 2u);
    m_Editor.AddCarpet("Park");
    EXPECT_EQ(m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS).GetItemCount(), 3u);
    ChooseCarpet("park");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(m_Editor.GetCarpet(), "SizeX"), "0");
    for (int i = 0; i < 3; ++i)
        m_Editor.NewElement(P3f(0, 0, 0), 0.0f, false);
    EXPECT_EQ(ChildNames(m_Editor.GetCarpet()), (std::vector<std::string>{"Element0", "Element1", "Element2"}));
    // With Element0, Element1 and Element2 present, deleting the middle one frees number 1. The
    // next new element takes the lowest free number and is called Element1, not Element3. Deleting
    // also clears the current element.
    ChooseElement("element1");
    m_Editor.DeleteElement();
    EXPECT_EQ(m_Editor.GetElement(), nullptr);
    EXPECT_STREQ(m_Editor.NewElement(P3f(0, 0, 0), 0.0f, false)->GetName(), "Element1");
    m_Editor.DeleteCarpet();
    EXPECT_EQ(m_Editor.GetCarpet(), nullptr);
    EXPECT_EQ(m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS).GetItemCount(), 2u);
}

TEST_F(MotifCarpetEditorTest, ElementEditsChangeOnlyWhatTheyMay)
{
    ChooseCarpet("square");
    // This node is added straight to the tree, past NewElement, so it starts without any position
    // attributes. Typing in the X field changes only an attribute that is already there, so PosX
    // stays absent.
    qkXMLNode* bare = m_Editor.GetCarpet()->XML_AddElement("Bare");
    m_Editor.SelectElement("bare");
    m_Editor.GetEdit(MotifCarpetEditor::ID_POS_X).Type("250");
    EXPECT_EQ(MotifCarpetEditor::ReadText(bare, "PosX"), nullptr);
    // Selecting added "PosZ" as "0"; typing sets it.
    EXPECT_STREQ(MotifCarpetEditor::ReadText(bare, "PosZ"), "0");
    m_Editor.GetEdit(MotifCarpetEditor::ID_POS_Z).Type("30");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(bare, "PosZ"), "30");
    ChooseElement("element0");
    m_Editor.GetEdit(MotifCarpetEditor::ID_ORIENTATION).Type("45.9");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(m_Editor.GetElement(), "Orientation"), "45");
    // SelectPrototype only marks the prototype; AddRandomPrototype then appends the marked one as
    // a child of the current element, after deco_bench.
    m_Editor.SelectPrototype("deco_plant_pot");
    m_Editor.AddRandomPrototype();
    EXPECT_EQ(Lines(MotifCarpetEditor::ID_CHILDREN), (std::vector<std::string>{"deco_bench", "deco_plant_pot"}));
    // An unknown name clears the marked prototype instead of keeping the previous one.
    m_Editor.SelectPrototype("nothing");
    EXPECT_TRUE(m_Editor.GetSelectedPrototype().empty());
    // Switching to a waypoint drops the random prototypes; a waypoint takes none.
    m_Editor.GetCheck(MotifCarpetEditor::ID_WAYPOINT).Click();
    EXPECT_EQ(m_Editor.GetElement()->GetChildCount(), 0u);
    m_Editor.SelectPrototype("deco_bench");
    m_Editor.AddRandomPrototype();
    EXPECT_EQ(m_Editor.GetElement()->GetChildCount(), 0u);
    m_Editor.GetCheck(MotifCarpetEditor::ID_OUTSIDE_WAY).Click();
    EXPECT_STREQ(MotifCarpetEditor::ReadText(m_Editor.GetElement(), "OutsideWay"), "1");
}

// A link has two halves: each waypoint holds a child named after the other. Link and the delete
// calls must change both sides together, or one waypoint would name a neighbour that does not know
// it.
TEST_F(MotifCarpetEditorTest, LinksAreKeptOnBothWaypointsAndGoWithEitherHalf)
{
    ChooseCarpet("square");
    qkXMLNode* a = Waypoint(100, 100);
    qkXMLNode* b = Waypoint(900, 100);
    qkXMLNode* c = Waypoint(500, 800);
    m_Editor.Link(a, b);
    m_Editor.Link(a, c);
    // Neither call adds anything: a waypoint cannot be linked to itself, nor to an element that is
    // not a waypoint. Element0 keeps its prototype as its only child.
    m_Editor.Link(a, a);
    m_Editor.Link(a, Element("Element0"));
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{b->GetName(), c->GetName()}));
    EXPECT_EQ(ChildNames(b), std::vector<std::string>{a->GetName()});
    EXPECT_TRUE(ChildNames(Element("Element0")).size() == 1u);
    m_Editor.SelectCarpet("square");
    EXPECT_EQ(Lines(MotifCarpetEditor::ID_LINKS).size(), 3u);
    // Deleting the link from b removes its half on a.
    ChooseElement(b->GetName());
    // DeleteChild works on the child marked by SelectChild. The only child of b is its half of the
    // link to a.
    m_Editor.SelectChild(Lines(MotifCarpetEditor::ID_CHILDREN)[0]);
    m_Editor.DeleteChild();
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{c->GetName()});
    // Deleting the waypoint c removes the links to it.
    ChooseElement(c->GetName());
    m_Editor.DeleteElement();
    // a began with links to b and c. The first went with the child deleted on b, the second with
    // waypoint c, so nothing is left.
    EXPECT_EQ(a->GetChildCount(), 0u);
}

TEST_F(MotifCarpetEditorTest, SaveAllWritesAFileTheGameReadsAndKeepsTheOldOne)
{
    wdControllerBase sectors;
    scaMotifCarpetManager manager(&sectors);
    // The manager loads the file before the edits and the test never loads it again, so the checks
    // below hold only if SaveAll makes the running manager read the new file.
    manager.LoadFile(PathOf("CarpetMotifs.xml").c_str());
    ChooseCarpet("square");
    qkXMLNode* a = Waypoint(400, 400);
    qkXMLNode* b = Waypoint(1600, 400);
    m_Editor.Link(a, b);
    ASSERT_TRUE(m_Editor.SaveAll());
    EXPECT_TRUE(std::filesystem::exists(PathOf("CarpetMotifs.xml.bak")));
    std::ifstream old(PathOf("CarpetMotifs.xml.bak"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), kEditorMotifs);
    // The manager read the new file: the waypoints link up and the prototype is placed.
    ASSERT_TRUE(manager.SetMotif("square"));
    EXPECT_EQ(manager.GetMotifTextureIndex(), 2);
    qkVector<proPrototype*> prototypes;
    qkVector<P3f> positions, waypoints;
    qkVector<float> headings;
    qkVector<uint32_t> variants;
    qkVector<qkVector<uint32_t>> neighbours;
    qkVector<uint8_t> flags;
    // The field is four times as long and four times as wide as the 2000 by 1000 carpet, which
    // leaves room for whole copies of the pattern.
    const qkVector<P2f> field = {P2f(0, 0), P2f(0, 4000), P2f(8000, 4000), P2f(8000, 0)};
    manager.FillPolygon(field, prototypes, positions, headings, variants, false, waypoints, neighbours, flags);
    ASSERT_FALSE(prototypes.empty());
    EXPECT_STREQ(prototypes[0]->GetName().c_str(), "deco_bench");
    ASSERT_FALSE(waypoints.empty());
    // The links are summed over all waypoints, since the check asks only that some survived the
    // save, not which waypoint holds them.
    size_t linked = 0;
    for (const qkVector<uint32_t>& list : neighbours)
        linked += list.size();
    EXPECT_GT(linked, 0u);
    // The editor opens its own file again with the same content.
    m_Editor.ReloadAll();
    ChooseCarpet("square");
    EXPECT_EQ(m_Editor.GetCarpet()->GetChildCount(), 3u);
}

TEST_F(MotifCarpetEditorTest, ASaveThatCannotBeWrittenIsReported)
{
    s_MotifSaveReports.clear();
    // SetHandler returns the handler it replaces, which is kept so it can be put back.
    const qkErrorHandler previous =
        qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", CaptureMotifSave});
    // The folder "missing" was never created, so the file cannot be opened for writing.
    m_Editor.SetMotifFile(PathOf("missing/CarpetMotifs.xml"));
    const bool saved = m_Editor.SaveAll();
    // The old handler is restored before any check, because a failing ASSERT leaves the test at
    // once and would leave the capturing handler in place for later tests.
    qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", previous});
    EXPECT_FALSE(saved);
    ASSERT_FALSE(s_MotifSaveReports.empty());
    EXPECT_NE(s_MotifSaveReports.back().find("Unable to save"), std::string::npos);
}

TEST_F(MotifCarpetEditorTest, ReloadAllForgetsTheReferencesIntoTheOldTree)
{
    ChooseCarpet("square");
    ChooseElement("element0");
    // The file is replaced on disk behind the editor's back, with neither of the old carpets in
    // it, so a carpet or element still held after the reload would point into the old tree.
    Write("CarpetMotifs.xml", "<CarpetMotifs><Carpets_Motif><Other SizeX=\"5\"/></Carpets_Motif></CarpetMotifs>");
    EXPECT_TRUE(m_Editor.ReloadAll());
    EXPECT_EQ(m_Editor.GetCarpet(), nullptr);
    EXPECT_EQ(m_Editor.GetElement(), nullptr);
    EXPECT_EQ(m_Editor.GetCombo(MotifCarpetEditor::ID_CARPETS).GetItem(0), "other");
}

TEST_F(MotifCarpetEditorTest, PickingKeepsTheLastPointOffTheCarpet)
{
    ChooseCarpet("square");
    // The ray starts at (-700, 200, 1000) and falls as fast as it advances, so it meets the ground
    // at (300, 200, 0).
    Pick(300, 200);
    EXPECT_EQ(m_Editor.GetGroundPoint(), P3f(300, 200, 0));
    // 2100 lies beyond the carpet's length of 2000, so the point is refused and the earlier one
    // stays.
    Pick(2100, 200);
    EXPECT_EQ(m_Editor.GetGroundPoint(), P3f(300, 200, 0));
    // This ray starts below the ground and points down, so it never reaches it; the next one has
    // no direction at all.
    EXPECT_FALSE(m_Editor.PickGround(P3f(0, 0, -5), P3f(0, 0, -1)));
    EXPECT_FALSE(m_Editor.PickGround(P3f(0, 0, 5), P3f(0, 0, 0)));
    ChooseCarpet("empty");
    // The ray meets the ground at (5, 1), which is outside a carpet of size 0 by 0.
    EXPECT_FALSE(m_Editor.PickGround(P3f(0, 1, 5), P3f(1, 0, -1)));
    EXPECT_FALSE(m_Editor.PickGround(P3f(1, 1, 5), P3f(0, 0, -1)));
}

TEST_F(MotifCarpetEditorTest, ClicksSelectNearElementsInTurnAndDragThem)
{
    ChooseCarpet("square");
    qkXMLNode* first = Element("Element0");
    qkXMLNode* second = m_Editor.NewElement(P3f(550, 520, 0), 0.0f, false);
    // The point is about 22 from the first element and about 32 from the second, so both are near
    // enough to be chosen by the click.
    Pick(520, 510);
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetElement(), first);
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetElement(), first);
    // Once the current element was chosen at a later place, the cycle moves on.
    m_Editor.SelectElement(second->GetName());
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetElement(), first);
    // Dragging: the element follows the ground point by its grab offset.
    static int64_t now = 0;
    m_Editor.SetClock([] { return now; });
    m_Editor.GetInput().m_Left = 1;
    // The first element at (500, 500) was grabbed at (520, 510), an offset of (-20, -10). With the
    // button held, Tick moves it to the new ground point plus that offset: (720, 610) gives (700,
    // 600).
    Pick(720, 610);
    m_Editor.Tick();
    EXPECT_STREQ(MotifCarpetEditor::ReadText(first, "PosX"), "700");
    EXPECT_STREQ(MotifCarpetEditor::ReadText(first, "PosY"), "600");
    // Far from everything: deselected.
    Pick(1900, 900);
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetElement(), nullptr);
}

TEST_F(MotifCarpetEditorTest, CreateWayPointsMakesLinkedWaypointsAndLinksExistingOnes)
{
    ChooseCarpet("square");
    m_Editor.GetCheck(MotifCarpetEditor::ID_CREATE_WAYPOINTS).SetChecked(true);
    // No element is chosen yet, so the first click makes a waypoint without a link. Each later
    // click links the waypoint it makes or finds to the one that was current before the click.
    Pick(100, 100);
    m_Editor.OnLButtonDown();
    qkXMLNode* a = m_Editor.GetElement();
    ASSERT_NE(a, nullptr);
    Pick(900, 100);
    m_Editor.OnLButtonDown();
    qkXMLNode* b = m_Editor.GetElement();
    ASSERT_NE(b, a);
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{b->GetName()});
    EXPECT_EQ(ChildNames(b), std::vector<std::string>{a->GetName()});
    Pick(1500, 800);
    m_Editor.OnLButtonDown();
    qkXMLNode* c = m_Editor.GetElement();
    // This point is about 14 from a, so the click chooses a instead of making a fourth waypoint,
    // and links it to c, the current one.
    Pick(110, 90);
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetElement(), a);
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{b->GetName(), c->GetName()}));
}

TEST_F(MotifCarpetEditorTest, ThePolygonClosesNearItsFirstPointAndRefusesLaterPoints)
{
    ChooseCarpet("square");
    m_Editor.EditPolygon();
    ASSERT_TRUE(m_Editor.IsPolygonMode());
    for (const P2f& p : {P2f(100, 100), P2f(1000, 100), P2f(1000, 900)})
    {
        Pick(p.x, p.y);
        m_Editor.OnLButtonDown();
    }
    EXPECT_TRUE(m_Editor.IsPolygonStarted());
    // The click is about 71 from the first corner, near enough to close the polygon. The first
    // point itself is appended, not the clicked one, so the list holds three corners and (100,
    // 100) again.
    Pick(150, 150);
    m_Editor.OnLButtonDown();
    EXPECT_TRUE(m_Editor.IsPolygonClosed());
    ASSERT_EQ(m_Editor.GetPolygon().size(), 4u);
    EXPECT_EQ(m_Editor.GetPolygon().back(), P2f(100, 100));
    Pick(1500, 500);
    m_Editor.OnLButtonDown();
    EXPECT_EQ(m_Editor.GetPolygon().size(), 4u);
    // A right click ends the mode and empties the polygon.
    m_Editor.OnRButtonDown();
    EXPECT_FALSE(m_Editor.IsPolygonMode());
    EXPECT_TRUE(m_Editor.GetPolygon().empty());
}

TEST_F(MotifCarpetEditorTest, TheWheelAndTheArrowsMoveEyeAndTargetTogether)
{
    qgCamera& camera = m_Editor.GetCamera();
    EXPECT_EQ(camera.m_Eye, P3f(-1000, -1000, 1500));
    const P3f eye = camera.m_Eye;
    const P3f d = (camera.m_Target - camera.m_Eye).Normalized();
    // One notch back moves the eye 1200 against the view direction, ten for each unit of the wheel
    // value. The target moves by the same vector, so its distance from the eye does not change.
    m_Editor.OnMouseWheel(-120);
    const P3f moved = camera.m_Eye - eye;
    EXPECT_NEAR(moved.Length(), 1200.0f, 0.01f);
    EXPECT_NEAR(moved.Dot(d), -1200.0f, 0.01f);
    EXPECT_NEAR((camera.m_Target - camera.m_Eye).Length(), (P3f(0, 0, 0) - eye).Length(), 0.01f);
    static int64_t now = 0;
    m_Editor.SetClock([] { return now; });
    // This Tick runs at time 0 with no key held, so the next one, at time 10, measures 10 elapsed.
    m_Editor.Tick();
    now = 10;
    m_Editor.GetInput().m_ArrowUp = 1;
    const P3f before = camera.m_Eye;
    m_Editor.Tick();
    // The arrow moves along the view direction with its height dropped and not scaled back to full
    // length. Here d is about (0.485, 0.485, -0.728), so its flat part is 0.686 and the step is
    // about 68.6 instead of 100.
    EXPECT_NEAR((camera.m_Eye - before).Length(), 100.0f * std::hypot(d.x, d.y), 0.01f);
    EXPECT_FLOAT_EQ(camera.m_Eye.z, before.z);
}

TEST_F(MotifCarpetEditorTest, TheViewDrawsItsFrameOnTheNullDeviceWithTheReferenceSquaresOnRequest)
{
    // Without an engine Frame draws nothing and returns false.
    EXPECT_FALSE(m_Editor.Frame());
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    ChooseCarpet("square");
    m_Editor.GetCheck(MotifCarpetEditor::ID_SEE_TEXTURE).SetChecked(false);
    // The device's counter runs on from frame to frame, so the draw calls of one frame are the
    // difference before and after it.
    const auto drawn = [engine, this] {
        const uint32_t before = engine->GetDeviceCounters().m_DrawCalls;
        EXPECT_TRUE(m_Editor.Frame());
        return engine->GetDeviceCounters().m_DrawCalls - before;
    };
    const uint32_t plain = drawn();
    EXPECT_GT(plain, 0u);
    EXPECT_EQ(engine->GetLastClearColor(), 0xFF808080u);
    m_Editor.GetCheck(MotifCarpetEditor::ID_SEE_SQUARES).SetChecked(true);
    EXPECT_GT(drawn(), plain);
    // The depth sort measures from the camera's eye.
    const P3f eye = m_Editor.GetCamera().m_Eye;
    EXPECT_EQ(m_Editor.GetContext().m_Eye.x, eye.x);
    EXPECT_EQ(m_Editor.GetContext().m_Eye.y, eye.y);
    EXPECT_EQ(m_Editor.GetContext().m_Eye.z, eye.z);
    // After the scene's draw the game shaders take the day light with the view's context, once a frame.
    static std::vector<const qgRenderContext*> s_Lit;
    s_Lit.clear();
    auto& lighting = secGetEnvironmentHooks().m_SetSceneLighting;
    // The hook is shared by the whole program, so it is copied here and put back after the single
    // frame. The replacement captures nothing, which is why the list it fills is static.
    const auto kept = lighting.Get();
    lighting = [](qgRenderContext& context) { s_Lit.push_back(&context); };
    EXPECT_TRUE(m_Editor.Frame());
    lighting = kept;
    ASSERT_EQ(s_Lit.size(), 1u);
    EXPECT_EQ(s_Lit[0], &m_Editor.GetContext());
    qgEngineDx::Destroy();
}

TEST_F(MotifCarpetEditorTest, TestMotifWithoutTreesWarnsAndDrawsNothing)
{
    ChooseCarpet("square");
    // The answer must be set before TestMotif, which opens the box; TearDown takes it back.
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
    m_Editor.TestMotif();
    EXPECT_FALSE(m_Editor.IsTesting());
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    EXPECT_STREQ(box.m_Text, "SpeedTree controller not ready.\nPlease load a saved game first.");
}

TEST_F(MotifCarpetEditorTest, AnAnimatedPropsDummyHoldsItsFigurePlayingItsMotion)
{
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Mesh/Samples").c_str()));
    FillSceneImportHooks();
    // A trial graphic with one props dummy naming the sample helicopter, and a slot of another kind.
    sgNode* graphic = qkNEW(sgNode::s_MemCategory, sgNode, "graphic");
    sgNode* other = qkNEW(sgNode::s_MemCategory, sgDummy);
    other->SetName(qkString("Dum_voit01"));
    other->SetFather(graphic);
    // The name's DUM_ANIM_ start marks a props dummy, and the rest names the figure to load.
    // Dum_voit01 lacks it and gets none, so exactly one actor is expected.
    sgNode* props = qkNEW(sgNode::s_MemCategory, sgDummy);
    props->SetName(qkString("DUM_ANIM_Veh_Helico_TV_All"));
    props->SetFather(graphic);
    m_Editor.AddTrialFigure(graphic);
    ASSERT_EQ(m_Editor.GetTrialActors().size(), 1u);
    sgActor* figure = m_Editor.GetTrialActors().front();
    EXPECT_EQ(figure->GetFather(), props);
    EXPECT_TRUE(bool(figure->GetMotion()));
    m_Editor.Refresh();
    // A graphic without props dummies gets no figure.
    sgNode* plain = qkNEW(sgNode::s_MemCategory, sgNode, "plain");
    m_Editor.AddTrialFigure(plain);
    // The count stays at one: the call adds nothing for this graphic and keeps the figure made
    // before.
    EXPECT_EQ(m_Editor.GetTrialActors().size(), 1u);
    qkDELETE(plain);
    qkDELETE(graphic);
    // The skeleton reader and the hierarchy builder are set for the whole program, so they are
    // cleared before the file table goes; otherwise later tests would start with them still set.
    sgActor::SetSkeletonReader(nullptr);
    secGraphicVH::SetHierarchyBuilder(nullptr);
    cVirtualTable::Destroy();
    qgEngineDx::Destroy();
}

} // namespace
