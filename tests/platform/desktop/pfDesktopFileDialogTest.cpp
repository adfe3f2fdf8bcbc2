// File dialogs headless: answers pushed by a test and given by the setting, cancelling, and what must exist.
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test an empty answer queue, no setting, and a temporary folder holding one real file,
// a.scp. Queue and setting are cleared again afterwards because they outlive the test.
class pfDesktopFileDialogTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        pfDesktopFileDialog::ClearAnswers();
        unsetenv("VH_FILEDIALOG");
        // If the folder cannot be made, this ends SetUp and googletest skips the test's body, so
        // no test runs without its file.
        ASSERT_TRUE(m_Folder.Make("pfDesktopFileDialogTest"));
        m_File = m_Folder.Path().string() + "/a.scp";
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // before the test starts.
        std::ofstream(m_File) << "void Init() {}\n";
    }
    void TearDown() override
    {
        pfDesktopFileDialog::ClearAnswers();
        unsetenv("VH_FILEDIALOG");
        pfDesktopHeadlessTest::TearDown();
    }

    vhTempFolder m_Folder;
    std::string m_File;
};

TEST_F(pfDesktopFileDialogTest, PushedAnswersComeFirstThenTheSettingThenCancel)
{
    pfDesktopFileDialog::PushAnswer(m_File);
    pfDesktopFileDialog::PushAnswer("");
    // Three answers parted by semicolons: b.scp, a cancel for the empty one, then a.scp. The file
    // b.scp is not made; it is accepted because the request does not set m_MustExist.
    setenv("VH_FILEDIALOG", (m_Folder.Path().string() + "/b.scp;;" + m_File).c_str(), 1);
    pfDesktopFileRequest request;
    request.m_Title = "Open File";
    request.m_Save = true;
    // The old entry shows the two outcomes apart: a successful Show replaces the whole list, while
    // a cancelled one leaves "kept" in place.
    std::vector<std::string> paths{"kept"};
    ASSERT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{m_File}));
    paths = {"kept"};
    EXPECT_FALSE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"kept"}));
    ASSERT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{m_Folder.Path().string() + "/b.scp"}));
    EXPECT_FALSE(pfDesktopFileDialog::Show(request, paths));
    ASSERT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{m_File}));
    EXPECT_FALSE(pfDesktopFileDialog::Show(request, paths)); // nothing left: nobody is there to choose
}

TEST_F(pfDesktopFileDialogTest, AnOpenDialogThatMustFindItsFileCancelsAMissingOne)
{
    pfDesktopFileRequest request;
    request.m_MustExist = true;
    pfDesktopFileDialog::PushAnswer(m_Folder.Path().string() + "/missing.scp");
    pfDesktopFileDialog::PushAnswer(m_File);
    std::vector<std::string> paths;
    // The answer naming the missing file is used up although it cancels, so the next Show gets
    // a.scp.
    EXPECT_FALSE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_TRUE(pfDesktopFileDialog::Show(request, paths));
}

TEST_F(pfDesktopFileDialogTest, SeveralNamesNeedAMultipleSelection)
{
    const std::string second = m_Folder.Path().string() + "/b.scp";
    pfDesktopFileRequest request;
    // A bar parts the names within one answer. The same answer is pushed twice because each Show
    // uses one up: the first returns a single path, and the second, with m_Multiple set, returns
    // both in order.
    pfDesktopFileDialog::PushAnswer(m_File + "|" + second);
    pfDesktopFileDialog::PushAnswer(m_File + "|" + second);
    std::vector<std::string> paths;
    ASSERT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths.size(), 1u);
    request.m_Multiple = true;
    ASSERT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{m_File, second}));
}

TEST_F(pfDesktopFileDialogTest, TheLastRequestIsKeptForTests)
{
    // The count carries on from test to test, so only the difference is compared. Null asks for
    // the count alone.
    const uint32_t before = pfDesktopFileDialog::GetLast(nullptr);
    pfDesktopFileRequest request;
    request.m_Title = "Select File";
    request.m_Filters = {{"Scripts", "*.scp"}, {"All", "*.*"}};
    request.m_FilterIndex = 1;
    request.m_Folder = m_Folder.Path().string();
    std::vector<std::string> paths;
    // With no answer waiting this cancels, but the request is recorded all the same, so the result
    // does not matter here.
    pfDesktopFileDialog::Show(request, paths);
    pfDesktopFileRequest last;
    EXPECT_EQ(pfDesktopFileDialog::GetLast(&last), before + 1);
    EXPECT_EQ(last.m_Title, "Select File");
    ASSERT_EQ(last.m_Filters.size(), 2u);
    EXPECT_EQ(last.m_Filters[1].m_Pattern, "*.*");
    EXPECT_EQ(last.m_FilterIndex, 1u);
    EXPECT_EQ(last.m_Folder, m_Folder.Path().string());
}

} // namespace
