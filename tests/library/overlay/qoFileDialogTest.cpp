// The program's file dialogs answering headless: the filter list, the kind's filter, folders and several files.
#include "qoFileDialog.h"
#include "pfDesktopFileDialog.h"
#include "qkString.h"
#include "qoDesktopTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qoFileDialogTest = qoDesktopTest;

// No answer is queued, so each dialog counts as cancelled. The request it leaves behind still
// tells which filters, folder and title were asked for.
TEST_F(qoFileDialogTest, TheKindChoosesTheFilterWithoutRegardToCase)
{
    struct Case
    {
        const char* m_Kind;
        uint32_t m_Index;
    };
    // An empty kind selects index 0, the filter for all files. The other kinds map to 1 to 4, each
    // tried in more than one spelling of case.
    const Case cases[] = {{"", 0},     {"images", 1}, {"IMAGES", 1}, {"Max", 2}, {"max", 2},
                          {".txt", 3}, {".TXT", 3},   {".ini", 4},   {".Ini", 4}};
    for (const Case& c : cases)
    {
        // A cancelled dialog must leave the caller's path as it was.
        qkString path("untouched");
        EXPECT_FALSE(qoFileDialog(path, c.m_Kind, nullptr, 0, false)) << c.m_Kind;
        EXPECT_STREQ(path.c_str(), "untouched");
        pfDesktopFileRequest request;
        pfDesktopFileDialog::GetLast(&request);
        EXPECT_EQ(request.m_Title, "Open File");
        ASSERT_EQ(request.m_Filters.size(), 5u) << c.m_Kind;
        EXPECT_EQ(request.m_FilterIndex, c.m_Index) << c.m_Kind;
        // A null folder is asked for as the current one.
        EXPECT_EQ(request.m_Folder, ".");
    }
    // The last request came from ".Ini", but the filter list has the same five entries for each of
    // these kinds.
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Filters[0].m_Description, "All");
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.*");
    EXPECT_EQ(request.m_Filters[1].m_Pattern, "*.tga;*.bmp;*.jpg;*.jpeg;*.png");
    EXPECT_EQ(request.m_Filters[2].m_Description, "Max Files");
    EXPECT_EQ(request.m_Filters[2].m_Pattern, "*.x;*.flx;*.s3d");
    EXPECT_EQ(request.m_Filters[3].m_Description, "textes (*.txt)");
    EXPECT_EQ(request.m_Filters[4].m_Description, "macro (*.ini)");
    EXPECT_EQ(request.m_Filters[4].m_Pattern, "*.ini");
}

// A kind outside the known ones serves as both description and pattern of an extra filter, placed
// after the five fixed ones at index 5.
TEST_F(qoFileDialogTest, AnyOtherKindBecomesASixthFilterAndIsSelected)
{
    qkString path;
    // The answer has to be queued before the call, since the headless dialog takes it while it
    // runs.
    pfDesktopFileDialog::PushAnswer("scripts/a.scp");
    ASSERT_TRUE(qoFileDialog(path, "*.scp", "data/scripts", 0, true));
    EXPECT_STREQ(path.c_str(), "scripts/a.scp");
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    ASSERT_EQ(request.m_Filters.size(), 6u);
    EXPECT_EQ(request.m_Filters[5].m_Description, "*.scp");
    EXPECT_EQ(request.m_Filters[5].m_Pattern, "*.scp");
    EXPECT_EQ(request.m_FilterIndex, 5u);
    // The folder is handed to the dialog with backslashes, while the path returned above keeps its
    // forward slashes.
    EXPECT_EQ(request.m_Folder, "data\\scripts");
    EXPECT_TRUE(request.m_Save);
}

TEST_F(qoFileDialogTest, SeveralFilesComeAsTheFolderThenEachNameOneALine)
{
    qkString path;
    // A bar separates the files of one answer. The common folder comes out first, then the bare
    // names, with line feeds between them.
    pfDesktopFileDialog::PushAnswer("maps/a.ini|maps/b.ini");
    ASSERT_TRUE(qoFileDialog(path, ".ini", nullptr, qoFILE_DIALOG_MULTIPLE, false));
    EXPECT_STREQ(path.c_str(), "maps\na.ini\nb.ini");
    // The first call used its answer up, so the same one is queued again. Without the multiple
    // flag only the first file comes back, with its folder.
    pfDesktopFileDialog::PushAnswer("maps/a.ini|maps/b.ini");
    ASSERT_TRUE(qoOpenFileDialog(path, ".ini"));
    EXPECT_STREQ(path.c_str(), "maps/a.ini");
}

TEST_F(qoFileDialogTest, TheDialogWithTheCallersFiltersAsksWhatOpeningAndSavingNeed)
{
    // Descriptions and patterns alternate, each ended by a zero. The literal's own closing zero
    // adds the empty string that ends the list.
    static const char filters[] = "Scripts\0*.scp\0Projects\0*.spj\0";
    qkString path("untouched");
    pfDesktopFileDialog::PushAnswer("out\\new.spj");
    // The last argument selects saving when false: the dialog then asks before overwriting and
    // accepts a new name. The backslash in the answer is returned as a forward slash.
    ASSERT_TRUE(qoFileDialogEx("Save project", path, filters, "projects", "new.spj", false));
    EXPECT_STREQ(path.c_str(), "out/new.spj");
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "Save project");
    ASSERT_EQ(request.m_Filters.size(), 2u);
    EXPECT_EQ(request.m_Filters[1].m_Description, "Projects");
    EXPECT_EQ(request.m_Filters[1].m_Pattern, "*.spj");
    EXPECT_EQ(request.m_FilterIndex, 0u);
    EXPECT_EQ(request.m_FileName, "new.spj");
    EXPECT_TRUE(request.m_OverwritePrompt);
    EXPECT_FALSE(request.m_MustExist);
    // Opening lets only an existing file through.
    pfDesktopFileDialog::PushAnswer("no/such/file.scp");
    // The refused file leaves the path from the save above in place.
    EXPECT_FALSE(qoFileDialogEx("Open", path, filters, ".", "", true));
    EXPECT_STREQ(path.c_str(), "out/new.spj");
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_TRUE(request.m_MustExist);
}

} // namespace
