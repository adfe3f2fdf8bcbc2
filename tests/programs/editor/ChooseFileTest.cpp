// Tests of the file choosers' default extension and of the editor's Save Map dialog.
#include "ChooseFile.h"
#include "CVarnholmEditorApp.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

// Runs the file choosers and the editor's save commands without a person at the dialog. A test
// queues the dialog's answer with PushAnswer, makes the call, then checks the returned path, the
// recorded request or the disk. The queued answers and the working folder belong to the whole
// process, so SetUp clears the answers and moves into a temporary folder, and TearDown undoes
// both.
class ChooseFileTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        pfDesktopFileDialog::ClearAnswers();
        ASSERT_TRUE(m_Temp.Make("ChooseFileTest"));
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
    }
    void TearDown() override
    {
        pfDesktopFileDialog::ClearAnswers();
        // The working folder is left before it is removed: some systems refuse to delete a current
        // folder, and later tests would start in one that is gone.
        std::filesystem::current_path(m_Old);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    vhTempFolder m_Temp;
    std::filesystem::path m_Old;
};

TEST_F(ChooseFileTest, ANameWithoutExtensionGetsTheFirstPatternsOne)
{
    struct Case
    {
        const char* m_Filter;
        const char* m_Answer;
        const char* m_Expected;
    };
    // The second filter has two patterns and the first one gives "ndfx". "storm.old" keeps its own
    // extension although the filter names "wthr", and "*.*" has no extension to add.
    const Case cases[] = {
        {"Emprunt files (*.emf)|*.emf|", "loans", "loans.emf"},
        {"NighDay Effect files (*.ndfx)|*.ndfx|All (*.*)|*.*|", "evening", "evening.ndfx"},
        {"Weather files (*.wthr)|*.wthr|", "storm.old", "storm.old"},
        {"All (*.*)|*.*|", "plain", "plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Filter);
        pfDesktopFileDialog::PushAnswer((m_Temp.Path() / c.m_Answer).string());
        qkString path;
        ASSERT_TRUE(ChooseFileToSave(nullptr, c.m_Filter, "", path));
        EXPECT_EQ(std::filesystem::path(path.c_str()).filename().string(), c.m_Expected);
    }
    EXPECT_STREQ(ChooseFileDefaultExtension("Emprunt files (*.emf)|*.emf|").c_str(), "emf");
    EXPECT_STREQ(ChooseFileDefaultExtension("").c_str(), "");
}

TEST_F(ChooseFileTest, OpeningFindsOnlyExistingFilesAndACancelKeepsThePath)
{
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // chooser looks for it.
    std::ofstream(m_Temp.Path() / "there.emf") << "x";
    qkString path("kept");
    pfDesktopFileDialog::PushAnswer((m_Temp.Path() / "missing.emf").string());
    EXPECT_FALSE(ChooseFileToOpen(nullptr, "Emprunt files (*.emf)|*.emf|", "", path));
    EXPECT_STREQ(path.c_str(), "kept");
    pfDesktopFileDialog::PushAnswer((m_Temp.Path() / "there.emf").string());
    EXPECT_TRUE(ChooseFileToOpen(nullptr, "Emprunt files (*.emf)|*.emf|", "", path));
    // An empty answer stands for a cancelled dialog.
    pfDesktopFileDialog::PushAnswer("");
    EXPECT_FALSE(ChooseFileToOpen(nullptr, "Emprunt files (*.emf)|*.emf|", "", path));
}

TEST_F(ChooseFileTest, SaveMapAsksForASituationInTheSaveFolderAndKeepsTheCurrentFolder)
{
    CVarnholmEditorApp app;
    const std::filesystem::path before = std::filesystem::current_path();
    pfDesktopFileDialog::PushAnswer("");
    EXPECT_FALSE(app.OnSaveMap());
    pfDesktopFileRequest request;
    // The request is recorded although the dialog was cancelled, so its title and filter can be
    // read here.
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "File Save As Dialog");
    ASSERT_EQ(request.m_Filters.size(), 1u);
    EXPECT_EQ(request.m_Filters[0].m_Description, "Situations (*.vhs)");
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.vhs");
    EXPECT_TRUE(request.m_Save);
    // The temporary folder started empty, so the command itself made SAVE, even with the dialog
    // cancelled.
    EXPECT_TRUE(std::filesystem::is_directory(before / "SAVE"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Without a world nothing is written, and the command says so.
    pfDesktopFileDialog::PushAnswer((before / "SAVE" / "town").string());
    EXPECT_FALSE(app.OnSaveMapAs());
    // The answer was "town"; the name looked for is the one it would have with the filter's
    // extension.
    EXPECT_FALSE(std::filesystem::exists(before / "SAVE" / "town.vhs"));
}

} // namespace
