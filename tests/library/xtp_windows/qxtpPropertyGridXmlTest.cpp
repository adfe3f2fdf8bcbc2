// Tests of the grid's "Save to XML" and "Load from XML": the file's layout, a sub-level saving the whole object,
// one object's file read into another, values set past read-only flags and limits, cancelled dialogs.
#include "pfDesktopFileDialog.h"
#include "qpFlags.h"
#include "qpPropertySet.h"
#include "qxtpPropertyGrid.h"
#include "vhGridSample.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class qxtpPropertyGridXmlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("gridxml"));
        ASSERT_TRUE(m_Grid.Create({0, 0, 400, 600}, 7));
        pfDesktopFileDialog::ClearAnswers();
    }
    void TearDown() override { pfDesktopFileDialog::ClearAnswers(); }
    std::string PathOf(const char* name) const { return (m_Folder.Path() / name).string(); }
    bool Show(vhGridSample& object, bool readOnly = false)
    {
        qpVariableIterator it(m_Set.GetIterator(&object));
        it.Reset();
        return m_Grid.SetObject(it, readOnly);
    }
    void Save(const std::string& path)
    {
        pfDesktopFileDialog::PushAnswer(path);
        EXPECT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_SAVE_XML));
    }
    void Load(const std::string& path)
    {
        pfDesktopFileDialog::PushAnswer(path);
        EXPECT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_LOAD_XML));
    }
    std::string RowText(const char* path) const
    {
        qxtpPropertyGridItem* row = m_Grid.FindRow(path);
        return row != nullptr ? row->GetValue().c_str() : "(no row)";
    }

    vhTempFolder m_Folder;
    vhGridSampleSet m_Set;
    qxtpPropertyGrid m_Grid;
};

TEST_F(qxtpPropertyGridXmlTest, AnObjectWithEveryValueInheritedGivesTheDeclarationAlone)
{
    struct Probe : qpIteratorMaster
    {
        int32_t m_A = 1;
        int32_t m_B = 2;
    };
    qpPropertySet<Probe> set;
    set.EnsureRoot();
    set.AddProperty("Folder/A", &Probe::m_A, qpEFlag_INHERITED);
    set.AddProperty("B", &Probe::m_B, qpEFlag_INHERITED);
    Probe probe;
    qpVariableIterator it(set.GetIterator(&probe));
    it.Reset();
    ASSERT_TRUE(m_Grid.SetObject(it, false));
    // The dialog's default extension is added to a name chosen without one.
    Save(PathOf("inherited"));
    EXPECT_EQ(ReadText(PathOf("inherited.xml")), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n");
}

TEST_F(qxtpPropertyGridXmlTest, TheFileMirrorsTheTreeWithTypesFlagsRestrictionsAndHelp)
{
    vhGridSample object;
    object.m_String = "";
    ASSERT_TRUE(Show(object));
    Save(PathOf("sample.xml"));
    const std::string text = ReadText(PathOf("sample.xml"));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n", 0), 0u);
    // An empty text is written as two double quotes.
    EXPECT_NE(text.find("<Name\n\tType=\"qkString\"\n\tFlag=\"0\">\"\"</Name>"), std::string::npos) << text;
    EXPECT_NE(text.find("Restriction=\"Limit_u32\""), std::string::npos) << text;
    EXPECT_NE(text.find("Help=\"The near plane\""), std::string::npos) << text;
    // The inherited value gets no element; its folder does, for its set sons.
    EXPECT_EQ(text.find("<Default"), std::string::npos) << text;
    EXPECT_NE(text.find("<Fixed"), std::string::npos) << text;

    // Read back into an object whose name was set: the name is empty again.
    vhGridSample other;
    ASSERT_TRUE(Show(other));
    Load(PathOf("sample.xml"));
    EXPECT_STREQ(other.m_String.c_str(), "");
    EXPECT_EQ(RowText("Name"), "");
}

TEST_F(qxtpPropertyGridXmlTest, ASubLevelAfterStepIntoStillWritesTheWholeObject)
{
    vhGridSample first;
    first.m_S32 = 42;
    first.m_Near = 2.5f;
    first.m_String = "first";
    ASSERT_TRUE(Show(first));
    m_Grid.Select(m_Grid.FindRow("Camera"));
    ASSERT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_STEP_INTO));
    ASSERT_EQ(m_Grid.FindRow("Name"), nullptr);
    Save(PathOf("whole.xml"));
    const std::string text = ReadText(PathOf("whole.xml"));
    EXPECT_NE(text.find("<Numbers>"), std::string::npos) << text;
    EXPECT_NE(text.find(">first</Name>"), std::string::npos) << text;

    vhGridSample second;
    ASSERT_TRUE(Show(second));
    Load(PathOf("whole.xml"));
    EXPECT_EQ(second.m_S32, 42);
    EXPECT_FLOAT_EQ(second.m_Near, 2.5f);
    EXPECT_STREQ(second.m_String.c_str(), "first");
    // The grid shows the level it showed, with the loaded values.
    EXPECT_EQ(RowText("Params/Near"), "2.5");
}

