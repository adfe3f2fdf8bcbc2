// The property list headless: editors at their bounds, choices, file rows and the base folder, notifications.
#include "qoPropertyList.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopPropertyGrid.h"
#include "qoDesktopTestSupport.h"
#include "qoPropertyListItem.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One row of the fixture with its own value buffer.
struct Row
{
    qoPropertyListItem m_Item;
    // m_Item points into this buffer, so a Row has to stay at its address once it is built. The
    // list writes edited values straight into it.
    char m_Value[qoPROPERTY_VALUE_SIZE] = {};

    Row(const char* name, const char* value, int32_t type, const void* data, uint32_t flags = 0)
    {
        // One byte less than the buffer is copied. The buffer starts zeroed, so even a value that
        // is cut stays terminated.
        std::strncpy(m_Value, value, sizeof(m_Value) - 1);
        m_Item.m_Name = name;
        m_Item.m_Value = m_Value;
        m_Item.m_EditorType = type;
        m_Item.m_EditorData = data;
        m_Item.m_Flags = flags;
    }
};

// The list holds five rows in a fixed order that the tests address by index: 0 free text, 1 an
// integer from 0 to 10, 2 a real from 0.5 to 2, 3 a choice of three, 4 read-only. Tests play the
// user through Grid(), then compare the row's buffer, the grid's text and the notifications
// gathered in m_Notes.
class qoPropertyListTest : public qoDesktopTest
{
protected:
    void SetUp() override
    {
        qoDesktopTest::SetUp();
        // Create returns null while the class is not registered.
        ASSERT_TRUE(qoRegisterPropertyList());
        m_List = qoPropertyList::Create(m_Dialog.get(), 0xDB0, 0, 0, 300, 200);
        ASSERT_NE(m_List, nullptr);
        // Each notification is kept as "code:row". In the tests below 0 is a changed value, 1 a
        // right click and 2 a click, so "2:3" is a click on row 3.
        m_List->SetNotifyHandler([this](qoPropertyList&, uint32_t code, int32_t row) {
            m_Notes.push_back(std::to_string(code) + ":" + std::to_string(row));
        });
        // The list is given the address of each row's item, and the item points into its row. The
        // vector must therefore not reallocate: five rows go in here and the file fixture adds a
        // sixth, within the eight reserved. Raise this number before adding more than eight.
        m_Rows.reserve(8);
        m_Rows.emplace_back("Title", "Tower", qoPROPERTY_EDIT_TEXT, nullptr);
        m_Rows.emplace_back("Floors", "3", qoPROPERTY_EDIT_INT, &m_IntBounds);
        m_Rows.emplace_back("Scale", "1.00", qoPROPERTY_EDIT_REAL, &m_RealBounds);
        m_Rows.emplace_back("Kind", "Receptor", qoPROPERTY_EDIT_CHOICE, &m_Choices);
        m_Rows.emplace_back("Locked", "yes", qoPROPERTY_EDIT_TEXT, nullptr, qoPROPERTY_READ_ONLY);
        for (Row& row : m_Rows)
            ASSERT_TRUE(m_List->InsertItem(&row.m_Item));
    }

    // Valid only while the list exists, so not after Destroy or after the dialog is reset.
    pfDesktopPropertyGrid& Grid() { return *m_List->GetWindow(); }

    // A click in the Value column of the row, typing, and the return key.
    void EditText(int32_t row, const std::string& text, uint32_t key = pfDK_RETURN)
    {
        Grid().Click(row, 1);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(Grid().GetEditor(), pfDesktopPropertyGrid::Editor::Text);
        Grid().TypeInEditor(text);
        Grid().PressEditorKey(key);
    }

    // The rows refer to the bounds and choices by address. They outlive the list, because the base
    // TearDown resets the dialog, and the list with it, before the fixture's members are
    // destroyed.
    qoPropertyListIntBounds m_IntBounds{0, 10};
    qoPropertyListRealBounds m_RealBounds{0.5f, 2.0f};
    const char* m_ChoiceTexts[3] = {"Receptor", "Transmitter", "Tree"};
    qoPropertyListChoices m_Choices{m_ChoiceTexts, 3};
    std::vector<Row> m_Rows;
    // The list is freed together with its window, so the fixture does not delete it.
    qoPropertyList* m_List = nullptr;
    std::vector<std::string> m_Notes;
};

