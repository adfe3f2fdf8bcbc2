// Tests of the importer's main object and window, headless: settings, texts, placement, the import, the messages.
#include "plMain.h"
#include "pfDesktopApp.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfMessageBox.h"
#include "plImportOp.h"
#include "plPlotloaderFolders.h"
#include "vhKeptSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the importer's objects inside the test process. The desktop, the quit request, the
// message box answer and the queued dialog answers are shared by all cases, so they are reset both
// before and after each one.
class plMainTest : public plPlotloaderFolders
{
protected:
    void SetUp() override
    {
        plPlotloaderFolders::SetUp();
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        // The variables above are set before Start, and a desktop left over from earlier is shut
        // down first, so that the new one starts under them.
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        pfDesktopApp::ClearQuit();
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        pfDesktopFileDialog::ClearAnswers();
    }
    void TearDown() override
    {
        // The main object goes first, while the desktop that its windows belong to is still
        // running.
        m_Main.reset();
        pfDesktopFileDialog::ClearAnswers();
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        pfDesktopApp::ClearQuit();
        pfDesktopApp::Shutdown();
        plPlotloaderFolders::TearDown();
    }

    // Settings and language are read while the object is built, so a test changes the files before
    // it calls this. A second call destroys the earlier object, and a reference from the first
    // call must not be used after that.
    plMain& Make(int32_t screenWidth = 1024, int32_t screenHeight = 768)
    {
        m_Main = std::make_unique<plMain>(qkString(m_Bin.c_str()), screenWidth, screenHeight);
        return *m_Main;
    }
    // Usable only after CreateControls, which makes the dialog. Tests that are not sure of an id
    // check the result for null.
    pfDesktopWindow* Control(int32_t id) { return m_Main->GetImportDialog()->FindChild(id); }
    // Gives the last box shown and, on request, the number shown so far. That number is not reset
    // between tests, so callers compare it before and after a step instead of expecting a fixed
    // value.
    pfMessageBoxRecord LastBox(uint32_t* count = nullptr)
    {
        pfMessageBoxRecord record;
        const uint32_t shown = pfMessageBoxGetLast(&record);
        if (count != nullptr)
            *count = shown;
        return record;
    }

    vhKeptSetting m_KeptDesktop{"VH_DESKTOP"};
    vhKeptSetting m_KeptBox{"VH_MESSAGEBOX"};
    std::unique_ptr<plMain> m_Main;
};

TEST_F(plMainTest, TheSampleSettingsGiveTheEnglishTextsAndThePicture)
{
    plMain& main = Make();
    EXPECT_EQ(main.GetLanguage(), "eng");
    EXPECT_EQ(main.Text("&APP_TITLE"), "Plotloader");
    ASSERT_TRUE(main.CreateControls());
    EXPECT_EQ(main.GetWindow()->GetText(), "Plotloader");
    EXPECT_EQ(main.GetPicture()->GetPictureWidth(), 160);
    EXPECT_EQ(main.GetPicture()->GetPictureHeight(), 390);
    // The dialog begins where the picture ends: the picture is 160 wide, so the dialog's left edge
    // is at 160.
    EXPECT_EQ(main.GetImportDialog()->GetRect().m_X, 160);
    EXPECT_EQ(main.GetImportDialog()->GetRect().m_Y, 0);
    const struct
    {
        int32_t m_Id;
        const char* m_Text;
    } controls[] = {{plMain::IDC_FRAME, "Building Import"},
                    {plMain::IDC_CHOOSETEXT, "Import building file :"},
                    {plMain::IDC_CHOOSEFILE, "..."},
                    {plMain::IDC_IMPORT, "Import"},
                    {plMain::IDC_ABOUT, "About"},
                    {plMain::IDC_EXIT, "Exit"},
                    {plMain::IDC_PATH, ""}};
    for (const auto& row : controls)
    {
        SCOPED_TRACE(row.m_Id);
        // ASSERT, because the next line uses the control.
        ASSERT_NE(Control(row.m_Id), nullptr);
        EXPECT_EQ(Control(row.m_Id)->GetText(), row.m_Text);
    }
}

