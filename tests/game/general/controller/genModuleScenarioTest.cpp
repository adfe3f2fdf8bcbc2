// Tests of the scenario module and its page on the controllers window, driven through the desktop's headless
// windows and file dialog: the file list by category, the snapshot pictures, the preview and the pack.
#include "genModuleScenario.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "genInfoPage.h"
#include "genModuleInfo.h"
#include "genScenarioPage.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopRadioButton.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "tbmTabManager.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Fixture that drives the module the way a user would: a test queues an answer for the file
// dialog, clicks a control of the page found by its id, then looks at the list, the module's files
// or the files on disk. SetUp and TearDown put the desktop, the controllers window and the module
// up and down in opposite orders, and the VH_DESKTOP variable gets its earlier value back.
class genModuleScenarioTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        const char* old = std::getenv("VH_DESKTOP");
        // Kept apart from the text, because a variable that was set to an empty string must be set
        // again and not removed.
        m_HadForm = old != nullptr;
        // Copied into a string before setenv runs, since the pointer from getenv may no longer be
        // valid after the variable changes.
        m_OldForm = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        // A desktop left running by an earlier test is closed first, so that Start runs with the
        // variable already set.
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        tbmTabManager::SetWorkArea(0, 0, 1600, 1000);
        pfDesktopFileDialog::ClearAnswers();
        // The controllers window must exist before Ignite, which puts the module's page on it.
        tbmCreate();
        m_Module.Ignite("");
        m_Page = m_Module.GetPage();
        ASSERT_NE(m_Page, nullptr);
        std::filesystem::create_directories(m_Folder / "users" / "scripts");
    }
    void TearDown() override
    {
        // The module goes before the window that holds its page, the same order as in the program.
        m_Module.Shutdown();
        tbmDestroy();
        // Answers that a test queued but did not use would otherwise be taken by the next test's
        // dialog.
        pfDesktopFileDialog::ClearAnswers();
        pfDesktopApp::Shutdown();
        if (m_HadForm)
            setenv("VH_DESKTOP", m_OldForm.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
        fwkFolderTest::TearDown();
    }

    // The id must belong to a child of the page and T must fit its class: the EXPECT reports a
    // wrong id or type but does not stop the test, and the reference is formed from the pointer
    // anyway.
    template <class T> T& Get(int32_t id)
    {
        auto* control = dynamic_cast<T*>(m_Page->FindChild(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // Goes through the button's own Click, so the page's handler runs as it does for a user.
    void Press(int32_t id) { EXPECT_TRUE(Get<pfDesktopPushButton>(id).Click()) << id; }
    // Adds a file through the page's dialog (the file is made first: the dialog lets only files that exist
    // through).
    void AddThroughDialog(const std::string& name)
    {
        Write(name, "x");
        // The answer is queued before the click because the dialog takes it while the click is
        // being handled.
        pfDesktopFileDialog::PushAnswer(PathOf(name));
        Press(genSCENARIO_ADD_FILE);
    }
    // Gives what the list box shows, which is the current category alone; GetFiles of the module
    // covers the categories together.
    std::vector<std::string> Lines()
    {
        auto& list = Get<pfDesktopListBox>(genSCENARIO_LIST);
        std::vector<std::string> lines;
        for (size_t i = 0; i < list.GetCount(); ++i)
            lines.push_back(list.GetString(i));
        return lines;
    }
    // A picture of that size in 24 bits, each pixel telling its row and column apart.
    void WritePicture(const std::string& name, uint32_t width, uint32_t height)
    {
        qgImageClass image;
        ASSERT_TRUE(image.SetSize(width, height, qgImageClass::PixelFormat_24));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // Three bytes a pixel, in the order blue, green, red. For a height of 768, rows 0
                // to 383 get 255 in the third byte (red) and rows 384 to 767 get it in the first
                // (blue).
                uint8_t* pixel = image.GetRow(y) + size_t(x) * 3;
                // Top half red, bottom half blue: the picture's way up shows.
                pixel[0] = y < height / 2 ? 0 : 255;
                pixel[1] = 0;
                pixel[2] = y < height / 2 ? 255 : 0;
            }
        ASSERT_TRUE(image.Save(PathOf(name).c_str()));
    }

    genModuleScenario m_Module{nullptr};
    // Not owned here: the page belongs to the controllers window and stays there after the
    // module's Shutdown, until tbmDestroy.
    pfDesktopPanel* m_Page = nullptr;

private:
    bool m_HadForm = false;
    std::string m_OldForm;
};

using Lines_ = std::vector<std::string>;

TEST_F(genModuleScenarioTest, ThePageStartsOnTheScriptsOfTheGeneralPage)
{
    ASSERT_NE(tbmTabManager::Get()->FindPage("General"), nullptr);
    EXPECT_EQ(genModuleScenario::GetInstance(), &m_Module);
    EXPECT_TRUE(Get<pfDesktopRadioButton>(genSCENARIO_SCRIPT).IsChecked());
    EXPECT_FALSE(Get<pfDesktopRadioButton>(genSCENARIO_LOCALISATION).IsChecked());
    EXPECT_EQ(m_Module.GetCategory(), genModuleScenario::CATEGORY_SCRIPT);
    // Multiple selection is what lets Remove take several lines at once.
    EXPECT_TRUE(Get<pfDesktopListBox>(genSCENARIO_LIST).IsMultiple());
}

// The program deletes its modules before the controllers window: the pages then forget them.
TEST_F(genModuleScenarioTest, APageOutlivesItsModulesWithoutReachingThem)
{
    // Made with new so that the test decides when the modules die, while the window and its pages
    // live on.
    auto* scenario = new genModuleScenario(nullptr);
    auto* info = new genModuleInfo(nullptr);
    scenario->Ignite("");
    info->Ignite("");
    pfDesktopPanel* scenarioPage = scenario->GetPage();
    pfDesktopPanel* infoPage = info->GetPage();
    ASSERT_NE(scenarioPage, nullptr);
    ASSERT_NE(infoPage, nullptr);
    scenario->Shutdown();
    info->Shutdown();
    delete scenario;
    delete info;
    // The user data is the page's link to its module; it has to be cleared before the module is
    // deleted, or the clicks below would follow a pointer to freed memory.
    EXPECT_EQ(scenarioPage->GetUserData(), nullptr);
    EXPECT_EQ(infoPage->GetUserData(), nullptr);
    // A click on the pages left behind reaches no module; the window then goes with its pages.
    dynamic_cast<pfDesktopPushButton*>(scenarioPage->FindChild(genSCENARIO_RESET))->Click();
    dynamic_cast<pfDesktopCheckBox*>(infoPage->FindChild(genINFO_SHOW))->Click();
    // The window is destroyed here to show that pages without modules can go too, then made again
    // because TearDown destroys it once more.
    tbmDestroy();
    tbmCreate();
}

TEST_F(genModuleScenarioTest, AFileIsListedOnceACategoryAndTheCategoriesStayApart)
{
    AddThroughDialog("users/scripts/a.scp");
    pfDesktopFileRequest asked;
    // Fetches the request of the last dialog, which shows the title, start folder and filter the
    // page asked for.
    pfDesktopFileDialog::GetLast(&asked);
    EXPECT_EQ(asked.m_Title, "Script Files");
    EXPECT_EQ(asked.m_Folder, "..\\users\\scripts");
    ASSERT_EQ(asked.m_Filters.size(), 1u);
    EXPECT_EQ(asked.m_Filters[0].m_Pattern, "*.scp");
    // The second add of the same path and category must leave the list as it is.
    AddThroughDialog("users/scripts/a.scp");
    AddThroughDialog("users/scripts/b.scp");
    EXPECT_EQ(Lines(), (Lines_{"a.scp", "b.scp"})) << "the same file twice is listed once";

    // The same file under Localisation is listed there too; each category shows only its own.
    Get<pfDesktopRadioButton>(genSCENARIO_LOCALISATION).Click();
    EXPECT_FALSE(Get<pfDesktopRadioButton>(genSCENARIO_SCRIPT).IsChecked());
    EXPECT_TRUE(Lines().empty());
    AddThroughDialog("users/scripts/a.scp");
    pfDesktopFileDialog::GetLast(&asked);
    EXPECT_EQ(asked.m_Title, "Localisation Files");
    EXPECT_EQ(asked.m_Folder, "..\\users\\localisation");
    EXPECT_EQ(asked.m_Filters[0].m_Pattern, "*.ini");
    EXPECT_EQ(Lines(), (Lines_{"a.scp"}));
    // Two scripts and one localisation file: a.scp counts twice, since an entry is told apart by
    // path and category together.
    ASSERT_EQ(m_Module.GetFiles().size(), 3u);

    // Removing a.scp here leaves the script of that name.
    Get<pfDesktopListBox>(genSCENARIO_LIST).Choose({0});
    Press(genSCENARIO_REMOVE_FILE);
    EXPECT_TRUE(Lines().empty());
    Get<pfDesktopRadioButton>(genSCENARIO_SCRIPT).Click();
    EXPECT_EQ(Lines(), (Lines_{"a.scp", "b.scp"}));

    // A cancelled dialog changes nothing; Remove without a selection only refills; a multiple selection goes.
    Press(genSCENARIO_ADD_FILE);
    Press(genSCENARIO_REMOVE_FILE);
    EXPECT_EQ(Lines(), (Lines_{"a.scp", "b.scp"}));
    Get<pfDesktopListBox>(genSCENARIO_LIST).Choose({0, 1});
    Press(genSCENARIO_REMOVE_FILE);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(m_Module.GetFiles().empty());

    AddThroughDialog("users/scripts/c.scp");
    // Reset needs no selection, unlike Remove.
    Press(genSCENARIO_RESET);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(m_Module.GetFiles().empty());
}

TEST_F(genModuleScenarioTest, LoadScreenMakesA320By240SnapshotTheRightWayUp)
{
    std::filesystem::create_directories(m_Folder / "ScreenShot");
    // 1024 by 768 and 320 by 240 have the same proportions: both sides shrink by 3.2.
    WritePicture("ScreenShot/big.bmp", 1024, 768);
    // Without a picture the preview only closes the old window.
    Press(genSCENARIO_SHOW_PREVIEW);
    EXPECT_EQ(genGetScenarioPreview(), nullptr);

    pfDesktopFileDialog::PushAnswer(PathOf("ScreenShot/big.bmp"));
    Press(genSCENARIO_LOAD_SCREEN);
    pfDesktopFileRequest asked;
    pfDesktopFileDialog::GetLast(&asked);
    EXPECT_EQ(asked.m_Folder, "..\\ScreenShot");
    EXPECT_EQ(asked.m_Filters[0].m_Pattern, "*.bmp;");
    qgImageClass snapshot;
    // Loading a picture writes game_snap.bmp as well as filling the preview in memory; the test
    // checks both.
    ASSERT_TRUE(snapshot.Load(PathOf("game_snap.bmp").c_str()));
    EXPECT_EQ(snapshot.GetWidth(), 320u);
    EXPECT_EQ(snapshot.GetHeight(), 240u);
    ASSERT_TRUE(m_Module.HasPreview());
    EXPECT_EQ(m_Module.GetPreviewWidth(), 320);
    EXPECT_EQ(m_Module.GetPreviewHeight(), 240);
    // 0x00BBGGRR: red on top, blue below.
    EXPECT_EQ(m_Module.GetPreview().front(), 0x000000FFu);
    EXPECT_EQ(m_Module.GetPreview().back(), 0x00FF0000u);

    Press(genSCENARIO_SHOW_PREVIEW);
    pfDesktopFrame* preview = genGetScenarioPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetText(), "Snap");
    EXPECT_EQ(preview->GetRect().m_Width, 320);
    // The window is 24 higher than the 240 rows of the picture.
    EXPECT_EQ(preview->GetRect().m_Height, 264);
    // Headless there is no screen to centre on: the window stays at the origin.
    EXPECT_EQ(preview->GetRect().m_X, 0);
    auto* picture = dynamic_cast<pfDesktopPicture*>(preview->FindChild(genSCENARIO_PREVIEW_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureWidth(), 320);
    EXPECT_EQ(picture->GetPixels(), m_Module.GetPreview());
    // A second Preview replaces the first window; its Close takes it away.
    Press(genSCENARIO_SHOW_PREVIEW);
    ASSERT_NE(genGetScenarioPreview(), nullptr);
    // The window is fetched again, because the pointer taken before belongs to the window that the
    // second Preview replaced.
    auto* close = dynamic_cast<pfDesktopPushButton*>(genGetScenarioPreview()->FindChild(genSCENARIO_PREVIEW_CLOSE));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->Click());
    EXPECT_EQ(genGetScenarioPreview(), nullptr);

    // A picture that cannot be read keeps the preview.
    Write("ScreenShot/broken.bmp", "BM not a picture");
    pfDesktopFileDialog::PushAnswer(PathOf("ScreenShot/broken.bmp"));
    Press(genSCENARIO_LOAD_SCREEN);
    // The failed load leaves the earlier 320 wide preview in place.
    EXPECT_EQ(m_Module.GetPreviewWidth(), 320);
}

// The countdown moves in Process, and only while the page is shown: 2 stays 2 with the page
// hidden, then goes to 1 and, on the next call, to -1.
TEST_F(genModuleScenarioTest, MakeScreenCountsTwoShownFramesDown)
{
    Press(genSCENARIO_MAKE_SCREEN);
    EXPECT_EQ(m_Module.GetSnapshotCountdown(), 2);
    // The page collapsed: nothing counts.
    m_Page->Show(false);
    m_Module.Process();
    EXPECT_EQ(m_Module.GetSnapshotCountdown(), 2);
    m_Page->Show(true);
    m_Module.Process();
    EXPECT_EQ(m_Module.GetSnapshotCountdown(), 1);
    // Without an engine the picture cannot be taken: the countdown ends.
    m_Module.Process();
    // The end value is -1 and not 0, so a finished countdown cannot be mistaken for one that is
    // about to fire.
    EXPECT_EQ(m_Module.GetSnapshotCountdown(), -1);
}

// The entries of an archive, by name.
std::map<std::string, std::string> Entries(const std::string& path)
{
    std::map<std::string, std::string> entries;
    qkFileZipDir archive;
    if (!archive.OpenZip(path.c_str(), "rb"))
        return entries;
    qkZipEntryInfo info;
    qkString name;
    for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
    {
        // An unreadable entry ends the walk and the entries read so far are returned.
        if (!archive.GetCurrentFileInfo(info, name))
            break;
        qkStreamBin bytes;
        archive.ExtractCurrentFile(bytes, true);
        // Built from pointer and length, so bytes of value zero inside an entry are kept.
        entries[name.c_str()] = std::string(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetLength());
    }
    archive.Close();
    return entries;
}

// Returns void because the ASSERT macros of gtest leave the function with a plain return. The
// entries are written in the map's order, sorted by name.
void WriteArchive(const std::string& path, const std::map<std::string, std::string>& entries)
{
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip(path.c_str(), "wbpk"));
    for (const auto& [name, bytes] : entries)
    {
        qkStreamBin stream;
        ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(archive.AddFile(name.c_str(), stream, bytes.size(), false));
    }
    // The directory of a zip file is written at its end, so the archive is readable only after a
    // successful Close.
    ASSERT_TRUE(archive.Close());
}

