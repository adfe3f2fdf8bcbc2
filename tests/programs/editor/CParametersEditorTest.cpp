// Tests of the "Parameters Editor" dialog: the four sets merged into one grid, city.xml's Save and Reload, and
// "Save Scoring" into the loaded level's own file.
#include "CParametersEditor.h"
#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"
#include "simCity.h"
#include "simScoringModule.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The reports of the test, those the error dialog would show ("Failed") among them.
class ReportCatch
{
public:
    // Reports reach the recorder by two ways, the default handler and the one for qkERR_FAILED, so
    // both are replaced and both previous ones kept. The list is static and is emptied here, so
    // reports of an earlier test don't count.
    ReportCatch()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Record);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Record});
    }
    // Puts both handlers back, so later tests in the same process report as before.
    ~ReportCatch()
    {
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
    }
    // A copy would restore the handlers a second time, at its own end, so copying is ruled out.
    ReportCatch(const ReportCatch&) = delete;
    ReportCatch& operator=(const ReportCatch&) = delete;
    size_t Count() const { return s_Reports.size(); }
    // Counts reports, not occurrences: a message that holds the text twice adds 1.
    size_t CountContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }
    static inline std::vector<std::string> s_Reports;
    qkErrorHandler m_Previous = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
};

// Reads the bytes as they are, without line end translation, so two readings can be compared for
// equality. A file that can't be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A headless desktop and a property manager; the working folder "work" of a folder that also holds
// Data/System (city.xml) and Data/Levels, as the program's folder sees its data.
class CParametersEditorTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("parameterseditor"));
        m_Root = m_Temp.Path();
        // The current folder is "work", a sibling of "Data", so the editor's relative
        // "../Data/Levels/MyTown.xml" lands in this test's own folder. The old folder is
        // remembered before the change, for TearDown.
        std::filesystem::create_directories(m_Root / "work");
        std::filesystem::create_directories(m_Root / "Data" / "System");
        std::filesystem::create_directories(m_Root / "Data" / "Levels");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "work");
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of their making: scoring module, city, virtual
        // table, property manager. The first two are null when a test made no city, and resetting
        // them then does nothing.
        m_Scoring.reset();
        m_City.reset();
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        std::error_code ignored;
        // The process must leave the temporary folder before it is removed, as some platforms
        // refuse to delete a current folder. The error code form keeps a failure from throwing out
        // of TearDown.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    // The city and the scoring module over the data folder's city.xml.
    void MakeCity(const std::string& cityXml)
    {
        // The file has to be complete before its folder is added and the city is built over it;
        // the temporary stream closes it at the end of this statement.
        std::ofstream(m_Root / "Data" / "System" / "city.xml", std::ios::binary) << cityXml;
        cVirtualTable::Create()->AddFolder(qkString((m_Root / "Data" / "System").string().c_str()));
        m_City = std::make_unique<simCity>();
        m_Scoring = std::make_unique<simScoringModule>(nullptr);
    }
    static std::string Value(qxtpPropertyGrid& grid, const char* path)
    {
        qxtpPropertyGridItem* row = grid.FindRow(path);
        return row != nullptr ? row->GetValue().c_str() : "<none>";
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
    // Null until MakeCity is called, which is the state the first test needs.
    std::unique_ptr<simCity> m_City;
    std::unique_ptr<simScoringModule> m_Scoring;
    // As a member it is built before SetUp runs and lives until after TearDown, so reports from
    // both are caught as well.
    ReportCatch m_Reports;
};

