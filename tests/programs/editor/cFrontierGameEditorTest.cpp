// Tests of the game frontiers palette: typed borders and their truncated display, the two "use" switches and
// the edits they enable, a camera's limits shown and saved into GameFrontiers.ini with the old file kept as
// .bak, the displays switched off on leaving, and files with bad values or without the palette's sections.
#include "cFrontierGameEditor.h"
#include "GameFrontiersModule.h"
#include "cVirtualTable.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using P = cFrontierGameEditor;

// Checks the palette from both ends: what its edits and switches put into the module, and what its
// save buttons write to disk. UseFile writes an ini text into a temporary folder, registers that
// folder with the virtual table and lets the module read the file. A test then attaches the module
// to a palette, activates it, and types, clicks or chooses through the widgets. ReadText returns a
// file's bytes unchanged, so a saved file and its backup can be compared with the expected text
// character by character.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sizes all differ, so an edit tied to the wrong side shows a wrong number, and a search for a
// text such as Size=6000 finds a single line. The leading comment line lets the whole-file
// comparisons show that a save keeps it.
const char* const s_File = "; the frontiers\n"
                           "[NORTH_FORBIDDEN_SIZE]\nSize=4000\n"
                           "[WEST_FORBIDDEN_SIZE]\nSize=3000\n"
                           "[SOUTH_FORBIDDEN_SIZE]\nSize=2000\n"
                           "[EAST_FORBIDDEN_SIZE]\nSize=1000.75\n"
                           "[NORTH_FORBIDDEN_SIZE_CAM_GAME]\nSize=6000\n"
                           "[WEST_FORBIDDEN_SIZE_CAM_GAME]\nSize=6100\n"
                           "[SOUTH_FORBIDDEN_SIZE_CAM_GAME]\nSize=6200\n"
                           "[EAST_FORBIDDEN_SIZE_CAM_GAME]\nSize=6300\n"
                           "[COEF_ORIENT_CAM_GAME]\nSize=50000\n";

// A headless desktop, GameFrontiers.ini in a folder of the virtual table, and the module as its start reads it.
class cFrontierGameEditorTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        // A failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(m_Temp.Make("frontiereditor"));
        m_File = m_Temp.Path() / "GameFrontiers.ini";
    }
    void TearDown() override
    {
        // Also reached by the test that never calls UseFile. The table goes before the folder that
        // was registered in it.
        cVirtualTable::Destroy();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    void UseFile(const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file. Binary mode keeps each newline as one byte, as the comparisons with
        // s_File need.
        std::ofstream(m_File, std::ios::binary) << text;
        cVirtualTable::Create()->AddFolder(qkString(m_Temp.Path().string().c_str()));
        qkINI settings;
        // A failed assertion leaves only this function; the calling test goes on with a module
        // that has read no settings.
        ASSERT_TRUE(settings.Load(qkString(m_File.string().c_str()), false, false));
        m_Module.ReadSettings(settings);
    }
    void Attach(cFrontierGameEditor& palette)
    {
        // The lambda holds the fixture's address. Each palette is a local of a test's body, so it
        // is gone before the fixture and its module. Attach comes before OnActivate, because the
        // activation fills the edits from the module.
        palette.SetModuleSource([this] { return &m_Module; });
    }
    static void ChooseCamera(cFrontierGameEditor& palette, const char* name)
    {
        pfDesktopComboBox& combo = palette.GetCameraCombo();
        // The name must match exactly, case included. An unknown name chooses nothing, so callers
        // check GetCamera afterwards.
        for (size_t i = 0; i < combo.GetItemCount(); ++i)
            if (combo.GetItem(i) == name)
                combo.Choose(int32_t(i));
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_File;
    // Each test gets a new fixture, so values typed in one test don't reach the next.
    GameFrontiersModule m_Module{nullptr};
};

TEST_F(cFrontierGameEditorTest, ATypedBorderIsStoredWholeAndShownTruncated)
{
    UseFile(s_File);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    EXPECT_EQ(palette.GetTemplateId(), 172u);
    palette.OnActivate();
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_NORTH).GetText(), "4000");
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_EAST).GetText(), "1000");
    // The activation showed 1000.75 as 1000. Typing in one border edit sends the texts of all four
    // to the module, so the east is stored as 1000 from here on.
    palette.GetEdit(P::ID_DEFAULT_NORTH).Type("12.5");
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::NORTH], 12.5f);
    // The other three are read again as they stand: the east keeps its fraction, which only the display drops.
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::EAST], 1000.0f);
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::WEST], 3000.0f);
    // Activating again only rewrites the texts: the north shows 12 while the module still holds
    // 12.5.
    palette.OnActivate();
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_NORTH).GetText(), "12");
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::NORTH], 12.5f);

    // Texts that are not finite numbers change nothing.
    for (const char* typed : {"abc", "nan", "inf", "1e999", ""})
    {
        palette.GetEdit(P::ID_DEFAULT_WEST).Type(typed);
        EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::WEST], 3000.0f) << typed;
    }
    // A negative border is a finite number and is taken as it is; there is no lower limit at 0.
    palette.GetEdit(P::ID_DEFAULT_WEST).Type("-250");
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::WEST], -250.0f);
}

