// Tests of the game program's option loop: argument vectors and what they set, with the warnings they log.
#include "fvGameOptions.h"
#include "fwkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row states the full outcome, so options that its arguments leave alone are checked at their
// defaults, 1024 by 768 for the sides.
const struct
{
    const char* m_Name;
    // Order matters here. In {"-load", "-width", "800"} the load option takes what follows, so the
    // width stays 1024 and nothing is logged; with "-xyz" in its place the width becomes 800.
    std::vector<const char*> m_Args; // after the program path
    // Both sides accept 320 to 16384, ends included: 319 and 16385 are logged and the default
    // stays.
    uint32_t m_Width;
    uint32_t m_Height;
    const char* m_Situation; // null: none
    // Compared only when m_Situation is set. It is the situation's path with its ending replaced,
    // so "town.vhs" gives "town_level.zip", and a leading folder is kept.
    const char* m_LevelArchive;
    bool m_InGame;
    // Once this option is met the rest is not read: "-width 800" after it leaves 1024.
    bool m_AutoDesign;
    // The optval is 1 for the width, 2 for the height and 0 for an unknown option. The optarg is
    // the refused value, or the option's own name without its dash when the value is missing or
    // the option is unknown.
    std::vector<const char*> m_Warnings; // "optval=..., optarg=..." of each warning
} kCases[] = {
    {"no arguments", {}, 1024, 768, nullptr, nullptr, false, false, {}},
    {"a width and a height", {"-width", "800", "-height", "600"}, 800, 600, nullptr, nullptr, false, false, {}},
    {"the smallest and the largest side",
     {"/width", "320", "/height", "16384"},
     320,
     16384,
     nullptr,
     nullptr,
     false,
     false,
     {}},
    {"a non-number keeps the side",
     {"-width", "wide", "-height", "600"},
     1024,
     600,
     nullptr,
     nullptr,
     false,
     false,
     {"optval=1, optarg=\"wide\""}},
    {"sides out of range are kept",
     {"-width", "319", "-height", "16385"},
     1024,
     768,
     nullptr,
     nullptr,
     false,
     false,
     {"optval=1, optarg=\"319\"", "optval=2, optarg=\"16385\""}},
    {"an unknown option is logged and the rest is read",
     {"-xyz", "-width", "800"},
     800,
     768,
     nullptr,
     nullptr,
     false,
     false,
     {"optval=0, optarg=\"xyz\""}},
    {"the width as the last argument",
     {"-width"},
     1024,
     768,
     nullptr,
     nullptr,
     false,
     false,
     {"optval=1, optarg=\"width\""}},
    {"load takes the width and its value", {"-load", "-width", "800"}, 1024, 768, nullptr, nullptr, false, false, {}},
    {"a situation and its level archive",
     {"-situation", "town.vhs"},
     1024,
     768,
     "town.vhs",
     "town_level.zip",
     false,
     false,
     {}},
    {"a situation in a folder",
     {"-situation", "../DATA/maps/sample.vhs"},
     1024,
     768,
     "../DATA/maps/sample.vhs",
     "../DATA/maps/sample_level.zip",
     false,
     false,
     {}},
    {"in game", {"-ingame", "-editor", "-novit", "-fullscreen"}, 1024, 768, nullptr, nullptr, true, false, {}},
    {"autodesign ends the reading", {"-autodesign", "-width", "800"}, 1024, 768, nullptr, nullptr, false, true, {}},
    {"plain arguments are passed over", {"town.vhs", "\"two words\""}, 1024, 768, nullptr, nullptr, false, false, {}},
};

TEST(fvGameOptionsTest, ArgumentVectorsSetTheirOptions)
{
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.m_Name);
        // Made anew for each row, so that the count checked below covers this row's warnings
        // alone.
        fwkReportCatch reports;
        std::vector<const char*> argv = {"bin/Varnholm"};
        argv.insert(argv.end(), row.m_Args.begin(), row.m_Args.end());
        fvGameOptions options;
        // The vector has no null pointer after its last element, unlike the argv of main, so the
        // count alone bounds the reading. For {"-width"} the count is 2, and looking for a value
        // at index 2 would run past the end.
        fvReadGameOptions(int(argv.size()), argv.data(), options);
        EXPECT_EQ(options.m_Width, row.m_Width);
        EXPECT_EQ(options.m_Height, row.m_Height);
        // Full screen is expected on every row, whether or not "-fullscreen" is among its
        // arguments.
        EXPECT_TRUE(options.m_FullScreen);
        EXPECT_EQ(options.m_HasSituation, row.m_Situation != nullptr);
        if (row.m_Situation != nullptr)
        {
            EXPECT_STREQ(options.m_Situation.c_str(), row.m_Situation);
            EXPECT_STREQ(options.m_LevelArchive.c_str(), row.m_LevelArchive);
        }
        EXPECT_EQ(options.m_InGame, row.m_InGame);
        EXPECT_EQ(options.m_AutoDesign, row.m_AutoDesign);
        EXPECT_EQ(options.m_Warnings, row.m_Warnings.size());
        // This has to be an ASSERT, because the loop below indexes the reports by the row's
        // warnings and would read past the end if fewer had been logged.
        ASSERT_EQ(reports.Count(), row.m_Warnings.size());
        for (size_t i = 0; i < row.m_Warnings.size(); ++i)
            EXPECT_EQ(reports.All()[i].m_Message,
                      std::string("[main] error while decoding command line: ") + row.m_Warnings[i]);
    }
}

