// Tests of the night/day and level palettes: the chosen day effect shown in place of the time of day's blend
// until the palette is left, its files saved and loaded one or four at a time, and the loan settings' files.
#include "cLevelPalette.h"
#include "cNightDayPalette.h"
#include "cPresetFile.h"
#include "cVirtualTable.h"
#include "envDayEffect.h"
#include "envEnvironmentController.h"
#include "envWeatherModule.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"
#include "simEmpruntManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives both palettes on a headless desktop: file dialogs take their paths from queued answers,
// and error reports go to a handler that stores their messages here. The base fixture starts the
// property tables and makes a temporary folder; the derived one adds the environment, whose four
// day effects the palette changes in place. The tests set values straight in the weather module or
// the loan manager, run a save or load, then read the same objects again. An answer has to be
// queued before the call that asks for it, and this list is emptied before each use because it
// outlives a single test.
std::vector<std::string> s_PresetReports;

bool CapturePresetReport(const qkErrorInfo& info)
{
    s_PresetReports.emplace_back(info.m_Message);
    return false;
}

// Formats the expected message with the palettes' own format string, so the tests compare the
// whole text, path included, without repeating its wording.
std::string SaveErrorOf(const std::string& path)
{
    char text[1024];
    std::snprintf(text, sizeof(text), cPresetFileSaveError, path.c_str());
    return text;
}

// A headless desktop, the property tables and a folder of the test's own.
class cPresetPaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        // The answers are static and shared between tests; one left over would be taken by the
        // first dialog here.
        pfDesktopFileDialog::ClearAnswers();
        ASSERT_TRUE(m_Temp.Make("presetpalettes"));
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
    }
    void TearDown() override
    {
        // The table is created only by the derived fixture, so the loan tests come through here
        // without one.
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        pfDesktopFileDialog::ClearAnswers();
        // Most tests make no "locked" file; the error code takes that failure, where the other
        // overload would throw. The owner's rights come back before the folder is removed, since
        // some systems refuse to delete a read-only file.
        std::error_code ignored;
        std::filesystem::permissions(m_Temp.Path() / "locked", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (m_Temp.Path() / name).string(); }
    void Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps each "\n" as one byte on every platform.
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    // A read-only file of that name; saving to it is reported.
    std::string Locked() const
    {
        // The temporary stream closes at the end of this statement, so the text is on the disk
        // before write permission is taken away.
        std::ofstream(PathOf("locked"), std::ios::binary) << "<Kept/>\n";
        std::filesystem::permissions(m_Temp.Path() / "locked", std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::group_read |
                                                                   std::filesystem::perms::others_read);
        return PathOf("locked");
    }

    vhTempFolder m_Temp;
};

// The environment running over the sample day effects.
class cNightDayPaletteTest : public cPresetPaletteTest
{
protected:
    void SetUp() override
    {
        cPresetPaletteTest::SetUp();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        // The folder is added before the controller starts, so that the effect files can be found
        // by then.
        table->AddFolder(qkString((std::filesystem::path(VH_DATA_DIR) / "system" / "nightdayeffect").string().c_str()));
        ASSERT_TRUE(m_Controller.Ignite(""));
    }
    void TearDown() override
    {
        // The controller shuts down while the virtual table still exists; the base TearDown
        // destroys the table.
        m_Controller.Shutdown();
        cPresetPaletteTest::TearDown();
    }
    static envWeatherModule& Weather() { return *envWeatherModule::Get(); }

    envEnvironmentController m_Controller;
};

TEST_F(cNightDayPaletteTest, ShowingThePaletteChoosesTheDawnUntilItIsLeft)
{
    cNightDayPalette palette(nullptr);
    EXPECT_EQ(palette.GetCaption(), "NightDay Palette");
    // The choice and the four list entries are there from construction, before OnActivate.
    // Comparing addresses shows that the palette works on the module's own effect and not on a
    // copy.
    EXPECT_EQ(palette.GetChosen(), &Weather().GetDayEffect(0));
    ASSERT_EQ(palette.GetList().GetItemCount(), 4u);
    EXPECT_EQ(palette.GetList().GetItem(2), "CREPUSCULE");
    palette.OnActivate();
    EXPECT_EQ(palette.GetList().GetSelection(), 0);
    EXPECT_EQ(Weather().GetForcedDayEffect(), 0) << "the view shows the dawn";
    EXPECT_EQ(palette.GetName().GetText(), "aube.ndfx");
    EXPECT_GT(palette.GetGrid().GetRowCount(), 0u);
    // Choose brings the palette's reaction with it, while after SetSelection below the test calls
    // OnSelectionChange itself.
    palette.GetList().Choose(3);
    EXPECT_EQ(palette.GetChosen(), &Weather().GetDayEffect(3));
    EXPECT_EQ(Weather().GetForcedDayEffect(), 3);
    palette.GetList().SetSelection(-1);
    palette.OnSelectionChange();
    EXPECT_EQ(Weather().GetForcedDayEffect(), -1) << "no selection: the blend";
    palette.OnActivate();
    palette.OnDeactivate();
    EXPECT_EQ(Weather().GetForcedDayEffect(), -1) << "left: the time of day's blend";
}