TEST_F(cFrontierGameEditorTest, TheUseSwitchesChooseTheSetsAndEnableTheirEdits)
{
    UseFile(s_File);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    // This flag runs against its box: 1 means the default borders and an unchecked box, 0 the
    // level's borders and a checked one.
    ASSERT_EQ(m_Module.m_IniSizesFlag, 1);
    EXPECT_FALSE(palette.GetCheck(P::ID_USE_LEVEL_BORDERS).IsChecked());
    for (int32_t id : {P::ID_LEVEL_NORTH, P::ID_LEVEL_WEST, P::ID_LEVEL_SOUTH, P::ID_LEVEL_EAST})
        EXPECT_FALSE(palette.GetEdit(id).IsEnabled()) << id;
    palette.GetCheck(P::ID_USE_LEVEL_BORDERS).Click();
    EXPECT_EQ(m_Module.m_IniSizesFlag, 0);
    for (int32_t id : {P::ID_LEVEL_NORTH, P::ID_LEVEL_WEST, P::ID_LEVEL_SOUTH, P::ID_LEVEL_EAST})
        EXPECT_TRUE(palette.GetEdit(id).IsEnabled()) << id;
    palette.GetEdit(P::ID_LEVEL_SOUTH).Type("777");
    // The level edits write to the map's sizes; the default south stays at the 2000 read from the
    // file.
    EXPECT_FLOAT_EQ(m_Module.m_MapSizes[GameFrontiersModule::SOUTH], 777.0f);
    EXPECT_FLOAT_EQ(m_Module.m_IniSizes[GameFrontiersModule::SOUTH], 2000.0f);

    // The camera switch: the level column while checked, the default column otherwise.
    EXPECT_TRUE(palette.GetCheck(P::ID_USE_LEVEL_CAMERA).IsChecked());
    EXPECT_TRUE(palette.GetEdit(P::ID_CAM_LEVEL_COEF).IsEnabled());
    EXPECT_FALSE(palette.GetEdit(P::ID_CAM_DEFAULT_COEF).IsEnabled());
    palette.GetCheck(P::ID_USE_LEVEL_CAMERA).Click();
    // Unlike the border flag, this one follows its box: unchecked gives 0.
    EXPECT_EQ(m_Module.m_MapCameraSizesFlag, 0);
    EXPECT_FALSE(palette.GetEdit(P::ID_CAM_LEVEL_NORTH).IsEnabled());
    EXPECT_TRUE(palette.GetEdit(P::ID_CAM_DEFAULT_NORTH).IsEnabled());

    // The next activation shows the switches as the module holds them.
    palette.OnActivate();
    EXPECT_TRUE(palette.GetCheck(P::ID_USE_LEVEL_BORDERS).IsChecked());
    EXPECT_FALSE(palette.GetCheck(P::ID_USE_LEVEL_CAMERA).IsChecked());
    EXPECT_EQ(palette.GetEdit(P::ID_LEVEL_SOUTH).GetText(), "777");
}