// Unregistering stops new lists from being made. The fixture's own list already exists under
// 0xDB0, so the attempts here use another identifier.
TEST_F(qoPropertyListTest, NoControlIsMadeWhileTheClassIsNotRegistered)
{
    EXPECT_TRUE(qoIsPropertyListRegistered());
    qoUnregisterPropertyList();
    EXPECT_FALSE(qoIsPropertyListRegistered());
    EXPECT_EQ(qoPropertyList::Create(m_Dialog.get(), 0xDB1, 0, 0, 100, 100), nullptr);
    ASSERT_TRUE(qoRegisterPropertyList());
    qoPropertyList* second = qoPropertyList::Create(m_Dialog.get(), 0xDB1, 0, 0, 100, 100);
    ASSERT_NE(second, nullptr);
    second->Destroy();
}

TEST_F(qoPropertyListTest, IntegersAreKeptWithinTheirBounds)
{
    struct Case
    {
        const char* m_Typed;
        const char* m_Stored;
    };
    // Values outside 0 to 10 move to the nearer bound: 25 becomes 10 and -4 becomes 0. Text is
    // read up to the first character that is no digit, so "4x" gives 4 and "abc" gives 0.
    for (const Case& c : {Case{"25", "10"}, Case{"-4", "0"}, Case{"7", "7"}, Case{"abc", "0"}, Case{"4x", "4"}})
    {
        EditText(1, c.m_Typed);
        EXPECT_STREQ(m_Rows[1].m_Value, c.m_Stored) << c.m_Typed;
        // The grid keeps its own copy of the text, which has to follow the buffer.
        EXPECT_EQ(Grid().GetRow(1)->m_Value, c.m_Stored);
        EXPECT_FALSE(m_List->IsEditing());
        EXPECT_EQ(Grid().GetEditor(), pfDesktopPropertyGrid::Editor::None);
    }
}

TEST_F(qoPropertyListTest, TheIntegerEditorShowsItsBounds)
{
    Grid().Click(1, 1);
    EXPECT_EQ(Grid().GetMinLabel(), "Min:0");
    EXPECT_EQ(Grid().GetMaxLabel(), "Max:10");
    EXPECT_EQ(Grid().GetEditorText(), "3");
    // The first edit must end before the next click, since a click during an edit opens no second
    // editor.
    Grid().PressEditorKey(pfDK_ESCAPE);
    Grid().Click(2, 1);
    // Real bounds are shown with two decimals, like the values: 0.5 reads "0.50".
    EXPECT_EQ(Grid().GetMinLabel(), "Min:0.50");
    EXPECT_EQ(Grid().GetMaxLabel(), "Max:2.00");
}

TEST_F(qoPropertyListTest, RealsAreStoredWithTwoDecimalsWithinTheirBounds)
{
    struct Case
    {
        const char* m_Typed;
        const char* m_Stored;
    };
    // The value is limited and then written with two decimals: 1.234 gives "1.23" and 7 gives
    // "2.00". "x" reads as 0, which the lower bound raises to 0.50.
    for (const Case& c :
         {Case{"1.5", "1.50"}, Case{"1.234", "1.23"}, Case{"7", "2.00"}, Case{"0", "0.50"}, Case{"x", "0.50"}})
    {
        EditText(2, c.m_Typed);
        EXPECT_STREQ(m_Rows[2].m_Value, c.m_Stored) << c.m_Typed;
    }
}

TEST_F(qoPropertyListTest, EscapeAndUnchangedTextsSendNoNotification)
{
    // Escape drops the typed text, so the buffer keeps "Tower".
    EditText(0, "Castle", pfDK_ESCAPE);
    EXPECT_STREQ(m_Rows[0].m_Value, "Tower");
    EditText(0, "Tower");
    // Both edits began with a click on row 0. The list can still be empty because clicks on the
    // first row are not notified.
    EXPECT_TRUE(m_Notes.empty());
    EditText(0, "Castle");
    EXPECT_STREQ(m_Rows[0].m_Value, "Castle");
    EXPECT_EQ(m_Notes, (std::vector<std::string>{"0:0"}));
    // An integer typed as "03" is stored as "3", the value it already had: no change (only the click on the
    // second row is told).
    m_Notes.clear();
    EditText(1, "03");
    EXPECT_EQ(m_Notes, (std::vector<std::string>{"2:1"}));
}