// Save All with the name Winter_JOUR.ndfx writes the four Winter_ files, Load All reads them back into the
// four effects, which take their names.
TEST_F(cNightDayPaletteTest, SaveAllAndLoadAllCarryTheFourEffects)
{
    cNightDayPalette palette(nullptr);
    palette.OnActivate();
    // The phases get 0.125, 0.25, 0.375 and 0.5: all different, so two swapped files would show,
    // and all exact as floats.
    for (int32_t phase = 0; phase < 4; ++phase)
        Weather().GetDayEffect(phase).m_SelfIllum = 0.125f * float(phase + 1);
    // One answer serves all four files. The phase in the name is exchanged for each phase in turn,
    // so "Winter_" is what the set shares.
    pfDesktopFileDialog::PushAnswer(PathOf("Winter_JOUR.ndfx"));
    ASSERT_TRUE(palette.SaveAll());
    const char* phases[4] = {"AUBE", "JOUR", "CREPUSCULE", "NUIT"};
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        const std::string name = std::string("Winter_") + phases[phase] + ".ndfx";
        EXPECT_TRUE(std::filesystem::exists(PathOf(name))) << name;
        EXPECT_EQ(std::string(Weather().GetDayEffect(phase).GetFilename().c_str()), name);
        // Zeroed so that the values checked after Load All can only have come from the files.
        Weather().GetDayEffect(phase).m_SelfIllum = 0.0f;
    }
    // Names another phase than the save did: any difference in how the shared part is found would
    // show here.
    pfDesktopFileDialog::PushAnswer(PathOf("Winter_NUIT.ndfx"));
    ASSERT_TRUE(palette.LoadAll());
    for (int32_t phase = 0; phase < 4; ++phase)
        EXPECT_FLOAT_EQ(Weather().GetDayEffect(phase).m_SelfIllum, 0.125f * float(phase + 1)) << phases[phase];
}

// The bundled Winter_ set reads whole through Load All: its light is four fifths of the phases' own.
TEST_F(cNightDayPaletteTest, LoadAllOfTheBundledWinterSetReadsItsFourFiles)
{
    const char* phases[4] = {"AUBE", "JOUR", "CREPUSCULE", "NUIT"};
    float light[4];
    // Read before loading, because the load overwrites these same effects; a phase at 1.0 has to
    // end at 0.8.
    for (int32_t phase = 0; phase < 4; ++phase)
        light[phase] = Weather().GetDayEffect(phase).m_Multiplier;
    cNightDayPalette palette(nullptr);
    palette.OnActivate();
    const std::filesystem::path folder = std::filesystem::path(VH_DATA_DIR) / "system" / "nightdayeffect";
    ASSERT_TRUE(palette.LoadAllFrom(qkString((folder / "Winter_NUIT.ndfx").string().c_str())));
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        const envDayEffect& effect = Weather().GetDayEffect(phase);
        EXPECT_EQ(std::string(effect.GetFilename().c_str()), std::string("Winter_") + phases[phase] + ".ndfx");
        EXPECT_NEAR(effect.m_Multiplier, 0.8f * light[phase], 1e-5f) << phases[phase];
    }
}