TEST_F(genModuleScenarioTest, PackingReplacesTheMapsScriptsAndTextsAndNumbersTheManifestByPosition)
{
    std::filesystem::create_directories(m_Folder / "scenarios");
    WriteArchive(PathOf("scenarios/map.vhs"),
                 {{"map.dat", "terrain"}, {"old.scp", "old"}, {"texts.ini", "old"}, {"picture.bmp", "old picture"}});
    Write("users/scripts/intro.scp", "function Intro()");
    Write("users/localisation/texts_uk.ini", "[TEXTS]");
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/scripts/intro.scp").c_str()), 1));
    // This path has no file behind it, yet AddFile accepts it: the list takes names, and the
    // missing file matters when the manifest and the pack are made.
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/scripts/missing.scp").c_str()), 3));
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/localisation/texts_uk.ini").c_str()), 2));
    // The section number is the position in the module's list. The entry at position 1 gets no
    // section, and the next one keeps number 2 instead of moving up to 1.
    EXPECT_EQ(std::string(m_Module.BuildManifest().c_str()),
              "[FILE0]\ntype=SCRIPT\nfile=intro.scp\n\n[FILE2]\ntype=LOCALISATION\nfile=texts_uk.ini\n\n");

    // Without the snapshot the map's pictures stay; the unreadable file is left out.
    pfDesktopFileDialog::PushAnswer(PathOf("scenarios/map.vhs"));
    Press(genSCENARIO_PACK);
    auto packed = Entries(PathOf("scenarios/map.vhs"));
    // Five entries: map.dat, picture.bmp, intro.scp, texts_uk.ini and extract.ini. The map's
    // old.scp and texts.ini are gone although the new files have other names, so old scripts and
    // texts are removed by kind and not by name.
    EXPECT_EQ(packed.size(), 5u);
    EXPECT_EQ(packed["map.dat"], "terrain");
    EXPECT_EQ(packed["picture.bmp"], "old picture");
    EXPECT_EQ(packed["intro.scp"], "function Intro()");
    EXPECT_EQ(packed["texts_uk.ini"], "[TEXTS]");
    EXPECT_EQ(packed["extract.ini"], m_Module.BuildManifest().c_str());
    EXPECT_EQ(packed.count("old.scp"), 0u);

    // With "Insert screen" the snapshot replaces the pictures; packing twice leaves nothing behind.
    WritePicture("source.bmp", 64, 48);
    // Makes the snapshot directly, without the dialog; the pack needs it to exist before the box
    // is ticked and used.
    ASSERT_TRUE(m_Module.MakeSnapshotFrom(PathOf("source.bmp").c_str()));
    Get<pfDesktopCheckBox>(genSCENARIO_INSERT_SCREEN).Click();
    pfDesktopFileDialog::PushAnswer(PathOf("scenarios/map.vhs"));
    Press(genSCENARIO_PACK);
    packed = Entries(PathOf("scenarios/map.vhs"));
    EXPECT_EQ(packed.count("picture.bmp"), 0u);
    ASSERT_EQ(packed.count("game_snap.bmp"), 1u);
    // Still five: game_snap.bmp has taken the place of picture.bmp, and the script, text and
    // manifest of the first pack were replaced by the new ones.
    EXPECT_EQ(packed.size(), 5u);
    std::vector<std::string> left;
    // A working copy left beside the map would appear here as a second name.
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "scenarios"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"map.vhs"}));

    // A map that cannot be read is refused and nothing is written.
    Write("scenarios/broken.vhs", "not an archive");
    // Called directly rather than through the button to see the return value. The file must still
    // be unreadable as an archive afterwards.
    EXPECT_FALSE(m_Module.PackScenario(qkString(PathOf("scenarios/broken.vhs").c_str()), false));
    EXPECT_EQ(Entries(PathOf("scenarios/broken.vhs")).size(), 0u);
}

