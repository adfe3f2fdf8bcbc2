// Tests of the weather palette: a chosen preset shown in place of the season's until the palette is left,
// Import and Export of one preset, Import All and Export All over the four season files of a base name, and a
// read-only file reported with its path.
#include "cWeatherPalette.h"
#include "cVirtualTable.h"
#include "envEnvironmentController.h"
#include "envWeather.h"
#include "envWeatherModule.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The error handler receives nothing but the error info, so the messages it catches gather here,
// outside the fixture. They outlive a test: clear the list before installing the handler, or the
// count checked afterwards includes older messages.
std::vector<std::string> s_WeatherReports;

// Copies the message into a std::string of its own, so the test can still compare it after the
// report has ended.
bool CaptureWeatherReport(const qkErrorInfo& info)
{
    s_WeatherReports.emplace_back(info.m_Message);
    return false;
}

// A headless desktop, the property tables, the sample presets in the program's table and the environment
// controller running over them.
class cWeatherPaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        pfDesktopFileDialog::ClearAnswers();
        // A failed ASSERT here leaves SetUp and skips the test body, but gtest still runs
        // TearDown, which therefore has to cope with a set-up that stopped half way.
        ASSERT_TRUE(m_Temp.Make("weatherpalette"));
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        // The folder joins the table before the controller is ignited, so the presets can be found
        // from the controller's first step on.
        table->AddFolder(qkString((std::filesystem::path(VH_DATA_DIR) / "system" / "weather").string().c_str()));
        ASSERT_TRUE(m_Controller.Ignite(""));
        ASSERT_NE(Weather(), nullptr);
    }
    void TearDown() override
    {
        // Goes against the order of SetUp: the controller stops while the table and the property
        // tables it ran over still exist.
        m_Controller.Shutdown();
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        pfDesktopFileDialog::ClearAnswers();
        // Only one test creates locked.wthr; in the others this call fails and the error lands in
        // the ignored code instead of being thrown. Where the file exists, its owner gets write
        // access back before the folder is removed, since some platforms refuse to delete a
        // read-only file.
        std::error_code ignored;
        std::filesystem::permissions(m_Temp.Path() / "locked.wthr", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    static envWeatherModule* Weather() { return envWeatherModule::Get(); }
    std::string PathOf(const std::string& name) const { return (m_Temp.Path() / name).string(); }
    // The stream is a temporary, so the file is closed and complete when the statement ends and
    // the palette can read it at once. An existing file of that name is replaced, and binary mode
    // keeps the line ends as given.
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    // A preset file with a single element and nothing else, so an import from it can change the
    // dryness alone. std::to_string writes six decimals, 0.875 becoming "0.875000", which is exact
    // for the multiples of 0.125 used here.
    static std::string Dryness(float value)
    {
        return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Dryness>" + std::to_string(value) + "</Dryness>\n";
    }

    vhTempFolder m_Temp;
    envEnvironmentController m_Controller;
};

TEST_F(cWeatherPaletteTest, ChoosingEteShowsTheSummerPresetUntilThePaletteIsLeft)
{
    cWeatherPalette palette(nullptr);
    EXPECT_EQ(palette.GetCaption(), "Weather Palette");
    EXPECT_EQ(Weather()->GetPresetCount(), 1u) << "the game's module holds the weather in force";
    EXPECT_EQ(palette.OnActivate(), 0);
    ASSERT_EQ(Weather()->GetPresetCount(), 4u) << "the palette edits the four season presets";
    EXPECT_STREQ(Weather()->GetPreset(3).GetFilename().c_str(), "AUTOMNE.wthr");
    pfDesktopComboBox& list = palette.GetList();
    ASSERT_EQ(list.GetItemCount(), 4u);
    EXPECT_EQ(list.GetItem(0), "HIVER");
    EXPECT_EQ(list.GetItem(2), "ETE");
    EXPECT_EQ(Weather()->GetForcedWeather(), 0) << "the first preset is chosen at once";
    list.Choose(2);
    // Compares addresses, not contents: the chosen preset is the module's own object, so an edit
    // made through the palette reaches the module without being copied back.
    EXPECT_EQ(palette.GetChosen(), &Weather()->GetPreset(2));
    EXPECT_EQ(Weather()->GetForcedWeather(), 2);
    EXPECT_EQ(palette.GetName().GetText(), "ETE.wthr");
    EXPECT_GT(palette.GetGrid().GetRowCount(), 0u);
    // Leaving the palette resets the forced weather to -1 but keeps the selection in the list; the
    // second activation below forces preset 2 again from that selection.
    palette.OnDeactivate();
    EXPECT_EQ(Weather()->GetForcedWeather(), -1) << "the season's weather applies again";
    palette.OnActivate();
    EXPECT_EQ(list.GetSelection(), 2) << "the chosen preset stays across activations";
    EXPECT_EQ(Weather()->GetForcedWeather(), 2);
}

TEST_F(cWeatherPaletteTest, TheBaseNameIsCutAtTheFirstSeasonSuffixOrLosesItsExtension)
{
    // The last case holds two season suffixes: the cut falls at _PRINTEMPS and leaves "w/A", where
    // a cut at _ETE would leave "w/A_PRINTEMPS.B". "w/X.wthr" has no suffix and only loses its
    // extension.
    const struct
    {
        const char* m_Path;
        const char* m_Base;
    } cases[] = {{"w/Test_ETE.wthr", "w/Test"},
                 {"w/Alpine_HIVER.wthr", "w/Alpine"},
                 {"w/X.wthr", "w/X"},
                 {"w/A_PRINTEMPS.B_ETE.wthr", "w/A"}};
    for (const auto& c : cases)
        EXPECT_STREQ(cWeatherPalette::BaseName(qkString(c.m_Path)).c_str(), c.m_Base) << c.m_Path;
}

// Import All from Test_ETE.wthr reads the four Test_ files into the four presets, which take their names; from
// X.wthr it reads the X_ files.
TEST_F(cWeatherPaletteTest, ImportAllReadsTheFourSeasonFilesOfTheBaseName)
{
    // The order is that of the module's preset indexes, 0 for HIVER to 3 for AUTOMNE; the loops
    // below use one index for both.
    const char* seasons[4] = {"HIVER", "PRINTEMPS", "ETE", "AUTOMNE"};
    // Both rounds work on the fixture's one controller. The comparison with 'X' adds 1 to the
    // second round's values, so Test gives 0.25, 0.375, 0.5 and 0.625 and X gives 1.25 to 1.625: a
    // value left over from the first round cannot pass for one just read.
    for (const char* base : {"Test", "X"})
    {
        SCOPED_TRACE(base);
        for (int i = 0; i < 4; ++i)
            Write(std::string(base) + "_" + seasons[i] + ".wthr",
                  Dryness(0.25f + 0.125f * float(i) + (base[0] == 'X')));
        cWeatherPalette palette(nullptr);
        palette.OnActivate();
        pfDesktopFileDialog::PushAnswer(PathOf(base[0] == 'X' ? "X.wthr" : "Test_ETE.wthr"));
        // For Test this writes the same 0.5 that the loop gave ETE. For X it creates a fifth file
        // without a season, whose 0.5 must show up in none of the presets: it serves only to yield
        // the base name.
        Write(base[0] == 'X' ? "X.wthr" : "Test_ETE.wthr", Dryness(0.25f + 0.125f * 2.0f));
        ASSERT_TRUE(palette.ImportAll());
        for (int i = 0; i < 4; ++i)
        {
            const envWeather& preset = Weather()->GetPreset(uint32_t(i));
            EXPECT_FLOAT_EQ(preset.m_Dryness, 0.25f + 0.125f * float(i) + (base[0] == 'X')) << seasons[i];
            EXPECT_EQ(std::string(preset.GetFilename().c_str()), std::string(base) + "_" + seasons[i] + ".wthr");
        }
    }
}

// The bundled Test_ set reads whole through Import All: the four presets take its names and its wind, twice
// the seasons' own.
TEST_F(cWeatherPaletteTest, ImportAllOfTheBundledTestSetReadsItsFourFiles)
{
    const char* seasons[4] = {"HIVER", "PRINTEMPS", "ETE", "AUTOMNE"};
    cWeatherPalette palette(nullptr);
    palette.OnActivate();
    ASSERT_EQ(Weather()->GetPresetCount(), 4u);
    // The winds are noted before the import, which overwrites these same presets; read afterwards,
    // they would be compared with themselves.
    float seasonWind[4];
    for (uint32_t i = 0; i < 4; ++i)
        seasonWind[i] = Weather()->GetPreset(i).m_Wind.m_Strength;
    const std::filesystem::path folder = std::filesystem::path(VH_DATA_DIR) / "system" / "weather";
    ASSERT_TRUE(palette.ImportAllFrom(qkString((folder / "Test_ETE.wthr").string().c_str())));
    for (uint32_t i = 0; i < 4; ++i)
    {
        const envWeather& preset = Weather()->GetPreset(i);
        EXPECT_EQ(std::string(preset.GetFilename().c_str()), std::string("Test_") + seasons[i] + ".wthr");
        EXPECT_FLOAT_EQ(preset.m_Wind.m_Strength, 2.0f * seasonWind[i]) << seasons[i];
    }
}

// Export writes the chosen preset, which Import reads back into another; a file lacking elements leaves those
// properties as they were, and the preset takes the file's name.
TEST_F(cWeatherPaletteTest, ExportThenImportCarriesThePresetAndMissingElementsKeepTheirValues)
{
    cWeatherPalette palette(nullptr);
    palette.OnActivate();
    palette.GetList().Choose(2);
    envWeather& summer = Weather()->GetPreset(2);
    summer.m_Dryness = 0.875f;
    summer.m_Fog.m_Near = 12345.0f;
    // The answer has no extension, yet the preset ends up as "summer.wthr" and the import below
    // finds that file: Export adds the extension.
    pfDesktopFileDialog::PushAnswer(PathOf("summer"));
    ASSERT_TRUE(palette.Export());
    EXPECT_STREQ(summer.GetFilename().c_str(), "summer.wthr");
    // An import goes into the chosen preset, so winter has to be chosen first; otherwise the file
    // would return to the summer preset it came from.
    palette.GetList().Choose(0);
    envWeather& winter = Weather()->GetPreset(0);
    ASSERT_TRUE(palette.ImportFrom(qkString(PathOf("summer.wthr").c_str())));
    EXPECT_FLOAT_EQ(winter.m_Dryness, 0.875f);
    EXPECT_FLOAT_EQ(winter.m_Fog.m_Near, 12345.0f);
    EXPECT_STREQ(winter.GetFilename().c_str(), "summer.wthr");
    // The fog distance of 12345 now in winter came from the previous import, so finding it after
    // this one shows that the missing element did not reset it to a default.
    Write("dry.wthr", Dryness(0.5f));
    ASSERT_TRUE(palette.ImportFrom(qkString(PathOf("dry.wthr").c_str())));
    EXPECT_FLOAT_EQ(winter.m_Dryness, 0.5f);
    EXPECT_FLOAT_EQ(winter.m_Fog.m_Near, 12345.0f) << "no fog element: the fog stays";
    pfDesktopFileDialog::PushAnswer("");
    EXPECT_FALSE(palette.Import()) << "a cancelled chooser changes nothing";
    EXPECT_STREQ(winter.GetFilename().c_str(), "dry.wthr");
}

TEST_F(cWeatherPaletteTest, ExportingToAReadOnlyFileReportsItsPath)
{
    cWeatherPalette palette(nullptr);
    palette.OnActivate();
    // The file has to exist before its write permission is taken away, so that the export meets a
    // file it may not open for writing.
    Write("locked.wthr", Dryness(0.5f));
    std::filesystem::permissions(m_Temp.Path() / "locked.wthr", std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::group_read |
                                                                    std::filesystem::perms::others_read);
    s_WeatherReports.clear();
    const qkErrorHandler previous = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", CaptureWeatherReport});
    EXPECT_FALSE(palette.ExportTo(qkString(PathOf("locked.wthr").c_str())));
    // The previous handler goes back before the ASSERT below, which would leave the test body on
    // failure and keep the capturing handler installed for later tests.
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", previous});
    ASSERT_EQ(s_WeatherReports.size(), 1u);
    // The two escapes are the UTF-8 bytes of an accented e. A hex escape runs on over every hex
    // digit that follows; here the "r" ends it, but a letter from a to f would need the literal
    // split.
    EXPECT_EQ(s_WeatherReports[0], "Impossible de sauvegarder <" + PathOf("locked.wthr") +
                                       ">\nV\xC3\xA9rifier que le fichier n'est pas en lecture seule.");
    // Preset 0 was chosen by the activation. A successful export renames the preset to the file,
    // so the old name shows that a failed one leaves it alone.
    EXPECT_STREQ(Weather()->GetPreset(0).GetFilename().c_str(), "HIVER.wthr") << "the name is unchanged";
}

} // namespace