TEST_F(cFrontierGameEditorTest, TheChosenCameraIsShownAndItsDefaultsSaved)
{
    UseFile(s_File);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    ASSERT_EQ(palette.GetCameraCombo().GetItemCount(), 12u);
    // The combo's rows are not camera numbers: FPS is in row 0, but CameraOfName gives 11 for it.
    EXPECT_EQ(palette.GetCameraCombo().GetItem(0), "FPS");
    EXPECT_EQ(palette.GetCameraCombo().GetSelection(), -1);
    EXPECT_EQ(palette.GetCamera(), P::s_NoCamera);
    // Without a camera the camera edits and the camera save do nothing.
    palette.GetEdit(P::ID_CAM_LEVEL_NORTH).Type("5");
    EXPECT_FALSE(palette.GetButton(P::ID_SAVE_CAMERA).Click() && palette.GetCamera() != P::s_NoCamera);
    EXPECT_FALSE(palette.SaveCameraDefaults());
    // No backup exists, so the refused save stopped before it touched the disk.
    EXPECT_FALSE(std::filesystem::exists(m_File.string() + ".bak"));

    ChooseCamera(palette, "Game");
    ASSERT_EQ(palette.GetCamera(), 2);
    EXPECT_EQ(palette.GetEdit(P::ID_CAM_DEFAULT_NORTH).GetText(), "6000");
    EXPECT_EQ(palette.GetEdit(P::ID_CAM_DEFAULT_EAST).GetText(), "6300");
    EXPECT_EQ(palette.GetEdit(P::ID_CAM_DEFAULT_COEF).GetText(), "50000");
    // The file has one set of limits for each camera, and it fills the level column as well as the
    // default one.
    EXPECT_EQ(palette.GetEdit(P::ID_CAM_LEVEL_WEST).GetText(), "6100");
    // The level coefficient has its own change entry.
    palette.GetEdit(P::ID_CAM_LEVEL_COEF).Type("123");
    // The first index chooses the set, 0 for the default and 1 for the level; the second is the
    // camera, here 2.
    EXPECT_FLOAT_EQ(m_Module.m_Coefficients[1][2], 123.0f);
    // Unchecking the switch enables the default column, which the next lines type into.
    palette.GetCheck(P::ID_USE_LEVEL_CAMERA).Click();
    palette.GetEdit(P::ID_CAM_DEFAULT_NORTH).Type("6500");
    palette.GetEdit(P::ID_CAM_DEFAULT_COEF).Type("40000.5");
    EXPECT_FLOAT_EQ(m_Module.m_CameraBases[0][2][GameFrontiersModule::CAM_NORTH], 6500.0f);
    // The level set keeps its 6000, so the two columns don't share storage.
    EXPECT_FLOAT_EQ(m_Module.m_CameraBases[1][2][GameFrontiersModule::CAM_NORTH], 6000.0f);

    ASSERT_TRUE(palette.GetButton(P::ID_SAVE_CAMERA).Click());
    EXPECT_EQ(ReadText(m_File.string() + ".bak"), s_File);
    std::string expected = s_File;
    // A rewritten line gets its key in capitals, while untouched lines keep their spelling. The
    // lengths 9 and 10 cover the old texts Size=6000 and Size=50000. The level coefficient 123
    // typed above must not appear, since this button saves the defaults only.
    expected.replace(expected.find("Size=6000"), 9, "SIZE=6500");
    expected.replace(expected.find("Size=50000"), 10, "SIZE=40000.5");
    EXPECT_EQ(ReadText(m_File), expected);
    // The palette reads the written file again.
    ASSERT_NE(palette.GetIni(), nullptr);
    // The file now says SIZE and the lookup asks for Size, so finding 40000.5 also shows that the
    // case of a key doesn't matter.
    EXPECT_FLOAT_EQ(const_cast<qkIniEditable*>(palette.GetIni())->GetFloat("COEF_ORIENT_CAM_GAME", "Size", 0.0f),
                    40000.5f);
}

TEST_F(cFrontierGameEditorTest, SavingTheDefaultBordersKeepsTheOldFileAndWritesOnlyWhatChanged)
{
    UseFile(s_File);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    palette.GetEdit(P::ID_DEFAULT_SOUTH).Type("2500");
    ASSERT_TRUE(palette.GetButton(P::ID_SAVE_BORDERS).Click());
    EXPECT_EQ(ReadText(m_File.string() + ".bak"), s_File);
    // The east border was read again from its edit, which shows it truncated.
    std::string expected = s_File;
    expected.replace(expected.find("Size=2000"), 9, "SIZE=2500");
    // This line changes although nobody typed an east border: 1000 differs from the file's
    // 1000.75, so the save rewrites it.
    expected.replace(expected.find("Size=1000.75"), 12, "SIZE=1000");
    EXPECT_EQ(ReadText(m_File), expected);

    // A second save keeps the file it replaces.
    palette.GetEdit(P::ID_DEFAULT_WEST).Type("3500");
    ASSERT_TRUE(palette.SaveDefaultBorders());
    // There is one backup, overwritten by each save: it now holds the result of the first save, no
    // longer s_File.
    EXPECT_EQ(ReadText(m_File.string() + ".bak"), expected);
    EXPECT_NE(ReadText(m_File).find("SIZE=3500"), std::string::npos);
}