TEST_F(qxtpPropertyGridXmlTest, OneObjectsFileFillsAnotherSkippingWhatItDoesNotHaveOrCannotConvert)
{
    vhGridSample first;
    first.m_U16 = 12;
    first.m_Level = 7;
    ASSERT_TRUE(Show(first));
    Save(PathOf("a.xml"));
    std::string text = ReadText(PathOf("a.xml"));
    // Elements this object does not have, and a text the number cannot take.
    const size_t numbers = text.find("<Numbers>");
    ASSERT_NE(numbers, std::string::npos);
    text.insert(numbers + 9, "<Ghost>3</Ghost><S32>not a number</S32>");
    text += "<Nowhere><Deeper>1</Deeper></Nowhere>\n";
    std::ofstream(PathOf("a.xml"), std::ios::trunc) << text;

    vhGridSample second;
    second.m_U16 = 1;
    second.m_Level = 1;
    ASSERT_TRUE(Show(second));
    Load(PathOf("a.xml"));
    EXPECT_EQ(second.m_S32, 3); // refused: kept (the file's own S32 element comes after and sets the same 3)
    EXPECT_EQ(second.m_U16, 12);
    EXPECT_EQ(second.m_Level, 7);
    EXPECT_EQ(RowText("Camera/Params/Level"), "7");
}

TEST_F(qxtpPropertyGridXmlTest, AFileSetsReadOnlyAndOutOfLimitValuesAsWritten)
{
    const std::string path = PathOf("locked.xml");
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
                           "<Flags><Fixed>77</Fixed></Flags><Camera><Budget>5000</Budget></Camera>\n";
    vhGridSample object;
    ASSERT_TRUE(Show(object, true));
    Load(path);
    EXPECT_EQ(object.m_Fixed, 77);
    EXPECT_EQ(object.m_Budget, 5000u);
    EXPECT_EQ(RowText("Flags/Fixed"), "77");
    EXPECT_TRUE(m_Grid.IsReadOnly());
}

TEST_F(qxtpPropertyGridXmlTest, CancelledOrBrokenFilesChangeNothingAndAnEmptyGridDoesNothing)
{
    // No object shown: no dialog at all.
    const uint32_t before = pfDesktopFileDialog::GetLast(nullptr);
    EXPECT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_SAVE_XML));
    EXPECT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_LOAD_XML));
    EXPECT_EQ(pfDesktopFileDialog::GetLast(nullptr), before);

    vhGridSample object;
    ASSERT_TRUE(Show(object));
    m_Grid.SetViewScroll(3);
    Save(""); // cancelled
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.Path()));
    std::ofstream(PathOf("broken.xml")) << "<Numbers><S32>9</S32>";
    Load(PathOf("broken.xml"));
    EXPECT_EQ(object.m_S32, 3);
    Load(""); // cancelled: the grid is still shown again, at the same scroll position
    EXPECT_EQ(RowText("Numbers/S32"), "3");
    EXPECT_EQ(m_Grid.GetViewScroll(), 3u);
}

} // namespace