// Load Current of a file lacking elements changes only those it holds; Save Current to a read-only file is
// reported with its path and keeps the name.
TEST_F(cNightDayPaletteTest, LoadCurrentChangesOnlyWhatTheFileHoldsAndALockedFileIsReported)
{
    cNightDayPalette palette(nullptr);
    palette.OnActivate();
    envDayEffect& dawn = Weather().GetDayEffect(0);
    // A marker for an element the file below lacks: 0.75 has to survive the load while m_SelfIllum
    // becomes 0.5.
    dawn.m_GlowM1 = 0.75f;
    Write("part.ndfx", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Self_Illum>0.5</Self_Illum>\n");
    pfDesktopFileDialog::PushAnswer(PathOf("part.ndfx"));
    ASSERT_TRUE(palette.LoadCurrent());
    EXPECT_FLOAT_EQ(dawn.m_SelfIllum, 0.5f);
    EXPECT_FLOAT_EQ(dawn.m_GlowM1, 0.75f);
    EXPECT_STREQ(dawn.GetFilename().c_str(), "part.ndfx");
    s_PresetReports.clear();
    // SetHandler returns the handler it replaces, which is kept to be put back.
    const qkErrorHandler previous = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", CapturePresetReport});
    const std::string locked = Locked();
    EXPECT_FALSE(palette.SaveCurrentTo(qkString(locked.c_str())));
    // Restored before the assertion on the count, since a failing ASSERT leaves the test at once
    // and would keep the capturing handler in the shared manager.
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", previous});
    ASSERT_EQ(s_PresetReports.size(), 1u);
    EXPECT_EQ(s_PresetReports[0], SaveErrorOf(locked));
    // The failed save must not give the effect the name "locked".
    EXPECT_STREQ(dawn.GetFilename().c_str(), "part.ndfx");
}

TEST_F(cPresetPaletteTest, WithoutALoanManagerTheLevelPaletteDoesNothing)
{
    ASSERT_EQ(simEmpruntManager::Get(), nullptr);
    cLevelPalette palette(nullptr);
    EXPECT_EQ(palette.GetCaption(), "Level Palette");
    EXPECT_EQ(palette.OnActivate(), 0);
    EXPECT_EQ(palette.GetGrid().GetRowCount(), 0u);
    // With an answer waiting, a palette that did ask would have a path to write to, so the missing
    // file shows that nothing was saved.
    pfDesktopFileDialog::PushAnswer(PathOf("loans.emf"));
    EXPECT_FALSE(palette.SaveCurrent());
    EXPECT_FALSE(std::filesystem::exists(PathOf("loans.emf")));
}

// A loan file with only the rate changes only the rate; a saved file reads back; a read-only file is reported
// and left as it was.
TEST_F(cPresetPaletteTest, TheLevelPaletteSavesAndLoadsTheLoanSettings)
{
    // Constructing the manager is enough for the palette to find it. Declared first, it is also
    // destroyed after the palette.
    simEmpruntManager loans;
    cLevelPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_GT(palette.GetGrid().GetRowCount(), 0u);
    Write("rate.emf", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Emprunt>\n\t<Taux>4.5</Taux>\n</Emprunt>\n");
    pfDesktopFileDialog::PushAnswer(PathOf("rate.emf"));
    ASSERT_TRUE(palette.LoadCurrent());
    EXPECT_FLOAT_EQ(loans.Taux, 4.5f);
    // The file holds no maximum and no number of years, so both keep the values the manager was
    // constructed with.
    EXPECT_FLOAT_EQ(loans.EmpruntMaximun, 100000.0f);
    EXPECT_FLOAT_EQ(loans.NbAnnee, 5.0f);
    // Moved off the initial 100000, so that the file has to carry this value for the later check
    // to pass.
    loans.EmpruntMaximun = 250000.0f;
    // The answer has no extension; the save adds it, and the file is read below as "level.emf".
    pfDesktopFileDialog::PushAnswer(PathOf("level"));
    ASSERT_TRUE(palette.SaveCurrent());
    // Both are overwritten so that 250000 and 4.5 can only return from the file.
    loans.EmpruntMaximun = 1.0f;
    loans.Taux = 1.0f;
    ASSERT_TRUE(palette.LoadFrom(qkString(PathOf("level.emf").c_str())));
    EXPECT_FLOAT_EQ(loans.EmpruntMaximun, 250000.0f);
    EXPECT_FLOAT_EQ(loans.Taux, 4.5f);
    s_PresetReports.clear();
    const qkErrorHandler previous = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", CapturePresetReport});
    const std::string locked = Locked();
    EXPECT_FALSE(palette.SaveTo(qkString(locked.c_str())));
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", previous});
    ASSERT_EQ(s_PresetReports.size(), 1u);
    EXPECT_EQ(s_PresetReports[0], SaveErrorOf(locked));
    // The old text must still be whole, so a refused save may not empty the file first.
    std::ifstream in(locked);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "<Kept/>\n");
}

// The bundled loan file holds every loan setting, at the values a new game starts with.
TEST_F(cPresetPaletteTest, TheBundledLoanFileReadsEverySetting)
{
    simEmpruntManager loans;
    // The manager already starts with some of the expected values. Setting every field to 1, which
    // none of the checks expects, makes a setting absent from the file show up as 1.
    loans.EmpruntMaximun = loans.Taux = loans.DetteMaximun = loans.NbAnnee = 1.0f;
    loans.NbEcheance_An = 1;
    cLevelPalette palette(nullptr);
    palette.OnActivate();
    ASSERT_TRUE(
        palette.LoadFrom(qkString((std::filesystem::path(VH_DATA_DIR) / "system" / "level.emf").string().c_str())));
    EXPECT_FLOAT_EQ(loans.EmpruntMaximun, 100000.0f);
    EXPECT_FLOAT_EQ(loans.Taux, 10.0f);
    EXPECT_FLOAT_EQ(loans.DetteMaximun, 1000000.0f);
    EXPECT_FLOAT_EQ(loans.NbAnnee, 5.0f);
    EXPECT_EQ(loans.NbEcheance_An, 10u);
}

} // namespace