TEST_F(CParametersEditorTest, BeforeACityExistsTheGridIsEmptyAndNothingIsSaved)
{
    CParametersEditor editor;
    EXPECT_EQ(editor.GetTemplateId(), CParametersEditor::s_TemplateId);
    EXPECT_EQ(editor.GetWindow()->GetParent(), nullptr);
    EXPECT_STREQ(editor.GetSaveButton().GetText().c_str(), "Save");
    EXPECT_STREQ(editor.GetReloadButton().GetText().c_str(), "Reload");
    EXPECT_STREQ(editor.GetSaveScoringButton().GetText().c_str(), "Save Scoring");
    EXPECT_EQ(editor.OnActivate(), 0);
    EXPECT_EQ(editor.GetMergedCount(), 0u);
    EXPECT_EQ(editor.GetGrid().GetRowCount(), 0u);
    // A situation is set on purpose: SaveScoring is then refused for want of a scoring module, not
    // for want of a file name.
    editor.SetSituationSource([] { return qkToWideString(qkString("..\\save\\MyTown.vhs")); });
    EXPECT_FALSE(editor.Save());
    EXPECT_FALSE(editor.Reload());
    EXPECT_FALSE(editor.SaveScoring());
    EXPECT_FALSE(std::filesystem::exists(m_Root / "Data" / "Levels" / "MyTown.xml"));
}

TEST_F(CParametersEditorTest, TheFourSetsAreMergedIntoOneEditableTree)
{
    MakeCity("<SIM><TimeOnYear>720</TimeOnYear><TimeMonth>60</TimeMonth></SIM>");
    CParametersEditor editor;
    editor.OnActivate();
    EXPECT_EQ(editor.GetMergedCount(), 4u);
    qxtpPropertyGrid& grid = editor.GetGrid();
    // The paths looked up lie several levels deep, so the tree is expanded after each OnActivate
    // and before rows are searched by path.
    grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    for (const char* path : {"SIM/TimeOnYear", "TOPOGRAPHY2/OverrideDefault", "TOPOGRAPHY2/Env/BaseValue",
                             "SPECIFICLEVEL/TourismMapAttraction", "SCORING/Specific_Bronze/Objective1/Value"})
        EXPECT_NE(grid.FindRow(path), nullptr) << path;
    // Typed values reach the city's own objects.
    grid.FindRow("SPECIFICLEVEL/TourismMapAttraction")->OnValueChanged(qkString("2.5"));
    // The typed text "2.5" is in the city's float at once, without a Save: the rows edit the live
    // objects, not a copy.
    EXPECT_FLOAT_EQ(m_City->tourismMapAttraction, 2.5f);
    grid.FindRow("TOPOGRAPHY2/OverrideDefault")->OnValueChanged(qkString("1"));
    EXPECT_TRUE(m_City->envBonus.m_OverrideDefault);
    grid.FindRow("SIM/TimeOnYear")->OnValueChanged(qkString("600"));
    EXPECT_FLOAT_EQ(cSimParameters::Get()->m_TimeOnYear, 600.0f);

    // Without the scoring module, only the city's three sets.
    m_Scoring.reset();
    // Activating again collects the sets anew, so the count drops from 4 to 3 and the scoring rows
    // disappear instead of staying on with a module that is gone.
    editor.OnActivate();
    EXPECT_EQ(editor.GetMergedCount(), 3u);
    grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    EXPECT_EQ(grid.FindRow("SCORING/Specific_Bronze/Objective1/Value"), nullptr);
    EXPECT_NE(grid.FindRow("SIM/TimeOnYear"), nullptr);
}

