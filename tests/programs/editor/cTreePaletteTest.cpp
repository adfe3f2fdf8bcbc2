// Tests of the tree palette: the prototypes' tree controller in the grid, "Save Stats" writing the statistics
// file the user chose, and "Save Light Settings" writing the light settings' tagged section.
#include "cTreePalette.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "pfRenderSystem.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"
#include "stCtrl.h"
#include "stTree.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ReadTreeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> TreeFileLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A headless desktop, the property tables, an engine on the null device (the trees' buffers) and a folder of
// the test's own.
class cTreePaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        pfDesktopFileDialog::ClearAnswers();
        ASSERT_TRUE(m_Temp.Make("treepalette"));
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        m_Prototypes.reset();
        if (qgEngineDx* engine = qgEngineDx::Get())
        {
            engine->End3D();
            qgEngineDx::Destroy();
        }
        qpPropertyManager::Stop();
        pfDesktopFileDialog::ClearAnswers();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    // The prototypes with their tree controller, holding the sample oak and pine.
    stCtrl& StartTrees()
    {
        m_Prototypes = std::make_unique<proPrototypeController>();
        m_Prototypes->CreateTreeController();
        stCtrl* trees = m_Prototypes->GetTreeController();
        EXPECT_NE(trees, nullptr);
        const std::string data = VH_DATA_DIR;
        EXPECT_TRUE(trees->GetTree(qkString((data + "/Trees/oak.spt").c_str()), 14.0f, 7));
        EXPECT_TRUE(trees->GetTree(qkString((data + "/Trees/pine.spt").c_str()), 20.0f, 3));
        return *trees;
    }

    vhTempFolder m_Temp;
    std::unique_ptr<proPrototypeController> m_Prototypes;
};

TEST_F(cTreePaletteTest, WithoutATreeControllerTheGridIsEmptyAndNothingIsWritten)
{
    cTreePalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), cTreePalette::s_TemplateId);
    EXPECT_EQ(palette.GetCaption(), "Tree Palette");
    EXPECT_EQ(palette.OnActivate(), 0);
    EXPECT_EQ(palette.GetGrid().GetRowCount(), 0u);
    pfDesktopFileDialog::PushAnswer((m_Temp.Path() / "stats.csv").string());
    EXPECT_FALSE(palette.SaveStats());
    EXPECT_FALSE(palette.SaveLightSettings());
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "stats.csv"));
}

TEST_F(cTreePaletteTest, TheGridShowsTheTreeController)
{
    StartTrees();
    cTreePalette palette(nullptr);
    palette.OnActivate();
    EXPECT_GT(palette.GetGrid().GetRowCount(), 0u);
}

// Two trees give the header line, two empty lines and a line for each, every field followed by ";"; a cancelled
// chooser writes nothing.
TEST_F(cTreePaletteTest, SaveStatsWritesTheStatisticsOfTheTwoTreesToTheChosenFile)
{
    StartTrees();
    cTreePalette palette(nullptr);
    pfDesktopFileDialog::PushAnswer("");
    EXPECT_FALSE(palette.SaveStats());
    const std::filesystem::path path = m_Temp.Path() / cTreePalette::s_StatisticsFile;
    pfDesktopFileDialog::PushAnswer(path.string());
    ASSERT_TRUE(palette.SaveStats());
    // The chooser asked for a spreadsheet's list in the current folder, under the proposed name.
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "Save SpeedTree stats (.csv)");
    ASSERT_EQ(request.m_Filters.size(), 1u);
    EXPECT_EQ(request.m_Filters[0].m_Description, "Excel");
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.csv");
    EXPECT_EQ(request.m_FileName, "VarnholmSpeedTreeStats.csv");
    EXPECT_TRUE(request.m_Save);
    const std::vector<std::string> lines = TreeFileLines(ReadTreeFile(path));
    ASSERT_EQ(lines.size(), 5u) << ReadTreeFile(path);
    EXPECT_EQ(lines[0], "Filename;Height;Seed;Lod 1.00;Lod 0.75;Lod 0.50;Lod 0.25;Lod 0.00;");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("oak.spt;14.000000;7;", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("pine.spt;20.000000;3;", 0), 0u) << lines[4];
    for (size_t i = 3; i < 5; ++i)
    {
        EXPECT_EQ(lines[i].back(), ';') << lines[i];
        EXPECT_EQ(size_t(std::count(lines[i].begin(), lines[i].end(), ';')), 8u) << lines[i];
    }
}

// The light file: the section header (version 100 with bit 31 set, tag 0xBEBE), the 64 bytes of the light
// (direction, diffuse, ambient, the further colour, multiplier) and the closing tag 0xEDED; it reads back.
TEST_F(cTreePaletteTest, SaveLightSettingsWritesTheTaggedLightSection)
{
    stCtrl& trees = StartTrees();
    trees.SetLightMultiplier(2.5f);
    cTreePalette palette(nullptr);
    const std::filesystem::path path = m_Temp.Path() / "forest.stlighting";
    pfDesktopFileDialog::PushAnswer((m_Temp.Path() / "forest").string());
    ASSERT_TRUE(palette.SaveLightSettings());
    const std::string bytes = ReadTreeFile(path);
    ASSERT_EQ(bytes.size(), 72u);
    uint32_t version = 0;
    uint16_t open = 0, close = 0;
    float multiplier = 0.0f;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&open, bytes.data() + 4, 2);
    std::memcpy(&multiplier, bytes.data() + 6 + 60, 4);
    std::memcpy(&close, bytes.data() + 70, 2);
    EXPECT_EQ(version, 0x80000064u);
    EXPECT_EQ(open, 0xBEBEu);
    EXPECT_EQ(multiplier, 2.5f);
    EXPECT_EQ(close, 0xEDEDu);
}

std::vector<std::string> s_TreeReports;

bool CaptureTreeReport(const qkErrorInfo& info)
{
    s_TreeReports.emplace_back(info.m_Message);
    return false;
}

TEST_F(cTreePaletteTest, ALightFileThatCannotBeOpenedIsReported)
{
    stCtrl& trees = StartTrees();
    s_TreeReports.clear();
    const qkErrorHandler previous = qkErrorManager::Get()->SetDefaultHandler(CaptureTreeReport);
    const std::filesystem::path path = m_Temp.Path() / "missing" / "forest.stlighting";
    EXPECT_FALSE(cTreePalette::WriteLightSettings(trees, qkString(path.string().c_str())));
    qkErrorManager::Get()->SetDefaultHandler(previous);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(s_TreeReports.size(), 1u);
    EXPECT_EQ(s_TreeReports[0], "failed to open file <" + path.string() + ">");
}

} // namespace