TEST_F(plMainTest, EveryKeyTheWindowAndMessagesUseHasAText)
{
    plMain& main = Make();
    const char* const keys[] = {"&APP_TITLE",          "&TEXT_FRAME",        "&TEXT_CHOOSEIMPORTFILE",
                                "&TEXT_BUTCHOOSEFILE", "&TEXT_BUTINSTALL",   "&TEXT_BUTABOUT",
                                "&TEXT_BUTEXIT",       "&TEXT_ABOUTBOXFILE", "&TEXT_CHOOSEBOXTITLE"};
    for (const char* key : keys)
        EXPECT_FALSE(main.Text(key).empty()) << key;
    // The codes run from -1 for success to 9, eleven in all, and each needs both a caption and a
    // text.
    for (int32_t code = -1; code <= 9; ++code)
    {
        const plMain::ResultMessage* message = plMain::GetResultMessage(code);
        ASSERT_NE(message, nullptr) << code;
        EXPECT_FALSE(main.Text(message->m_CaptionKey).empty()) << code;
        EXPECT_FALSE(main.Text(message->m_TextKey).empty()) << code;
    }
    // The first code past the end gives null, so a caller with an unknown code has to check before
    // using the message.
    EXPECT_EQ(plMain::GetResultMessage(10), nullptr);
}

TEST_F(plMainTest, ALanguageFileWithoutTheKeyChoosesEng)
{
    // The file and its section are there but the key CODE is not, so this tests the default for a
    // missing key, not for a missing file.
    WriteText(m_Data / "Config" / "Language.ini", "[LANGUAGE]\nOTHER = fr\n");
    plMain& main = Make();
    EXPECT_EQ(main.GetLanguage(), "eng");
    EXPECT_EQ(main.GetLocalisationFile(), "..\\Data\\Plotloader\\plotloader_eng.loc");
    EXPECT_EQ(main.Text("&TEXT_BUTEXIT"), "Exit");

    WriteText(m_Data / "Config" / "Language.ini", "[LANGUAGE]\nCODE = fr\n");
    // This call replaces the object that "main" refers to, which is why the next check goes
    // through m_Main.
    EXPECT_EQ(Make().GetLocalisationFile(), "..\\Data\\Plotloader\\plotloader_fr.loc");
    // No French texts: every key is empty.
    EXPECT_EQ(m_Main->Text("&TEXT_BUTEXIT"), "");
}

TEST_F(plMainTest, TheWindowStandsInTheMiddleOfTheScreen)
{
    int32_t x = 0;
    int32_t y = 0;
    // Half of what is left over on each axis: (1024 - 800) / 2 = 112 and (768 - 400) / 2 = 184.
    plMain::Centre(1024, 768, 800, 400, x, y);
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 184);
    // Only the width is set, so the height falls back to 390 and the top edge becomes (768 - 390)
    // / 2 = 189.
    WriteText(m_Data / "Config" / "Plotloader.ini", "[INIT]\nWIDTH = 800\n");
    plMain& main = Make(1024, 768);
    EXPECT_EQ(main.GetX(), 112);
    EXPECT_EQ(main.GetWidth(), 800);
    EXPECT_EQ(main.GetHeight(), 390);
    EXPECT_EQ(main.GetY(), 189);
}

TEST_F(plMainTest, WithoutSettingsEveryKeyTakesItsDefaultAndTheDialogStandsAtTheLeft)
{
    std::filesystem::remove(m_Data / "Config" / "Plotloader.ini");
    plMain& main = Make();
    EXPECT_EQ(main.GetWidth(), 520);
    EXPECT_EQ(main.GetHeight(), 390);
    EXPECT_EQ(main.GetLanguage(), "eng");
    uint32_t before = 0;
    // Counted after the object is built, so that the one box expected below comes from
    // CreateControls.
    LastBox(&before);
    // Missing settings do not make this fail: one box is shown and the window is still created.
    ASSERT_TRUE(main.CreateControls());
    uint32_t after = 0;
    const pfMessageBoxRecord box = LastBox(&after);
    EXPECT_EQ(after, before + 1);
    EXPECT_STREQ(box.m_Caption, "FormatErrorMessage");
    // Without a picture nothing takes up the left side, so the dialog moves from 160 to 0.
    EXPECT_EQ(main.GetImportDialog()->GetRect().m_X, 0);
    // The language still defaults to "eng", yet the button stays blank: without the settings no
    // texts are found.
    EXPECT_EQ(Control(plMain::IDC_EXIT)->GetText(), "");
}