TEST_F(qoPropertyListTest, AFocusLossCommitsAndAnotherClickDoesNotStartASecondEdit)
{
    Grid().Click(0, 1);
    Grid().TypeInEditor("Bridge");
    Grid().Click(1, 1); // an edit is under way: no second editor
    // The editor is still on row 0, so the text typed before the second click is not lost.
    EXPECT_EQ(Grid().GetEditorRow(), 0);
    // Losing the focus stores the text just as the return key does.
    Grid().EditorLosesFocus();
    EXPECT_STREQ(m_Rows[0].m_Value, "Bridge");
    EXPECT_FALSE(m_List->IsEditing());
}

TEST_F(qoPropertyListTest, ReturnInTheListEditsTheSelectedRowAndReadOnlyRowsAreNotEdited)
{
    pfDesktopKey key;
    key.m_Code = pfDK_RETURN;
    Grid().Key(key); // nothing selected
    EXPECT_FALSE(m_List->IsEditing());
    // Row 4 is read-only: a click on its value opens no editor.
    Grid().Click(4, 1);
    EXPECT_FALSE(m_List->IsEditing());
    Grid().Click(0, 0); // the Name column selects without editing
    EXPECT_FALSE(m_List->IsEditing());
    // The return key now has a selected row to act on, row 0 from the click above.
    Grid().Key(key);
    EXPECT_TRUE(m_List->IsEditing());
    EXPECT_EQ(m_List->GetEditedIndex(), 0);
}

TEST_F(qoPropertyListTest, AChoiceCommitsAtOnce)
{
    Grid().Click(3, 1);
    ASSERT_EQ(Grid().GetEditor(), pfDesktopPropertyGrid::Editor::Choice);
    // The editor starts on the row's current value, "Receptor", which is the first choice.
    EXPECT_EQ(Grid().GetEditorChoice(), 0);
    EXPECT_EQ(Grid().GetEditorChoices().size(), 3u);
    // Picking an entry stores it and closes the editor without a return key. The click is
    // therefore notified first and the change after it.
    Grid().ChooseInEditor(2);
    EXPECT_STREQ(m_Rows[3].m_Value, "Tree");
    EXPECT_FALSE(m_List->IsEditing());
    EXPECT_EQ(Grid().GetSelection(), 3);
    EXPECT_EQ(m_Notes, (std::vector<std::string>{"2:3", "0:3"}));
}

TEST_F(qoPropertyListTest, ClicksAndRightClicksAreNotifiedButNotAClickOnTheFirstRow)
{
    // This click leaves no note, so the expected list starts with row 2.
    Grid().Click(0, 0);
    Grid().Click(2, 0);
    Grid().Click(1, 0, pfDesktopButton::Right);
    // A right click outside the rows is still told, with -1 as its row.
    Grid().Click(-1, 0, pfDesktopButton::Right);
    EXPECT_EQ(m_Notes, (std::vector<std::string>{"2:2", "1:1", "1:-1"}));
}

TEST_F(qoPropertyListTest, UpdateRedrawsFromTheBuffersExceptDuringAnEdit)
{
    // The program changes a value by writing into the buffer; the grid shows it only after
    // UpdateValues.
    std::strcpy(m_Rows[0].m_Value, "Mill");
    Grid().Click(1, 1);
    // While row 1 is being edited the update does nothing, not even for row 0, which is not in the
    // editor.
    m_List->UpdateValues();
    EXPECT_EQ(Grid().GetRow(0)->m_Value, "Tower");
    Grid().PressEditorKey(pfDK_ESCAPE);
    m_List->UpdateValues();
    EXPECT_EQ(Grid().GetRow(0)->m_Value, "Mill");
}