// This path begins with a slash, which also introduces options, as in "/width". The first element
// must therefore be skipped by its position; read as an option it would add a warning.
TEST(fvGameOptionsTest, TheProgramsOwnPathIsNoOption)
{
    fwkReportCatch reports;
    const char* argv[] = {"/opt/varnholm/bin/Varnholm", "-width", "800"};
    fvGameOptions options;
    fvReadGameOptions(3, argv, options);
    EXPECT_EQ(options.m_Width, 800u);
    EXPECT_EQ(options.m_Warnings, 0u);
}

} // namespace

namespace {

const struct
{
    const char* m_Name;
    std::vector<const char*> m_Args; // after the program path
    bool m_Host;
    const char* m_Join;
    // Stays "Player" unless a name is accepted. The longest one taken has 32 characters; one of 33
    // is logged and dropped whole, not cut.
    const char* m_Name2; // the player's name
    // Stays 2 unless a number in range is given: 4 is accepted, while 0, 5 and a word are each
    // logged.
    uint32_t m_Players;
    // The optval is a sign here, not a digit: "=" for the players, "<" for the name and ";" for
    // join. Three refused values in one row give three warnings in the order of the arguments.
    std::vector<const char*> m_Warnings;
} kNetworkCases[] = {
    {"none", {}, false, "", "Player", 2, {}},
    {"host for four", {"-host", "-players", "4", "-name", "Ada"}, true, "", "Ada", 4, {}},
    {"join with a port", {"-join", "127.0.0.1:4000", "-name", "Bob"}, false, "127.0.0.1:4000", "Bob", 2, {}},
    {"the last of host and join holds", {"-join", "10.0.0.2", "-host"}, true, "", "Player", 2, {}},
    {"join after host", {"-host", "/join", "10.0.0.2"}, false, "10.0.0.2", "Player", 2, {}},
    {"players out of range are kept",
     {"-players", "0", "-players", "5", "-players", "many"},
     false,
     "",
     "Player",
     2,
     {"optval==, optarg=\"0\"", "optval==, optarg=\"5\"", "optval==, optarg=\"many\""}},
    {"a name of 33 characters is kept out",
     {"-name", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg"},
     false,
     "",
     "Player",
     2,
     {"optval=<, optarg=\"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg\""}},
    {"a name of 32 characters",
     {"-name", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"},
     false,
     "",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef",
     2,
     {}},
    {"join without its address", {"-join"}, false, "", "Player", 2, {"optval=;, optarg=\"join\""}},
};

TEST(fvGameOptionsTest, TheNetworkOptionsHostOrJoinAsANamedPlayer)
{
    for (const auto& row : kNetworkCases)
    {
        SCOPED_TRACE(row.m_Name);
        fwkReportCatch reports;
        std::vector<const char*> argv = {"bin/Varnholm"};
        argv.insert(argv.end(), row.m_Args.begin(), row.m_Args.end());
        // A fresh object for each row, since the options that a row leaves out are compared with
        // their defaults.
        fvGameOptions options;
        fvReadGameOptions(int(argv.size()), argv.data(), options);
        EXPECT_EQ(options.m_Host, row.m_Host);
        EXPECT_STREQ(options.m_Join.c_str(), row.m_Join);
        EXPECT_STREQ(options.m_Name.c_str(), row.m_Name2);
        EXPECT_EQ(options.m_Players, row.m_Players);
        // The loop below relies on this count, as in the test of the first table.
        ASSERT_EQ(reports.Count(), row.m_Warnings.size());
        for (size_t i = 0; i < row.m_Warnings.size(); ++i)
            EXPECT_EQ(reports.All()[i].m_Message,
                      std::string("[main] error while decoding command line: ") + row.m_Warnings[i]);
    }
}

} // namespace