TEST_F(CParametersEditorTest, SaveAndReloadActOnCityXml)
{
    MakeCity("<SIM><TimeOnYear>720</TimeOnYear><TimeMonth>60</TimeMonth></SIM>");
    const std::filesystem::path cityXml = m_Root / "Data" / "System" / "city.xml";
    CParametersEditor editor;
    editor.OnActivate();
    qxtpPropertyGrid& grid = editor.GetGrid();
    grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    grid.FindRow("SIM/TimeOnYear")->OnValueChanged(qkString("480"));
    // Goes through the button, so its link to Save is checked too. The 480 typed above replaces
    // the 720 the file began with.
    ASSERT_TRUE(editor.GetSaveButton().Click());
    EXPECT_NE(ReadText(cityXml).find("<TimeOnYear>480</TimeOnYear>"), std::string::npos);

    // Another value in the file: "Reload" reads it, the grid shows it at its refresh.
    std::ofstream(cityXml, std::ios::binary) << "<SIM><TimeOnYear>960</TimeOnYear></SIM>";
    // The value goes from 480 to 960 in the parameters themselves; the row still needs its refresh
    // before its text follows.
    ASSERT_TRUE(editor.GetReloadButton().Click());
    EXPECT_FLOAT_EQ(cSimParameters::Get()->m_TimeOnYear, 960.0f);
    // The view refreshes the rows it shows; this row's own refresh.
    grid.Update(grid.FindRow("SIM/TimeOnYear"), false);
    EXPECT_EQ(Value(grid, "SIM/TimeOnYear"), "960");

    // A read-only city.xml is said so and stays as it is.
    const std::string before = ReadText(cityXml);
    // Takes away the write permission for the rest of this check. It is given back at the end, so
    // the file is an ordinary one again when the folder is removed.
    std::filesystem::permissions(cityXml, std::filesystem::perms::owner_read);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_Reports.CountContaining("File is write-protected"), 1u);
    EXPECT_EQ(ReadText(cityXml), before);
    std::filesystem::permissions(cityXml, std::filesystem::perms::owner_all);
}

TEST_F(CParametersEditorTest, SaveScoringWritesTheLevelFileOfTheSituation)
{
    MakeCity("<SIM><TimeOnYear>720</TimeOnYear><TimeMonth>60</TimeMonth></SIM>");
    const std::filesystem::path level = m_Root / "Data" / "Levels" / "MyTown.xml";
    CParametersEditor editor;
    // No situation loaded: nothing.
    editor.SetSituationSource([] { return qkUniString(); });
    // Holds in either of two cases: the click is refused, or it is taken but leaves no file. What
    // counts is that no level file appears.
    EXPECT_FALSE(editor.GetSaveScoringButton().Click() && std::filesystem::exists(level));
    EXPECT_FALSE(editor.SaveScoring());
    EXPECT_TRUE(std::filesystem::is_empty(m_Root / "Data" / "Levels"));

    editor.SetSituationSource([] { return qkToWideString(qkString("..\\save\\MyTown.vhs")); });
    // The folder and the extension of the situation are dropped and the bare name kept:
    // "..\save\MyTown.vhs" gives "MyTown", which becomes "../Data/Levels/MyTown.xml". Seen from
    // "work", that is the path held in level.
    EXPECT_STREQ(CParametersEditor::LevelFileOf(qkToWideString(qkString("..\\save\\MyTown.vhs"))).c_str(),
                 "../Data/Levels/MyTown.xml");
    editor.OnActivate();
    qxtpPropertyGrid& grid = editor.GetGrid();
    grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    grid.FindRow("SCORING/Specific_Bronze/Objective1/Value")->OnValueChanged(qkString("1234"));
    ASSERT_TRUE(editor.SaveScoring());
    const std::string written = ReadText(level);
    EXPECT_NE(written.find("<SCORING>"), std::string::npos);
    EXPECT_NE(written.find("<Value>1234</Value>"), std::string::npos);
    // Only that file: the level folder holds it alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root / "Data" / "Levels"),
                            std::filesystem::directory_iterator()),
              1);
    // The file reads back into the victories.
    simScoringModule other(nullptr);
    // A second module reads the file, so the check rests on what was written and not on values
    // still held by the first one.
    ASSERT_TRUE(other.LoadVictories("../Data/Levels/MyTown.xml"));

    // A read-only level file: nothing written, nothing said.
    std::filesystem::permissions(level, std::filesystem::perms::owner_read);
    // The count is taken beforehand because earlier steps may have reported something. Unlike Save
    // on a read-only city.xml, which adds one report, SaveScoring must leave it unchanged.
    const size_t reports = m_Reports.Count();
    EXPECT_FALSE(editor.SaveScoring());
    EXPECT_EQ(ReadText(level), written);
    EXPECT_EQ(m_Reports.Count(), reports);
    std::filesystem::permissions(level, std::filesystem::perms::owner_all);
}

} // namespace