TEST_F(qoPropertyListTest, AResizeDuringAnEditCommitsItAndLaysTheColumnsOut)
{
    // The name column keeps its 90 when the list widens from 300 to 400. The value column takes
    // the rest less 4, which is 306 without a scroll bar.
    EXPECT_EQ(m_List->GetNameWidth(), 90);
    Grid().Click(0, 1);
    Grid().TypeInEditor("Gate");
    m_List->Move(0, 0, 400, 200);
    EXPECT_STREQ(m_Rows[0].m_Value, "Gate");
    EXPECT_FALSE(m_List->IsEditing());
    EXPECT_EQ(m_List->GetNameWidth(), 90);
    EXPECT_EQ(m_List->GetValueWidth(), 400 - 90 - 4);
    // More rows than fit on a page: the scroll bar's width is taken off too.
    m_List->Move(0, 0, 400, 60);
    EXPECT_EQ(m_List->GetValueWidth(), 400 - 90 - 4 - pfDesktopPropertyGrid::ScrollBarWidth);
    // Changing the name column lays out the value column again: 400 - 120 - 4 leaves 276, less the
    // scroll bar.
    Grid().ResizeNameColumn(120);
    EXPECT_EQ(m_List->GetValueWidth(), 400 - 120 - 4 - pfDesktopPropertyGrid::ScrollBarWidth);
    // A null item is refused and does not count as a row.
    EXPECT_FALSE(m_List->InsertItem(nullptr));
    EXPECT_EQ(m_List->GetItemCount(), 5u);
    m_List->DeleteAllItems();
    EXPECT_EQ(Grid().GetRowCount(), 0u);
}

TEST_F(qoPropertyListTest, TheListIsFreedWithItsWindowAndNeedsItsRegistration)
{
    // From here until the next Create m_List points to a freed list.
    m_List->Destroy();
    m_List = qoPropertyList::Create(m_Dialog.get(), 0xDB1, 0, 0, 100, 100);
    ASSERT_NE(m_List, nullptr);
    m_Dialog.reset(); // the parent takes the control and its instance data with it
}

// A file row's value: the part after the base folder for a path inside it, the whole path otherwise.
class qoPropertyListFileTest : public qoPropertyListTest
{
protected:
    void SetUp() override
    {
        qoPropertyListTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("qoPropertyListFileTest"));
        m_Base = m_Folder.Path().string() + "/data";
        std::filesystem::create_directories(m_Base + "/textures");
        // This folder repeats the names data/textures in another place, to tell a path inside the
        // base folder from one that merely contains the same text.
        std::filesystem::create_directories(m_Folder.Path() / "other" / "data" / "textures");
        // The files have to exist, because the row's dialog accepts existing files only.
        std::ofstream(m_Base + "/textures/wall.tga") << "x";
        std::ofstream(m_Folder.Path() / "other" / "data" / "textures" / "wall.tga") << "x";
        // Its full path begins with the text of the base folder's path but does not lie in that
        // folder.
        std::ofstream(m_Folder.Path() / "database.tga") << "x";
        // The row keeps only a pointer to this text, so m_Base must not change afterwards.
        m_FileData.m_BaseFolder = m_Base.c_str();
        m_FileData.m_Filters = "Images\0*.tga;*.bmp\0All\0*.*\0";
        m_Rows.emplace_back("Texture", "", qoPROPERTY_EDIT_FILE, &m_FileData);
        ASSERT_TRUE(m_List->InsertItem(&m_Rows.back().m_Item));
        m_Row = static_cast<int32_t>(m_Rows.size()) - 1;
    }

    // Picks a file the way a user would: the queued answer is taken by the dialog that the click
    // opens. The edit begins and ends within that click, so the buffer already holds the result on
    // return.
    std::string Choose(const std::string& path)
    {
        pfDesktopFileDialog::PushAnswer(path);
        Grid().Click(m_Row, 1);
        EXPECT_FALSE(m_List->IsEditing());
        return m_Rows.back().m_Value;
    }

    vhTempFolder m_Folder;
    std::string m_Base;
    qoPropertyListFileData m_FileData;
    int32_t m_Row = -1;
};