TEST_F(genModuleScenarioTest, ThePackRefusesEntriesThatWouldLeaveTheWorkFolder)
{
    // The fixture map holds "../evil.txt", "a/../../evil2.txt", "/abs.txt", "\\back.txt" and "C:drive.txt" beside
    // its own entries.
    std::filesystem::create_directories(m_Folder / "scenarios");
    // The fixture is copied because packing rewrites the map in place.
    std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "scenario" / "pack_map.vhs",
                               m_Folder / "scenarios" / "map.vhs");
    Write("users/scripts/intro.scp", "function Intro()");
    Write("users/localisation/texts_uk.ini", "[TEXTS]");
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/scripts/intro.scp").c_str()), 1));
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/scripts/other.txt").c_str()), 3));
    ASSERT_TRUE(m_Module.AddFile(qkString(PathOf("users/localisation/texts_uk.ini").c_str()), 2));
    // The second pass packs the result of the first, so it shows that a map packed before gives
    // the same entries again.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(m_Module.PackScenario(qkString(PathOf("scenarios/map.vhs").c_str()), false)) << pass;
        auto packed = Entries(PathOf("scenarios/map.vhs"));
        EXPECT_EQ(packed["map.dat"], "terrain");
        EXPECT_EQ(packed["road.dat"], "roads");
        EXPECT_EQ(packed["picture.bmp"], "old picture");
        EXPECT_EQ(packed["intro.scp"], "function Intro()");
        const std::string manifest = packed["extract.ini"];
        EXPECT_NE(manifest.find("[FILE0]\ntype=SCRIPT\nfile=intro.scp"), std::string::npos);
        EXPECT_NE(manifest.find("[FILE2]\ntype=LOCALISATION\nfile=texts_uk.ini"), std::string::npos);
        EXPECT_EQ(manifest.find("[FILE1]"), std::string::npos);
        // The list has the bare names as well as "C:drive.txt", so an entry that was merely
        // stripped of its folder and kept would fail too.
        for (const char* refused : {"evil.txt", "evil2.txt", "abs.txt", "back.txt", "drive.txt", "C:drive.txt"})
            EXPECT_EQ(packed.count(refused), 0u) << refused;
        // map.dat, road.dat, picture.bmp, intro.scp, texts_uk.ini and extract.ini. Refused entries
        // are dropped one by one and do not make the pack fail.
        EXPECT_EQ(packed.size(), 6u) << pass;
        // Nothing was written outside the work folder, and the work folder is gone.
        EXPECT_FALSE(std::filesystem::exists(m_Folder / "evil.txt"));
        EXPECT_FALSE(std::filesystem::exists(m_Folder / "evil2.txt"));
        EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
        EXPECT_FALSE(std::filesystem::exists(genModuleScenario::WORK_FOLDER)) << pass;
    }
}

// Both slashes count as separators. Two dots are refused as a whole part of the path, even where
// the result would stay inside ("x/.."), but are fine within a name ("a..b.txt"). A leading slash,
// a drive colon and an empty name are refused as well.
TEST(genModuleScenarioNames, AnEntryNameMustStayInsideItsFolder)
{
    struct Case
    {
        const char* m_Name;
        bool m_Safe;
    };
    const Case cases[] = {{"map.dat", true}, {"maps/road.dat", true}, {"a..b.txt", true},  {"..", false},
                          {"../x", false},   {"a/../../x", false},    {"a\\..\\x", false}, {"/etc/x", false},
                          {"\\x", false},    {"C:x", false},          {"", false},         {"x/..", false}};
    for (const Case& c : cases)
        EXPECT_EQ(genModuleScenario::IsSafeEntryName(c.m_Name), c.m_Safe) << c.m_Name;
}

} // namespace
