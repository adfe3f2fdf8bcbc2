// Tests of the city parameters: the built-in values, city.xml applied and refused, the calendar lengths, the
// display steps, the accessor properties and the landscape sets.
#include "cSimParameters.h"

#include "cVirtualTable.h"
#include "fwkTestSupport.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simCity.h"
#include "simDemography.h"
#include "simIncendieModule.h"
#include "simTitleBriefModule.h"

#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Drives cSimParameters mostly through text paths such as "SIM/StartMoney", because that is how
// files and editors reach its values, then checks the plain members behind them. The fixture
// starts the property manager before a test body makes any parameters, and stops it after the
// body's objects are gone. Files reach Load through the virtual table, which UseFolder rebuilds
// around one folder. Part of the state belongs to the class and not to an object: PopMax,
// Exigence, Transport and the helicopter table are reached without an instance, so a test that
// changes them must allow for what other objects see.
class cSimParametersTest : public fwkFolderTest
{
protected:
    // The assertion is fatal: when the property manager can't start, the test body is skipped,
    // since every body needs working properties. TearDown still runs after such a failure.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    }
    // Undoes the setup in reverse. The virtual table goes first, so a folder added by one test
    // isn't searched by the next, and the base fixture is closed last.
    void TearDown() override
    {
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        fwkFolderTest::TearDown();
    }
    // A folder of data files found through the virtual table.
    void UseFolder(const std::string& folder)
    {
        // Dropping the old table before making the new one leaves the given folder as the only one
        // this helper has added; otherwise a city.xml from an earlier call could still answer.
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(qkString(folder.c_str()));
    }
    static std::string Text(cSimParameters& parameters, const char* path)
    {
        qpVariable* variable = parameters.FindVariable(path);
        qkString text;
        if (variable == nullptr || !variable->ToString(text))
            return "<none>";
        return text.c_str();
    }
    // The result tells whether the path was found and the text accepted, not whether a value was
    // kept: a helicopter property without its table returns true and stores nothing. Read the
    // value back to know what was stored.
    static bool Store(cSimParameters& parameters, const char* path, const char* text)
    {
        qpVariable* variable = parameters.FindVariable(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }
};

TEST_F(cSimParametersTest, TheBuiltInValues)
{
    cSimParameters parameters;
    EXPECT_EQ(cSimParameters::Get(), &parameters);
    EXPECT_FLOAT_EQ(parameters.m_FactorInertieDemenagement, 1.3f);
    EXPECT_FLOAT_EQ(parameters.m_StandingDelayBetweenTwoCitoyenEntry, 0.005f);
    EXPECT_EQ(parameters.m_TrafficMax3Way, 150u);
    EXPECT_EQ(parameters.m_LineBusColor, qgColor(0x808080FFu));
    EXPECT_STREQ(parameters.m_FireParticle.c_str(), "Part_fum01.sspray");
    EXPECT_EQ(parameters.m_ThresholdStartIncendie, 50000);
    // Culture 0 is the exception with a maximum of 0, so the loop over the remaining cultures
    // starts at 1.
    EXPECT_EQ(cSimParameters::PopMax(0), 0);
    for (int32_t c = 1; c < cSimParameters::CULTURES; ++c)
        EXPECT_EQ(cSimParameters::PopMax(c), 20);
    EXPECT_FLOAT_EQ(cSimParameters::Exigence(0, 3), 90.0f);
    EXPECT_FLOAT_EQ(cSimParameters::Exigence(6, 1), 60.0f);
    EXPECT_FLOAT_EQ(cSimParameters::ExigenceMax(4, 2), 100.0f);
    EXPECT_FLOAT_EQ(cSimParameters::Transport(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(parameters.m_Env.m_BonusSeaDistMax, 20000.0f);
    EXPECT_FLOAT_EQ(parameters.m_Leisure.m_BonusHillValue, 0.0f);
    EXPECT_EQ(parameters.GetHelicoStartMode(), 1);
    // The paths of the table answer by name, without regard to case.
    EXPECT_FLOAT_EQ(parameters.GetFloat("sim/factorinertiedemenagement", 0.0f), 1.3f);
    EXPECT_FLOAT_EQ(parameters.GetFloat("Exigence/ExigenceLand_Preppy", 0.0f), 60.0f);
    // The second argument is the answer for an unknown path, here 7. The earlier calls pass 0,
    // which differs from the values they expect, so a failed lookup can't pass for a hit.
    EXPECT_FLOAT_EQ(parameters.GetFloat("No/Such", 7.0f), 7.0f);
    // The fraction is cut off and not rounded: 1234.9 enters the unsigned member as 1234.
    EXPECT_TRUE(parameters.SetFloat("SIM/StartMoney", 1234.9f));
    EXPECT_EQ(parameters.m_StartMoney, 1234u);
    EXPECT_TRUE(parameters.SetFloat("SIM/StartMoney", -5.0f));
    EXPECT_EQ(parameters.m_StartMoney, 0u) << "a negative float enters an unsigned value as 0";
    EXPECT_FALSE(parameters.SetFloat("No/Such", 1.0f));
}

TEST_F(cSimParametersTest, TheSampleFileLoadsAndLoadSetsFactorDomination)
{
    UseFolder(std::string(VH_DATA_DIR) + "/system");
    cSimParameters parameters;
    EXPECT_TRUE(parameters.Load());
    EXPECT_FLOAT_EQ(parameters.m_TimeOnYear, 720.0f);
    EXPECT_EQ(parameters.m_TimeMonth, 60u);
    EXPECT_FLOAT_EQ(parameters.m_FactorDomination, 2.0f) << "Load sets it whatever the file holds";
    // The three lengths agree with each other: a month of 60 seconds, a year of 12 such months
    // (720), and a day of one thirtieth of a month, 60 * 1000 / 30 = 2000 milliseconds.
    EXPECT_FLOAT_EQ(parameters.GetMonthSeconds(), 60.0f);
    EXPECT_FLOAT_EQ(parameters.GetYearSeconds(), 720.0f);
    EXPECT_FLOAT_EQ(parameters.GetDayMilliseconds(), 60.0f * 1000.0f * 0.033333335f);
    EXPECT_EQ(parameters.m_LineMetroColor, qgColor(0x80000080u));
    EXPECT_EQ(parameters.GetDisplaySteps().size(), 4u);
    // ReloadFile and Load differ on purpose in this one member: the same sample file gives 1.5
    // here and 2 after Load.
    EXPECT_TRUE(parameters.ReloadFile());
    EXPECT_FLOAT_EQ(parameters.m_FactorDomination, 1.5f) << "the editor's reload keeps the file's value";
    ASSERT_TRUE(parameters.ApplyFile((std::string(VH_DATA_DIR) + "/system/city.xml").c_str()));
    cSimParameters copy;
    // ApplyFile takes the path itself, so this second object is filled without asking the virtual
    // table. Its texts can then be compared with those of the object that went through Load,
    // ReloadFile and ApplyFile.
    ASSERT_TRUE(copy.ApplyFile((std::string(VH_DATA_DIR) + "/system/city.xml").c_str()));
    EXPECT_EQ(Text(copy, "SIM/DelayOfEmmigrationMax"), "120000");
    EXPECT_EQ(Text(copy, "District/DistrictCultureSupremacyFactor"),
              Text(parameters, "District/DistrictCultureSupremacyFactor"));
}

TEST_F(cSimParametersTest, ADamagedFileChangesNothing)
{
    // m_Applied is the expected result of Load and m_Year the year length afterwards. A refused
    // file and a corrected value are different outcomes: "lots" makes Load return false, while a
    // year of 0 or -1 is accepted but ends as 720.
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        bool m_Applied;
        float m_Year;
    } cases[] = {
        {"not a number", "<SIM><TimeOnYear>720</TimeOnYear><StartMoney>lots</StartMoney></SIM>", false, 720.0f},
        {"year 0", "<SIM><TimeOnYear>0</TimeOnYear></SIM>", true, 720.0f},
        {"year -1", "<SIM><TimeOnYear>-1</TimeOnYear></SIM>", true, 720.0f},
        {"not XML", "<SIM><TimeOnYear>", false, 720.0f},
        {"short year kept", "<SIM><TimeOnYear>100</TimeOnYear><TimeMonth>0</TimeMonth></SIM>", true, 100.0f},
        {"unknown names ignored", "<SIM><NoSuchThing>4</NoSuchThing></SIM><Other>1</Other>", true, 720.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The file is written before its folder is added, and the table is made anew in each
        // round, so no case depends on what was found for the previous one.
        Write("data/city.xml", c.m_Text);
        UseFolder(PathOf("data"));
        cSimParameters parameters;
        // 99 is a marker that none of the texts contains. In the first case the valid year comes
        // before the bad amount, and the marker must survive in the refused and the accepted cases
        // alike.
        parameters.m_StartMoney = 99;
        EXPECT_EQ(parameters.Load(), c.m_Applied);
        EXPECT_EQ(parameters.m_StartMoney, 99u) << "nothing of a refused file is stored";
        EXPECT_FLOAT_EQ(parameters.m_TimeOnYear, c.m_Year);
        // The short year case writes a month of 0, so Load has to replace it with something
        // positive while keeping the year of 100.
        EXPECT_GT(parameters.m_TimeMonth, 0u);
    }
}

TEST_F(cSimParametersTest, TheDisplayStepsStopAtTheFirstGap)
{
    // Sections are taken from POP0 upwards until one is missing or has a display of 0. In "display
    // 0" the valid POP2 is therefore not counted, giving 1 and not 2. Only the number of steps is
    // checked, so "falling" doesn't show which two sections were kept.
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        size_t m_Steps;
    } cases[] = {
        {"two", "[POP0]\ncitizens=10\ndisplay=20\n[POP1]\ncitizens=20\ndisplay=30\n", 2},
        {"display 0",
         "[POP0]\ncitizens=10\ndisplay=20\n[POP1]\ncitizens=20\ndisplay=0\n[POP2]\ncitizens=30\ndisplay=5\n", 1},
        {"gap", "[POP0]\ncitizens=10\ndisplay=20\n[POP2]\ncitizens=20\ndisplay=30\n", 1},
        {"falling",
         "[POP0]\ncitizens=10\ndisplay=20\n[POP1]\ncitizens=5\ndisplay=30\n[POP2]\ncitizens=40\ndisplay=50\n", 2},
        {"none", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Write("PopDisplaySteps.ini", c.m_Text);
        cSimParameters parameters;
        parameters.LoadDisplaySteps(PathOf("PopDisplaySteps.ini").c_str());
        EXPECT_EQ(parameters.GetDisplaySteps().size(), c.m_Steps);
    }
}

TEST_F(cSimParametersTest, TheAccessorProperties)
{
    cSimParameters parameters;
    // Text with a fraction is accepted and cut towards zero, which matters for negative input:
    // -3.5 becomes -3, where rounding down would give -4.
    const struct
    {
        const char* m_Text;
        const char* m_Stored;
    } speeds[] = {{"12.9", "12"}, {"-3.5", "-3"}, {"7", "7"}};
    for (const auto& s : speeds)
    {
        ASSERT_TRUE(Store(parameters, "TRAFIC/SpeedNormalTrafic2Way", s.m_Text));
        EXPECT_EQ(Text(parameters, "TRAFIC/SpeedNormalTrafic2Way"), s.m_Stored) << s.m_Text;
    }
    // The start mode flags are views of one number, not separate booleans. Writing 1 to the
    // stay-base flag makes the mode 2, after which the manual and automatic flags must read alike.
    ASSERT_TRUE(Store(parameters, "Helico/IsStartHelicoModeStayBase", "1"));
    EXPECT_EQ(parameters.GetHelicoStartMode(), 2);
    EXPECT_EQ(Text(parameters, "Helico/IsStartHelicoModeManual"), Text(parameters, "Helico/IsStartHelicoModeAuto"));
    ASSERT_TRUE(Store(parameters, "Helico/IsStartHelicoModeManual", "1"));
    // Writing 1 to the manual flag has just made the mode 1. Clearing a flag names no other mode
    // to go to, so the mode stays where it is.
    ASSERT_TRUE(Store(parameters, "Helico/IsStartHelicoModeManual", "0"));
    EXPECT_EQ(parameters.GetHelicoStartMode(), 1) << "writing false changes nothing";

    // Without their modules the helicopter, title and fire properties read empty and keep nothing.
    EXPECT_TRUE(Store(parameters, "Helico/HelicoSwatSpeed", "300"));
    EXPECT_FLOAT_EQ(parameters.GetFloat("Helico/HelicoSwatSpeed", 0.0f), 0.0f);
    EXPECT_EQ(Text(parameters, "Zeppelin/ZeppelinMesh"), "");
    simHelicoSettings kinds[simHelicoTable::KIND_COUNT];
    qkString tvMeshes[simHelicoTable::CULTURE_COUNT];
    qkString tvAnims[simHelicoTable::CULTURE_COUNT];
    simHelicoTable helicopters;
    // The table holds pointers only; the settings and strings are this test's local arrays. Each
    // kind needs its pointer set before the table is handed over.
    for (int32_t kind = 0; kind < simHelicoTable::KIND_COUNT; ++kind)
        helicopters.m_Kinds[kind] = &kinds[kind];
    helicopters.m_TVMesh = tvMeshes;
    helicopters.m_TVAnim = tvAnims;
    cSimParameters::SetHelicoTable(&helicopters);
    EXPECT_TRUE(Store(parameters, "Helico/HelicoSwatSpeed", "300"));
    EXPECT_TRUE(Store(parameters, "Helico/HelicoTVMesh_LOWLIFE", "tv.msh"));
    EXPECT_TRUE(Store(parameters, "Zeppelin/ZeppelinRange", "9"));
    // The table was set on the class, so it would outlast this test and point at dead locals. It
    // is cleared before the results are read straight from the arrays, where the paths map to
    // fixed places: Swat to kind 1, LOWLIFE to culture 3 and Zeppelin to kind 5.
    cSimParameters::SetHelicoTable(nullptr);
    EXPECT_FLOAT_EQ(kinds[1].m_Speed, 300.0f);
    EXPECT_STREQ(tvMeshes[3].c_str(), "tv.msh");
    EXPECT_FLOAT_EQ(kinds[5].m_Range, 9.0f);

    EXPECT_TRUE(Store(parameters, "TEXT/TitleLocalizationKey", "KEY_A"));
    {
        simTitleBriefModule titles(nullptr);
        EXPECT_TRUE(Store(parameters, "TEXT/TitleLocalizationKey", "KEY_B"));
        // The text stored is a pair of quote characters, the written form of an empty string.
        // Store reports success although the key stays KEY_B.
        EXPECT_TRUE(Store(parameters, "TEXT/TitleLocalizationKey", "\"\""));
        EXPECT_STREQ(titles.GetTitleKey().c_str(), "KEY_B") << "an empty key keeps the previous one";
        simIncendieModule fires(nullptr);
        EXPECT_TRUE(Store(parameters, "FIRE/FireMapFactor", "2.5"));
        EXPECT_FLOAT_EQ(*fires.GetFireMapFactor(), 2.5f);
    }
    // The fire module ended with the block above, so the property must stop reaching it and read 0
    // again, not the 2.5 stored while it was alive.
    EXPECT_EQ(Text(parameters, "FIRE/FireMapFactor"), "0");
}

TEST_F(cSimParametersTest, TheLandscapeSetOfALayer)
{
    simCity city;
    cSimParameters& parameters = *city.GetParameters();
    // Addresses are compared, not values, so two sets that happen to hold equal numbers can't be
    // mistaken for each other.
    EXPECT_EQ(&parameters.GetLandscapeParam(0), &parameters.m_Env);
    EXPECT_EQ(&parameters.GetLandscapeParam(4), &parameters.m_Leisure);
    city.envBonus.m_OverrideDefault = true;
    EXPECT_EQ(&parameters.GetLandscapeParam(0), &city.envBonus.m_Env);
    EXPECT_EQ(&parameters.GetLandscapeParam(4), &city.envBonus.m_Leisure);
    EXPECT_EQ(&parameters.GetLandscapeParam(5), &city.envBonus.m_Health);
    // Layer 7 ignores the override: with the flag on, layer 5 answers with the override's health
    // set while layer 7 keeps the parameters' own.
    EXPECT_EQ(&parameters.GetLandscapeParam(7), &parameters.m_Health);
    city.envBonus.m_OverrideDefault = false;
    EXPECT_EQ(&parameters.GetLandscapeParam(4), &parameters.m_Leisure);
    EXPECT_EQ(&parameters.GetLandscapeParam(7), &parameters.m_Health);
    // The override's properties reach its sets.
    qpVariable* flag = city.envBonus.FindVariable("TOPOGRAPHY2/OverrideDefault");
    ASSERT_NE(flag, nullptr);
    ASSERT_TRUE(flag->FromString(qkString("1")));
    EXPECT_TRUE(city.envBonus.m_OverrideDefault);
    qpVariable* hill = city.envBonus.FindVariable("TOPOGRAPHY2/Leisure/BonusHillZmax");
    ASSERT_NE(hill, nullptr);
    ASSERT_TRUE(hill->FromString(qkString("1234")));
    EXPECT_FLOAT_EQ(city.envBonus.m_Leisure.m_BonusHillZmax, 1234.0f);
    // The two prefixes reach different objects: TOPOGRAPHY2 the city's override, TOPOGRAPHY the
    // default sets held by the parameters.
    qpVariable* sea = parameters.FindVariable("TOPOGRAPHY/Env/BonusSeaValue");
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(sea->FromString(qkString("0.25")));
    EXPECT_FLOAT_EQ(parameters.m_Env.m_BonusSeaValue, 0.25f);
}

// "DEMOGRAPHY" reaches the city's demography object, which the city makes before its parameters; parameters made
// without a demography publish the paths without reaching anything.
TEST_F(cSimParametersTest, TheDemographyIsAggregatedUnderItsName)
{
    {
        simCity city;
        cSimParameters& parameters = *city.GetParameters();
        ASSERT_NE(city.GetDemography(), nullptr);
        city.GetDemography()->BirthRate = 0.5f;
        EXPECT_EQ(Text(parameters, "DEMOGRAPHY/BirthRate"), "0.5");
        ASSERT_TRUE(Store(parameters, "DEMOGRAPHY/MortalityRate", "0.125"));
        EXPECT_FLOAT_EQ(city.GetDemography()->MortalityRate, 0.125f);
    }
    // Made after the city is gone. Here Store fails, unlike the helicopter properties, which
    // accept text even without their table.
    cSimParameters alone;
    EXPECT_EQ(Text(alone, "DEMOGRAPHY/BirthRate"), "<none>");
    EXPECT_FALSE(Store(alone, "DEMOGRAPHY/BirthRate", "1"));
}

// The map's own settings publish the city's tourism attraction of the map: a write through the property is the
// city's value, and it travels in the city's block.
TEST_F(cSimParametersTest, TheSpecificLevelSettingsPublishTheCitysTourismAttraction)
{
    simCity city;
    qpVariable* attraction = city.specificLevelSettings.FindVariable("SPECIFICLEVEL/TourismMapAttraction");
    ASSERT_NE(attraction, nullptr);
    qkString text;
    ASSERT_TRUE(attraction->ToString(text));
    EXPECT_STREQ(text.c_str(), "1");
    ASSERT_TRUE(attraction->FromString(qkString("2.5")));
    EXPECT_FLOAT_EQ(city.tourismMapAttraction, 2.5f);
    // The member is changed directly, behind the property's back, to show that the property reads
    // the city's value at each call and holds no copy.
    city.tourismMapAttraction = 0.75f;
    qkString after;
    ASSERT_TRUE(attraction->ToString(after));
    EXPECT_STREQ(after.c_str(), "0.75");
    EXPECT_EQ(city.specificLevelSettings.FindVariable("SPECIFICLEVEL/Other"), nullptr);
    // Unbound, the settings read the neutral factor and store nothing.
    SpecificLevelSettings unbound;
    unbound.SetTourismMapAttraction(3.0f);
    EXPECT_FLOAT_EQ(unbound.GetTourismMapAttraction(), 1.0f);
}

// The path index gives what the walk of the table gives: every numeric path as written, folded either way and
// cut short, after every value was set apart, and paths that name nothing.
TEST_F(cSimParametersTest, ThePathIndexAnswersAsTheWalkOfTheTable)
{
    cSimParameters parameters;
    const qkVector<const char*> paths = parameters.GetNumericPaths();
    ASSERT_GT(paths.size(), 100u);
    // Neighbouring paths get different values, so an index that is off by one is noticed: path 3
    // is given 3.25 and path 4 is given 4.25. Values repeat after 250 paths. Integer members may
    // drop the fraction, which does no harm because both lookups read the same member.
    for (size_t i = 0; i < paths.size(); ++i)
        parameters.SetFloat(paths[i], float(i % 250) + 0.25f);
    size_t compared = 0;
    for (const char* path : paths)
    {
        std::string lower(path);
        std::string upper(path);
        // The cast matters because tolower is undefined for a negative char other than EOF.
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::string shorter(path, std::string(path).size() - 1);
        // Five spellings are asked for each path. The last two, one character short and one too
        // long, catch an index that matches on a prefix. The fallback of -7.5 is negative, unlike
        // every value set above, so a miss in only one of the lookups shows up.
        for (const std::string& asked : {std::string(path), lower, upper, shorter, std::string(path) + "x"})
        {
            SCOPED_TRACE(asked);
            EXPECT_EQ(parameters.GetFloat(asked.c_str(), -7.5f), parameters.GetFloatByWalk(asked.c_str(), -7.5f));
            ++compared;
        }
    }
    EXPECT_EQ(compared, paths.size() * 5);
    for (const char* nothing : {"", "SIM", "SIM/", "/", "No/Such"})
        EXPECT_EQ(parameters.GetFloat(nothing, 3.0f), parameters.GetFloatByWalk(nothing, 3.0f)) << nothing;
    // A null path returns the fallback. Only the indexed lookup is asked this; the walk isn't
    // compared for null.
    EXPECT_EQ(parameters.GetFloat(nullptr, 2.0f), 2.0f);
    // A value changed after the index was made is read through it.
    parameters.m_TimeOnYear = 987.0f;
    EXPECT_EQ(parameters.GetFloat("sim/timeonyear", 0.0f), 987.0f);
}

TEST_F(cSimParametersTest, SaveWritesEveryPropertyBack)
{
    Write("data/city.xml", "<SIM><TimeOnYear>500</TimeOnYear></SIM>");
    UseFolder(PathOf("data"));
    cSimParameters parameters;
    ASSERT_TRUE(parameters.Load());
    parameters.m_StartMoney = 4321;
    cSimParameters::Exigence(2, 2) = 12.0f;
    ASSERT_TRUE(parameters.Save());
    // Exigence hands out a reference to storage shared by all parameters. Without this overwrite
    // the 12 would still be there even if Save had lost it; with it, only Load can bring 12 back.
    cSimParameters::Exigence(2, 2) = 70.0f;
    cSimParameters back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_StartMoney, 4321u);
    EXPECT_FLOAT_EQ(back.m_TimeOnYear, 500.0f);
    EXPECT_FLOAT_EQ(cSimParameters::Exigence(2, 2), 12.0f);
    EXPECT_EQ(back.m_LineTaxiColor, qgColor(0x80FFFF00u));
}

// A read-only city.xml is said so and kept; without city.xml in the table the default path is written.
TEST_F(cSimParametersTest, SaveKeepsAReadOnlyFileAndFallsBackToTheDefaultPath)
{
    const std::string original = "<SIM><TimeOnYear>500</TimeOnYear></SIM>";
    Write("data/city.xml", original);
    UseFolder(PathOf("data"));
    cSimParameters parameters;
    ASSERT_TRUE(parameters.Load());
    std::filesystem::permissions(PathOf("data/city.xml"), std::filesystem::perms::owner_read);
    // The message goes where an unregistered code goes (the caught reports), not to a dialog.
    qkErrorEntry caught;
    qkErrorManager::Get()->GetError(0x7FFFFFF0u, caught);
    const qkErrorHandler failed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", caught.m_Handler});
    EXPECT_FALSE(parameters.Save());
    // Puts back the handler that the earlier SetHandler call returned. The check in between is an
    // EXPECT, which doesn't leave the function, so this line is reached even when Save behaves
    // unexpectedly.
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", failed});
    EXPECT_EQ(m_Reports.CountContaining("Unable to save '" + PathOf("data/city.xml") + "'.\nFile is write-protected"),
              1u);
    std::ifstream in(PathOf("data/city.xml"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), original);
    std::filesystem::permissions(PathOf("data/city.xml"), std::filesystem::perms::owner_all);

    // No city.xml in the table: ../Data/System/city.xml, seen from the working folder.
    std::filesystem::create_directories(PathOf("work"));
    std::filesystem::create_directories(PathOf("Data/System"));
    // The working folder belongs to the whole process, so it is moved only around the Save call.
    // From "work", the relative path ../Data/System leads to the Data/System folder made just
    // above, beside it.
    std::filesystem::current_path(PathOf("work"));
    // This test puts no city.xml under "empty", so the table has none to offer and Save must take
    // its default path.
    UseFolder(PathOf("empty"));
    parameters.m_StartMoney = 777;
    EXPECT_TRUE(parameters.Save());
    std::filesystem::current_path(m_Folder);
    EXPECT_TRUE(std::filesystem::exists(PathOf("Data/System/city.xml")));
    EXPECT_EQ(m_Reports.CountContaining("could not be written"), 0u);
}

} // namespace