TEST_F(qoPropertyListFileTest, APathInsideTheBaseFolderKeepsTheRestAfterIt)
{
    EXPECT_EQ(Choose(m_Base + "/textures/wall.tga"), "textures/wall.tga");
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "Select File");
    ASSERT_EQ(request.m_Filters.size(), 2u);
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.tga;*.bmp");
    EXPECT_EQ(request.m_FilterIndex, 0u);
    // The dialog opens in the base folder.
    EXPECT_EQ(request.m_Folder, m_Base);
    EXPECT_TRUE(request.m_MustExist);
    // The click on the row is notified before the change, so the change is the last note.
    EXPECT_EQ(m_Notes.back(), std::to_string(qoPropertyList::NotifyValueChanged) + ":" + std::to_string(m_Row));
}

TEST_F(qoPropertyListFileTest, ThePathsAreComparedNormalised)
{
    // Dots, doubled slashes and steps up are resolved before comparing:
    // "./textures//../textures/wall.tga" comes down to "textures/wall.tga".
    EXPECT_EQ(Choose(m_Base + "/./textures//../textures/wall.tga"), "textures/wall.tga");
    // Emptying the buffer makes sure the second result is newly written and not left over from the
    // first.
    std::strcpy(m_Rows.back().m_Value, "");
    m_FileData.m_BaseFolder = "";
    // Now the base folder is the roundabout path; it resolves to the same folder.
    const std::string base = m_Base + "/textures/../";
    m_FileData.m_BaseFolder = base.c_str();
    EXPECT_EQ(Choose(m_Base + "/textures/wall.tga"), "textures/wall.tga");
}

TEST_F(qoPropertyListFileTest, AFolderTextInsideThePathIsNotTheBaseFolder)
{
    // The base folder's text appears inside this path, but the path is not in the base folder.
    const std::string inside = m_Folder.Path().string() + "/other/data/textures/wall.tga";
    // Confirms that the path really contains the folder's name, without which the test would show
    // nothing.
    ASSERT_NE(inside.find("/data/"), std::string::npos);
    EXPECT_EQ(Choose(inside), inside);
    // A name that merely begins with the folder's name is outside it too.
    const std::string sibling = m_Folder.Path().string() + "/database.tga";
    EXPECT_EQ(Choose(sibling), sibling);
}

TEST_F(qoPropertyListFileTest, TheExtensionIsCutWhenAskedAndACancelledDialogChangesNothing)
{
    // The row refers to m_FileData by address, so the change counts from the next choice on.
    m_FileData.m_StripExtension = true;
    EXPECT_EQ(Choose(m_Base + "/textures/wall.tga"), "textures/wall");
    m_Notes.clear();
    // An empty answer stands for a cancelled dialog, and the earlier value stays.
    EXPECT_EQ(Choose(""), "textures/wall");
    // The click itself may be notified with code 2; a change with code 0 would fail here.
    EXPECT_TRUE(m_Notes.empty() || m_Notes.back().rfind("2:", 0) == 0);
}

// FileValue is static and works on text alone, so neither a desktop nor a list is set up.
TEST(qoPropertyListFileValueTest, TableOfChosenPathsAndBaseFolders)
{
    struct Case
    {
        const char* m_Chosen;
        const char* m_Base;
        bool m_Strip;
        const char* m_Value;
    };
    // Case and the kind of slash do not matter, and the base may end with a slash. The folder
    // itself, a longer folder name and a null base give the whole path back. Stripping removes
    // only the last extension of the file name: "a.tar.gz" becomes "a.tar", while the dot in the
    // folder of "a.b/c" is left alone.
    const Case cases[] = {
        {"/game/data/a.tga", "/game/data", false, "a.tga"},
        {"/game/data/a.tga", "/game/data/", false, "a.tga"},
        {"/GAME/Data/sub/a.tga", "/game/data", false, "sub/a.tga"},
        {"c:\\game\\data\\a.tga", "C:\\game\\data\\", false, "a.tga"},
        {"/x/game/data/a.tga", "/game/data", false, "/x/game/data/a.tga"},
        {"/game/database/a.tga", "/game/data", false, "/game/database/a.tga"},
        {"/game/data", "/game/data", false, "/game/data"},
        {"/game/data/a.b/c", "/game/data", true, "a.b/c"},
        {"/game/data/a.tar.gz", "/game/data", true, "a.tar"},
        {"/elsewhere/a.tga", nullptr, true, "/elsewhere/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qoPropertyList::FileValue(c.m_Chosen, c.m_Base, c.m_Strip), c.m_Value) << c.m_Chosen;
}

} // namespace