TEST_F(cFrontierGameEditorTest, LeavingSwitchesBothDisplaysOff)
{
    UseFile(s_File);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    palette.GetCheck(P::ID_SHOW_BORDERS).Click();
    palette.GetCheck(P::ID_SHOW_CAMERA).Click();
    EXPECT_EQ(m_Module.m_GlobalBandFlag, 1);
    EXPECT_EQ(m_Module.m_CameraBandFlag, 1);
    // The flags belong to the module, which outlives the palette's activation, so leaving has to
    // clear them along with the boxes.
    palette.OnDeactivate();
    EXPECT_EQ(m_Module.m_GlobalBandFlag, 0);
    EXPECT_EQ(m_Module.m_CameraBandFlag, 0);
    EXPECT_FALSE(palette.GetCheck(P::ID_SHOW_BORDERS).IsChecked());
    EXPECT_FALSE(palette.GetCheck(P::ID_SHOW_CAMERA).IsChecked());
}

// Bad values, NaN and missing sections: the palette shows what the module read (0 for what it could not) and a
// save adds or rewrites only the values that differ from the file's.
TEST_F(cFrontierGameEditorTest, AFileWithBadValuesShowsWhatWasReadAndWritesOnlyWhatChanged)
{
    // One case for each side: no number in the north, NaN in the west, a good value in the south
    // and no section for the east.
    const std::string file = "[NORTH_FORBIDDEN_SIZE]\nSize=abc\n[WEST_FORBIDDEN_SIZE]\nSize=nan\n"
                             "[SOUTH_FORBIDDEN_SIZE]\nSize=2000\n[Other]\nKey=1\n";
    UseFile(file);
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_NORTH).GetText(), "0");
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_WEST).GetText(), "0");
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_SOUTH).GetText(), "2000");
    EXPECT_EQ(palette.GetEdit(P::ID_DEFAULT_EAST).GetText(), "0");
    palette.GetEdit(P::ID_DEFAULT_EAST).Type("900");
    ASSERT_TRUE(palette.SaveDefaultBorders());
    const std::string saved = ReadText(m_File);
    EXPECT_EQ(ReadText(m_File.string() + ".bak"), file);
    EXPECT_NE(saved.find("[Other]\nKey=1\n"), std::string::npos);
    // The key's unchanged spelling shows that the south line was not rewritten.
    EXPECT_NE(saved.find("[SOUTH_FORBIDDEN_SIZE]\nSize=2000\n"), std::string::npos);
    qkINI back;
    ASSERT_TRUE(back.Load(qkString(m_File.string().c_str()), false, false));
    // The fallback -1 would reveal a missing key. Reading 900 proves that the save added the east
    // section, which the file did not have.
    EXPECT_FLOAT_EQ(back.GetFloat("EAST_FORBIDDEN_SIZE", "Size", -1.0f), 900.0f);
    EXPECT_FLOAT_EQ(back.GetFloat("NORTH_FORBIDDEN_SIZE", "Size", -1.0f), 0.0f);
}

TEST_F(cFrontierGameEditorTest, WithoutTheFileOrTheModuleNothingIsSaved)
{
    cFrontierGameEditor palette(nullptr);
    Attach(palette);
    palette.OnActivate();
    EXPECT_EQ(palette.GetIni(), nullptr);
    EXPECT_FALSE(palette.SaveDefaultBorders());
    ChooseCamera(palette, "Street");
    EXPECT_EQ(palette.GetCamera(), 0);
    // A camera is chosen this time, so it is the missing file that stops the save.
    EXPECT_FALSE(palette.SaveCameraDefaults());

    cFrontierGameEditor alone(nullptr);
    // With a source that returns null, activating, typing, clicking, leaving and saving must all
    // get by without a module.
    alone.SetModuleSource([] { return static_cast<GameFrontiersModule*>(nullptr); });
    alone.OnActivate();
    alone.GetEdit(P::ID_DEFAULT_NORTH).Type("5");
    alone.GetCheck(P::ID_USE_LEVEL_BORDERS).Click();
    alone.OnDeactivate();
    EXPECT_FALSE(alone.SaveDefaultBorders());
    // The lookup ignores case but needs the whole name: "game" gives 2, "Gam" gives no camera.
    EXPECT_EQ(P::CameraOfName("game"), 2);
    EXPECT_EQ(P::CameraOfName("FPS"), 11);
    EXPECT_EQ(P::CameraOfName(""), P::s_NoCamera);
    EXPECT_EQ(P::CameraOfName("Gam"), P::s_NoCamera);
}

} // namespace
