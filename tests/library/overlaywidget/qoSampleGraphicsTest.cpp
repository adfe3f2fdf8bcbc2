// Tests that the sample overlay graphics load from the data folder and draw every frame with no report.
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qoOverlayDrawFixture.h"
#include "qoResizableObject.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> s_Reports;

bool Keep(const qkErrorInfo& info)
{
    s_Reports.push_back(info.m_Message);
    return false;
}

using qoSampleGraphicsTest = qoOverlayDrawFixture;

} // namespace

TEST_F(qoSampleGraphicsTest, EveryGraphicOfTheDataFolderLoadsAndDraws)
{
    // The graphics name their pictures from the program folder ("..\Data\Overlay\..."): run from a "bin" beside
    // the data folder.
    std::filesystem::create_directories(m_Temp.Path() / "bin");
    std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "Data");
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(m_Temp.Path() / "bin");
    s_Reports.clear();
    const uint32_t codes[] = {qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_FAILED,
                              qkERR_ASSERT,       qkERR_TRACE,   qkERR_CORRUPT_DATA};
    std::vector<qkErrorEntry> before(std::size(codes));
    for (size_t i = 0; i < std::size(codes); ++i)
    {
        qkErrorManager::Get()->GetError(codes[i], before[i]);
        qkErrorManager::Get()->SetHandler({codes[i], before[i].m_Name, &Keep});
    }
    const qkErrorHandler defaultBefore = qkErrorManager::Get()->SetDefaultHandler(&Keep);

    const bool loaded = m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini");
    m_Widgets->MakeHintFrame();
    Graphics().BeginFrame();
    for (uint32_t index = 0; index < Graphics().GetGraphicCount(); ++index)
        for (uint32_t frame = 0; frame < Graphics().GetGraphic(int32_t(index))->m_FrameCount; ++frame)
            Graphics().DrawGraphic(qoRect{0, 0, 10, 10}, 0.5f, index, frame, 0xFFFFFFFFu, nullptr);
    Graphics().EndFrame();
    Graphics().Flush();

    qkErrorManager::Get()->SetDefaultHandler(defaultBefore);
    for (const qkErrorEntry& entry : before)
        qkErrorManager::Get()->SetHandler(entry);
    std::filesystem::current_path(kept);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(s_Reports.empty()) << (s_Reports.empty() ? "" : s_Reports.front());
    // The hint frame's nine pieces, the button, the panel, the four scroll pieces, the construction panel's
    // seventeen button pictures, the information panels' four pictures, the scoring detail's 77 icons and the
    // three medals.
    EXPECT_EQ(Graphics().GetGraphicCount(), 116u);
    ASSERT_NE(m_Widgets->GetHintFrame(), nullptr);
    EXPECT_TRUE(m_Widgets->GetHintFrame()->IsValid());
    EXPECT_EQ(m_Widgets->GetHintFrame()->GetCornerSize(), 8.0f);
    const qoGraphicEntry* button = Graphics().GetGraphic(Graphics().FindGraphic("BUTTON_STANDARD"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->m_Texture);
    EXPECT_EQ(button->m_FrameCount, 8u);
    EXPECT_EQ(Batches().size(), 10u); // one batch per picture, in the file's order
}