TEST_F(plMainTest, ResultMessagesHaveTheirCaptionsTextsAndButtons)
{
    plMain& main = Make();
    // Stands for the file that the importer was working on. Codes 2 to 8 put it between angle
    // brackets at the head of their text; -1, 0, 1 and 9 do not mention it.
    main.GetCurrentFile() = u"/game/DATA/x.ini";
    const struct
    {
        int32_t m_Code;
        const char* m_Caption;
        const char* m_Text;
        // Code 2 is the only row with a Cancel button, since it is the one that asks a question:
        // replace the file or stop.
        pfMessageBoxButtons m_Buttons;
        pfMessageBoxIcon m_Icon;
    } cases[] = {
        {-1, "Import complete", "The building pack has been installed.", pfMessageBoxButtons::Ok,
         pfMessageBoxIcon::Information},
        {0, "Import error", "The building pack cannot be opened.", pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
        {1, "Import error", "The building pack is damaged or names a file outside the game's data folder.",
         pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
        {2, "Import warning",
         "</game/DATA/x.ini>\n\nThis file already exists. Press OK to replace it, or Cancel to stop the import.",
         pfMessageBoxButtons::OkCancel, pfMessageBoxIcon::Warning},
        {3, "Import error", "</game/DATA/x.ini>\n\nThis file cannot be written.", pfMessageBoxButtons::Ok,
         pfMessageBoxIcon::Error},
        {4, "Import error", "</game/DATA/x.ini>\n\nA file that the building pack needs cannot be found.",
         pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
        {5, "Import error", "</game/DATA/x.ini>\n\nThis file cannot be opened.", pfMessageBoxButtons::Ok,
         pfMessageBoxIcon::Error},
        {6, "Import error", "</game/DATA/x.ini>\n\nThis file cannot be written.", pfMessageBoxButtons::Ok,
         pfMessageBoxIcon::Error},
        {7, "Import error",
         "</game/DATA/x.ini>\n\nA section that the building pack edits cannot be found in this file.",
         pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
        {8, "Import error", "</game/DATA/x.ini>\n\nThe building pack's setup script cannot be started.",
         pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
        {9, "Import error", "The import failed.", pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Code);
        // With no answer set, a headless box returns OK, even the one that also offers Cancel.
        EXPECT_EQ(main.ShowResult(row.m_Code), plAnswer_Ok);
        const pfMessageBoxRecord box = LastBox();
        EXPECT_STREQ(box.m_Caption, row.m_Caption);
        EXPECT_STREQ(box.m_Text, row.m_Text);
        EXPECT_EQ(box.m_Buttons, row.m_Buttons);
        EXPECT_EQ(box.m_Icon, row.m_Icon);
    }
    // The answer stays set for both calls below, so the second shows what a box does with an
    // answer for which it has no button.
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Cancel);
    EXPECT_EQ(main.ShowResult(plResult_FileAlreadyExists), plAnswer_Cancel);
    // A box of OK alone cannot answer Cancel.
    EXPECT_EQ(main.ShowResult(plResult_Failed), plAnswer_Ok);
}

TEST_F(plMainTest, AMissingPathDoesNothing)
{
    plMain& main = Make();
    ASSERT_TRUE(main.CreateControls());
    uint32_t before = 0;
    // The count is taken after the window is created, so boxes from that step are left out.
    LastBox(&before);
    // An empty path, a relative one and an absolute one, none of which leads to a file.
    for (const char* path : {"", "../downloads/none.pkb", "/no/such/pack.pkb"})
    {
        Control(plMain::IDC_PATH)->SetText(path);
        static_cast<pfDesktopPushButton*>(Control(plMain::IDC_IMPORT))->Click();
    }
    uint32_t after = 0;
    LastBox(&after);
    EXPECT_EQ(after, before);
    // The import is not even begun: the importer has no table, so the path is checked before
    // anything is opened.
    EXPECT_EQ(main.GetImporter().GetTable(), nullptr);
}

TEST_F(plMainTest, ChoosingAnEmptyPackAndImportingItShowsSuccess)
{
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    const std::string before = TreeText(m_Data);
    plMain& main = Make();
    ASSERT_TRUE(main.CreateControls());
    // The answer is queued before the click, because the headless dialog takes it during the click
    // and does not wait.
    pfDesktopFileDialog::PushAnswer(pack.string());
    static_cast<pfDesktopPushButton*>(Control(plMain::IDC_CHOOSEFILE))->Click();
    // The headless dialog keeps what it was asked for, so its title, filter and starting name can
    // be checked afterwards.
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "Choose a building pack");
    ASSERT_EQ(request.m_Filters.size(), 1u);
    EXPECT_EQ(request.m_Filters[0].m_Description, "Building Import File (.pkb)");
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.pkb");
    EXPECT_EQ(request.m_FileName, "*.pkb");
    // The chosen path goes into the path field, and the import button reads it from there; other
    // tests set the field directly and skip the dialog.
    EXPECT_EQ(Control(plMain::IDC_PATH)->GetText(), pack.string());

    static_cast<pfDesktopPushButton*>(Control(plMain::IDC_IMPORT))->Click();
    // Click returns only when the import is over, so the last box is already its result.
    const pfMessageBoxRecord box = LastBox();
    EXPECT_STREQ(box.m_Caption, "Import complete");
    EXPECT_STREQ(box.m_Text, "The building pack has been installed.");
    // The working folder is the program's folder again, and nothing was written.
    EXPECT_EQ(std::filesystem::current_path(), m_Bin);
    EXPECT_EQ(TreeText(m_Data), before);
}

TEST_F(plMainTest, ARelativePathIsTakenFromTheProgramsFolder)
{
    MakePack("climb", "climb.pkb");
    const std::string before = TreeText(m_Data);
    // The pack tries to leave the data folder, so a tree outside it is compared as well.
    const std::string outside = TreeText(m_Root / "packs");
    plMain& main = Make();
    ASSERT_TRUE(main.CreateControls());
    // Relative to the program's folder: from m_Bin, "../downloads" is the folder where MakePack
    // put the file.
    Control(plMain::IDC_PATH)->SetText("../downloads/climb.pkb");
    static_cast<pfDesktopPushButton*>(Control(plMain::IDC_IMPORT))->Click();
    const pfMessageBoxRecord box = LastBox();
    EXPECT_STREQ(box.m_Caption, "Import error");
    EXPECT_STREQ(box.m_Text, "The building pack is damaged or names a file outside the game's data folder.");
    // The refused name stays in the current file as the pack spells it, with backslashes. Find
    // gives -1 when the text is absent.
    EXPECT_NE(qkToNarrow(main.GetCurrentFile()).Find("..\\..\\x"), -1);
    // The program's folder has to be the working folder after a refused import too, or the next
    // relative path would resolve from somewhere else.
    EXPECT_EQ(std::filesystem::current_path(), m_Bin);
    EXPECT_EQ(TreeText(m_Data), before);
    EXPECT_EQ(TreeText(m_Root / "packs"), outside);
    EXPECT_FALSE(std::filesystem::exists(m_Root / "x"));
}

TEST_F(plMainTest, ExitAndEscapeEndTheProgram)
{
    plMain& main = Make();
    ASSERT_TRUE(main.CreateControls());
    static_cast<pfDesktopPushButton*>(Control(plMain::IDC_EXIT))->Click();
    EXPECT_TRUE(main.IsDone());
    EXPECT_TRUE(pfDesktopApp::IsQuitRequested());
    // The request belongs to the whole process, so it is cleared before the second window is
    // tried.
    pfDesktopApp::ClearQuit();

    // The first object is done and cannot show anything about Escape, so a new one is made, which
    // also destroys the first.
    plMain& second = Make();
    ASSERT_TRUE(second.CreateControls());
    pfDesktopKey escape;
    escape.m_Code = pfDK_ESCAPE;
    // The key goes straight to the dialog, so no keyboard focus or event loop is needed.
    second.GetImportDialog()->Key(escape);
    EXPECT_TRUE(second.IsDone());
}

TEST_F(plMainTest, TheAboutBoxClosesHeadless)
{
    plMain& main = Make();
    ASSERT_TRUE(main.CreateControls());
    // Reaching the next line is part of the test: a box that waited for a user would never let the
    // click return.
    static_cast<pfDesktopPushButton*>(Control(plMain::IDC_ABOUT))->Click();
    // Closing the about box must not count as leaving the program.
    EXPECT_FALSE(main.IsDone());
}

} // namespace
