// Tests of the construction panel in a headless game on the sample map, played through worlddemo's --ui: the
// column's roots are on the screen and open their cascades, a road type starts road placement (mode 9), and a
// press on another root ends it and opens that root's single category; the cursor over the world moves the road
// placement's point; the media report's panel leaves the column free and its switch puts it away.
#include "WorlddemoFixture.h"
#include "vhBmpFile.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using WorlddemoConstruction = WorlddemoTest;

// The variables a window on the GL device needs, set for one test and put back after it.
class GlWindowEnvironment
{
public:
    explicit GlWindowEnvironment(const std::string& display)
    {
        for (const char* name : {"VH_RENDER", "VH_WINDOW", "DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        setenv("VH_RENDER", "gl", 1);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
    }
    ~GlWindowEnvironment()
    {
        for (const Kept& kept : m_Kept)
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
    }
    GlWindowEnvironment(const GlWindowEnvironment&) = delete;
    GlWindowEnvironment& operator=(const GlWindowEnvironment&) = delete;

private:
    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    std::vector<Kept> m_Kept;
};

} // namespace

// The media report's panel, shown at the start of a game, lies beside the column: a press on the column opens
// its cascade, and the panel's switch under the column puts the panel away and brings it back.
TEST_F(WorlddemoConstruction, TheMediaReportLeavesTheColumnFreeAndItsSwitchHidesAndShowsIt)
{
    std::ofstream(m_Root / "ui.txt") << "1 expect-visible MEDIAREPORT_BACK\n"
                                        "1 expect-visible BUT_CACHE_MEDIA\n"
                                        "2 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "3 expect-visible CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "4 click BUT_CACHE_MEDIA\n"
                                        "5 expect-hidden MEDIAREPORT_BACK\n"
                                        "6 click BUT_CACHE_MEDIA\n"
                                        "7 expect-visible MEDIAREPORT_BACK\n";
    const vhRunResult run =
        Worlddemo({"--frames", "8", "--map", "DATA/maps/sample.vhs", "--game-state", "13", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line :
         {"worlddemo: ui frame 1: expect-visible MEDIAREPORT_BACK ok",
          "worlddemo: ui frame 2: click CONSTRUCTION_BUTTON_ROADS_WIDGET ok",
          "worlddemo: ui frame 3: expect-visible CONSTRUCTION_BUTTON_ROADS2_TYPE1 ok",
          "worlddemo: ui frame 4: click BUT_CACHE_MEDIA ok", "worlddemo: ui frame 5: expect-hidden MEDIAREPORT_BACK ok",
          "worlddemo: ui frame 6: click BUT_CACHE_MEDIA ok",
          "worlddemo: ui frame 7: expect-visible MEDIAREPORT_BACK ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
}

TEST_F(WorlddemoConstruction, ThePanelOpensARoadTypeStartsRoadPlacementAndAnotherRootEndsIt)
{
    std::ofstream(m_Root / "ui.txt") << "1 expect-count placement -1\n"
                                        "1 expect-count roads 4\n"
                                        "2 expect-visible CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "2 expect-hidden CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "2 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "3 expect-visible CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "3 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "4 expect-count placement 9\n"
                                        "5 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "6 expect-count placement -1\n"
                                        "6 expect-hidden CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "6 expect-visible CONSTRUCTION_BUTTON_SAWMILL\n";
    // The media report's panel opens over the column at the start of a game: it is closed first.
    const vhRunResult run = Worlddemo({"--frames", "8", "--map", "DATA/maps/sample.vhs", "--game-state", "13", "--hide",
                                       "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 1: expect-count placement -1: -1 ok",
                             "worlddemo: ui frame 2: click CONSTRUCTION_BUTTON_ROADS_WIDGET ok",
                             "worlddemo: ui frame 3: expect-visible CONSTRUCTION_BUTTON_ROADS2_TYPE1 ok",
                             "worlddemo: ui frame 4: expect-count placement 9: 9 ok",
                             "worlddemo: ui frame 6: expect-count placement -1: -1 ok",
                             "worlddemo: ui frame 6: expect-visible CONSTRUCTION_BUTTON_SAWMILL ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    // The sniffer's formula is bound only when first computed: nothing is reported missing in this run.
    EXPECT_EQ(run.m_Errors.find("Link_Interface_Get_Sniffer_Info"), std::string::npos) << run.m_Errors;
}

// Moves and presses over the world reach placement through the in-game screen: the road's point follows the
// cursor onto the ground, and a press there takes the road's first point.
TEST_F(WorlddemoConstruction, TheCursorOverTheWorldMovesTheRoadPlacementsPoint)
{
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "3 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "4 expect-count placement 9\n"
                                        "5 move-at 512 384\n"
                                        "6 click-at 512 384\n"
                                        "7 move-at 712 384\n";
    const vhRunResult run = Worlddemo({"--frames", "8", "--map", "DATA/maps/sample.vhs", "--game-state", "13", "--hide",
                                       "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "worlddemo: ui frame 4: expect-count placement 9: 9 ok")) << run.m_Output;
    for (const char* line : {"worlddemo: ui frame 5: move-at 512 384: placement point ",
                             "worlddemo: ui frame 7: move-at 712 384: placement point "})
    {
        ASSERT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
        // Before the placement's actions were declared with the input bindings the point stayed at the origin.
        EXPECT_FALSE(Has(run, std::string(line) + "0 0")) << run.m_Output;
    }
}

// Every building button of the Houses category starts the placement of its building: the entries of
// tree_root.ini are bound to their prototypes when the panel first shows, after the prototypes loaded. Before,
// they stayed categories and a press did nothing; the huts (plain buildings) had no placement mode either.
TEST_F(WorlddemoConstruction, EveryBuildingButtonOfTheHousesStartsItsPlacement)
{
    const char* const buttons[] = {"SAWMILL", "FISHING_HUT", "HUNTING_HUT", "HOUSE0"};
    std::ofstream ui(m_Root / "ui.txt");
    int frame = 2;
    for (const char* button : buttons)
    {
        // Another root first ends the last placement and closes the category, which the next press opens.
        ui << frame << " click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
           << frame + 1 << " expect-count placement -1\n"
           << frame + 1 << " click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
           << frame + 2 << " click CONSTRUCTION_BUTTON_" << button << "\n"
           << frame + 3 << " expect-count placement 0\n";
        frame += 4;
    }
    ui.close();
    const vhRunResult run = Worlddemo({"--frames", std::to_string(frame + 1), "--map", "DATA/maps/sample.vhs",
                                       "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    frame = 2;
    for (const char* button : buttons)
    {
        EXPECT_TRUE(Has(run, "worlddemo: ui frame " + std::to_string(frame + 3) + ": expect-count placement 0: 0 ok"))
            << button << "\n"
            << run.m_Output;
        frame += 4;
    }
}

// Every service of the tree (the clinic under health, the two schools under education, the police station
// under safety) starts its placement. The entries are bound to the design table's prototypes, the ones a
// placement lays and a save names; before, the clinic and the police station were bound to their older INI
// designs of the same names, which have no entity class, and their presses started no placement.
TEST_F(WorlddemoConstruction, EveryServiceButtonStartsItsPlacement)
{
    const std::pair<const char*, const char*> buttons[] = {{"HEALTH", "CLINIC"},
                                                           {"EDUCATION", "SCHOOL_SUITS"},
                                                           {"EDUCATION", "SCHOOL_BOBOS"},
                                                           {"SAFETY", "POLICE_STATION"}};
    std::ofstream ui(m_Root / "ui.txt");
    int frame = 2;
    for (const auto& [category, building] : buttons)
    {
        // Another root ends the last placement and closes the services, which the next press opens.
        ui << frame << " click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
           << frame + 1 << " expect-count placement -1\n"
           << frame + 1 << " click CONSTRUCTION_BUTTON_SERVICES_WIDGET\n"
           << frame + 2 << " click CONSTRUCTION_BUTTON_" << category << "\n"
           << frame + 3 << " click CONSTRUCTION_BUTTON_" << building << "\n"
           << frame + 4 << " expect-count placement 0\n";
        frame += 5;
    }
    ui.close();
    const vhRunResult run = Worlddemo({"--frames", std::to_string(frame + 1), "--map", "DATA/maps/sample.vhs",
                                       "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    frame = 2;
    for (const auto& [category, building] : buttons)
    {
        EXPECT_TRUE(Has(run, "worlddemo: ui frame " + std::to_string(frame + 4) + ": expect-count placement 0: 0 ok"))
            << building << "\n"
            << run.m_Output;
        frame += 5;
    }
}

// The player's play on the sample town, laid afresh from the sample terrain as the sample map is: a road
// laid from the avenue's end through the panel, a second one from its end at a right angle, then a house
// beside it. The town's roads lie on the road grid, so that a road drawn on the grid meets them without a jog
// (which placement refused: too short a piece, or too narrow a crossing).
TEST_F(WorlddemoConstruction, APlayerLaysTwoRoadsAndPlacesAHouseOnTheSampleTown)
{
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "3 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "4 expect-count roads 4\n"
                                        "5 move-at 812 384\n"
                                        "6 click-at 812 384\n"
                                        "7 move-at 950 384\n"
                                        "8 click-at 950 384\n"
                                        "9 move-at 912 250\n"
                                        "10 click-at 912 250\n"
                                        "12 expect-count roads 5\n"
                                        "12 expect-count entities 22\n"
                                        "13 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "14 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "15 expect-count placement 0\n"
                                        "16 move-at 850 310\n"
                                        "17 click-at 850 310\n"
                                        "19 expect-count entities 23\n";
    const vhRunResult run = Worlddemo({"--frames", "20", "--map", "DATA/maps/sample_terrain.vhs", "--town", "--view",
                                       "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 7: move-at 950 384: placement point 94000 76000, valid",
                             "worlddemo: ui frame 9: move-at 912 250: placement point 94000 86000, valid",
                             "worlddemo: ui frame 12: expect-count roads 5: 5 ok",
                             "worlddemo: ui frame 15: expect-count placement 0: 0 ok",
                             "worlddemo: ui frame 16: move-at 850 310: placement point 90710 81088, valid",
                             "worlddemo: ui frame 19: expect-count entities 23: 23 ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
}

// On the campaign level ROCK_LAKE the panel opens and starts the placements, and the ground is the level's
// districts, none of them the player's yet: a road there, or a house, is refused until a district is bought.
// The level's scenario opens on its start box in the middle of the screen (x 312 to 712, y 200 to 460), which
// takes the clicks over it: the points pressed lie below it, where the clicks reach the world.
TEST_F(WorlddemoConstruction, OnRockLakeThePanelPlacesNothingBeforeADistrictIsBought)
{
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "3 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "4 expect-count placement 9\n"
                                        "5 move-at 400 520\n"
                                        "6 click-at 400 520\n"
                                        "7 move-at 700 520\n"
                                        "8 click-at 700 520\n"
                                        "10 expect-count roads 0\n"
                                        "11 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "12 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "13 expect-count placement 0\n"
                                        "14 move-at 550 540\n"
                                        "15 click-at 550 540\n"
                                        "17 expect-count entities 0\n";
    const vhRunResult run =
        Worlddemo({"--frames", "18", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--view",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 4: expect-count placement 9: 9 ok",
                             "worlddemo: ui frame 5: move-at 400 520: placement point 72000 70000, valid",
                             "worlddemo: ui frame 7: move-at 700 520: placement point 82000 70000, "
                             "POSINGERROR_DISTRICTBUYFIRST",
                             "worlddemo: ui frame 10: expect-count roads 0: 0 ok",
                             "worlddemo: ui frame 13: expect-count placement 0: 0 ok",
                             "worlddemo: ui frame 14: move-at 550 540: placement point ",
                             "worlddemo: ui frame 17: expect-count entities 0: 0 ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    EXPECT_TRUE(Has(run, "POSINGERROR_DISTRICTBUYFIRST\nworlddemo: ui frame 15")) << run.m_Output;
}

// On ROCK_LAKE the player buys the first district through the district overlay's begin box, free, and then
// lays a road in it and places a house beside the road, each paid from the money shown; a press on the house
// then opens the house panel, one on the road the road panel, whose upgrade is paid too. The level's two
// borders cross at the map's middle; the district bought first is the north-east one, where the camera is
// taken. The start box is hidden so that the clicks over the middle of the screen reach the world. Before,
// the house cost nothing (a building of the posing catalogue went free whoever placed it), and a press over
// the world selected nothing (the default bindings lacked the selection's press).
TEST_F(WorlddemoConstruction, OnRockLakeTheFirstDistrictIsBoughtThenARoadAndAHouseArePaidThere)
{
    std::ofstream(m_Root / "ui.txt") << "1 expect-count money 50000\n"
                                        "2 click CONSTRUCTION_BUTTON_FRONTIER_WIDGET\n"
                                        "3 expect-count districts 0\n"
                                        "3 expect-visible BOX_FRONTIER_0\n"
                                        "4 click BOX_FRONTIER_0\n"
                                        "5 expect-count districts 1\n"
                                        "5 expect-count money 50000\n"
                                        "6 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "7 look-at 92000 92000\n"
                                        "10 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "20 move-at 400 520\n"
                                        "21 click-at 400 520\n"
                                        "22 move-at 700 520\n"
                                        "23 click-at 700 520\n"
                                        "25 expect-count roads 1\n"
                                        "25 expect-count money 49950\n"
                                        "26 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "27 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "28 expect-count placement 0\n"
                                        "29 move-at 550 470\n"
                                        "30 click-at 550 470\n"
                                        "32 expect-count entities 1\n"
                                        "32 expect-count money 44950\n"
                                        "33 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "34 expect-count placement -1\n"
                                        "35 click-at 550 470\n"
                                        "37 expect-visible BOX_INTERFACE_HABITATION\n"
                                        "38 click-at 600 522\n"
                                        "40 expect-visible BOX_INTERFACE_ROAD\n"
                                        "41 click BUT_INT_ROAD_UPGRADE\n"
                                        "44 expect-count roads 1\n"
                                        "44 expect-count money 44875\n";
    const vhRunResult run =
        Worlddemo({"--frames", "45", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--view",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--hide", "BOX_START_GAME", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 5: expect-count districts 1: 1 ok",
                             "worlddemo: ui frame 5: expect-count money 50000: 50000 ok",
                             "worlddemo: ui frame 22: move-at 700 520: placement point 94000 92000, valid",
                             "worlddemo: ui frame 25: expect-count roads 1: 1 ok",
                             "worlddemo: ui frame 25: expect-count money 49950: 49950 ok",
                             "worlddemo: ui frame 29: move-at 550 470: placement point 92284 93277, valid",
                             "worlddemo: ui frame 32: expect-count entities 1: 1 ok",
                             "worlddemo: ui frame 32: expect-count money 44950: 44950 ok",
                             "worlddemo: ui frame 37: expect-visible BOX_INTERFACE_HABITATION ok",
                             "worlddemo: ui frame 40: expect-visible BOX_INTERFACE_ROAD ok",
                             "worlddemo: ui frame 44: expect-count money 44875: 44875 ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    // The executing machine charged what the preview showed: no price differs.
    EXPECT_FALSE(Has(run, "it costs")) << run.m_Output;
    // The house panel's attractivity formula is one of the bundled scripts: nothing is reported missing.
    EXPECT_EQ((run.m_Output + run.m_Errors).find("LinkInterface_AttractiviteCulture"), std::string::npos)
        << run.m_Output << run.m_Errors;
}

// On ROCK_LAKE the whole opening in one run: a scenario forces the city hall, the first district bought (free)
// continues its placement, which lays the city hall's access road and its earthwork; a road is laid from that
// access road, a house placed beside it; a press on the house opens the house panel, one on the road the road
// panel, whose upgrade is paid; a press on the city hall opens the services panel without its destruction
// button. The camera is taken to each place in turn, and the player closes the media report the forced city
// hall brings up over the view's lower middle before laying the road.
TEST_F(WorlddemoConstruction, OnRockLakeTheCityHallARoadAHouseAndAnUpgradeFollowInOneRun)
{
    std::ofstream(m_Root / "ui.txt") << "1 script ForceCityHallConstruction\n"
                                        "3 expect-visible WID_CHOOSE_WHERE_TO_BEGIN\n"
                                        "4 click BOX_FRONTIER_0\n"
                                        "6 expect-count districts 1\n"
                                        "6 expect-count placement 0\n"
                                        "6 look-at 92000 97000\n"
                                        "14 move-at 512 384\n"
                                        "15 click-at 512 384\n"
                                        "18 expect-count entities 1\n"
                                        "18 expect-count placement -1\n"
                                        "18 expect-count roads 1\n"
                                        "18 expect-count money 41490\n"
                                        "19 expect-visible CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "19 expect-visible MEDIAREPORT_BACK\n"
                                        "19 click BUT_CACHE_MEDIA\n"
                                        "20 expect-hidden MEDIAREPORT_BACK\n"
                                        "20 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "21 look-at 87000 96000\n"
                                        "24 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                        "34 move-at 850 520\n"
                                        "35 click-at 850 520\n"
                                        "36 move-at 550 440\n"
                                        "37 click-at 550 440\n"
                                        "39 expect-count roads 2\n"
                                        "39 expect-count money 41419\n"
                                        "40 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "41 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "42 expect-count placement 0\n"
                                        "43 move-at 560 520\n"
                                        "44 click-at 560 520\n"
                                        "46 expect-count entities 2\n"
                                        "46 expect-count money 36419\n"
                                        "47 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                        "48 expect-count placement -1\n"
                                        "49 click-at 560 520\n"
                                        "51 expect-visible BOX_INTERFACE_HABITATION\n"
                                        "52 click-at 700 480\n"
                                        "54 expect-visible BOX_INTERFACE_ROAD\n"
                                        "55 click BUT_INT_ROAD_UPGRADE\n"
                                        "58 expect-count roads 2\n"
                                        "58 expect-count money 36313\n"
                                        "59 look-at 92000 97000\n"
                                        "66 click-at 512 384\n"
                                        "68 expect-visible BOX_INTERFACE_SERVICES\n"
                                        "68 expect-hidden BUT_INT_SERVICES_DESTRUCTION\n";
    const vhRunResult run =
        Worlddemo({"--frames", "69", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--view",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--hide", "BOX_START_GAME", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 6: expect-count districts 1: 1 ok",
                             "worlddemo: ui frame 18: expect-count entities 1: 1 ok",
                             "worlddemo: ui frame 18: expect-count money 41490: 41490 ok",
                             "worlddemo: ui frame 20: expect-hidden MEDIAREPORT_BACK ok",
                             "worlddemo: ui frame 39: expect-count roads 2: 2 ok",
                             "worlddemo: ui frame 39: expect-count money 41419: 41419 ok",
                             "worlddemo: ui frame 46: expect-count entities 2: 2 ok",
                             "worlddemo: ui frame 46: expect-count money 36419: 36419 ok",
                             "worlddemo: ui frame 51: expect-visible BOX_INTERFACE_HABITATION ok",
                             "worlddemo: ui frame 54: expect-visible BOX_INTERFACE_ROAD ok",
                             "worlddemo: ui frame 58: expect-count money 36313: 36313 ok",
                             "worlddemo: ui frame 68: expect-visible BOX_INTERFACE_SERVICES ok",
                             "worlddemo: ui frame 68: expect-hidden BUT_INT_SERVICES_DESTRUCTION ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    EXPECT_FALSE(Has(run, "it costs")) << run.m_Output;
}

// In a window on Xvfb, the open Houses category and the sniffer's link while a house is placed on the sample
// town: the four building buttons show their menu pictures beside the column, each filled with its own colour
// (the pictures texmake draws), and the link runs as a band from the culture house's box down towards the
// house being placed.
TEST_F(WorlddemoConstruction, TheOpenCategoryAndTheSniffersLinkInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const GlWindowEnvironment environment(display);
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "3 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "4 expect-count placement 0\n"
                                        "5 move-at 850 310\n"
                                        "6 move-at 840 320\n"
                                        "7 expect-visible CULTUREHOUSE_MAIN\n";
    const vhRunResult run =
        vhRunProgram({(m_Root / "bin" / "worlddemo").string(), "--frames", "9", "--map", "DATA/maps/sample_terrain.vhs",
                      "--town", "--game-state", "13", "--view", "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt",
                      "--screenshot", "8", "shot.bmp"},
                     m_Root, m_Root);
    if (run.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    auto at = [&](uint32_t x, uint32_t y) { return shot[size_t(y) * width + x]; };
    // The category's buttons stand in a column beside the roots, each inside its own picture's fill.
    const struct
    {
        const char* m_Button;
        uint32_t m_Y;
        uint32_t m_Fill;
    } buttons[] = {{"SAWMILL", 134, 0x8C6428u},
                   {"FISHING_HUT", 166, 0x286EA0u},
                   {"HUNTING_HUT", 200, 0x466E28u},
                   {"HOUSE0", 236, 0xE6AA32u}};
    for (const auto& button : buttons)
        EXPECT_EQ(at(70, button.m_Y), button.m_Fill) << button.m_Button << " " << std::hex << at(70, button.m_Y);
    // The link: on each row from the box down, a narrow band redder-less than the grass, further left each row.
    int32_t last = 1024;
    for (uint32_t y = 180; y <= 280; y += 20)
    {
        int32_t found = -1;
        for (uint32_t x = 840; x < 940 && found < 0; ++x)
        {
            const uint32_t c = at(x, y);
            const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
            if (r < 72 && g > 140)
                found = int32_t(x);
        }
        ASSERT_GE(found, 0) << "no link on row " << y;
        EXPECT_LT(found, last) << "row " << y;
        last = found;
    }
}

namespace {

// The ROCK_LAKE run of the purchase test up to the house panel (frame 37), its picture taken at the frame given.
const char* const kRockLakeToTheHousePanel = "2 click CONSTRUCTION_BUTTON_FRONTIER_WIDGET\n"
                                             "4 click BOX_FRONTIER_0\n"
                                             "6 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                             "7 look-at 92000 92000\n"
                                             "10 click CONSTRUCTION_BUTTON_ROADS2_TYPE1\n"
                                             "20 move-at 400 520\n"
                                             "21 click-at 400 520\n"
                                             "22 move-at 700 520\n"
                                             "23 click-at 700 520\n"
                                             "26 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                             "27 click CONSTRUCTION_BUTTON_HOUSE0\n"
                                             "29 move-at 550 470\n"
                                             "30 click-at 550 470\n"
                                             "33 click CONSTRUCTION_BUTTON_ROADS_WIDGET\n"
                                             "35 click-at 550 470\n"
                                             "37 expect-visible BOX_INTERFACE_HABITATION\n";

} // namespace

// In a window on Xvfb, on ROCK_LAKE: the district overlay at the start of the game shows the begin-here boxes
// (their light green border) over the map view; later the house panel of the house placed there shows its
// column of culture buttons and the new house's four empty places.
TEST_F(WorlddemoConstruction, TheDistrictOverlayAndTheHousePanelOnRockLakeInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const GlWindowEnvironment environment(display);
    auto shoot = [&](const char* script, int32_t frame, int32_t frames) {
        std::ofstream(m_Root / "ui.txt") << script;
        return vhRunProgram({(m_Root / "bin" / "worlddemo").string(), "--frames", std::to_string(frames), "--map",
                             "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs",
                             "--view", "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--hide", "BOX_START_GAME",
                             "--ui", "ui.txt", "--screenshot", std::to_string(frame), "shot.bmp"},
                            m_Root, m_Root);
    };
    const vhRunResult overlay =
        shoot("2 click CONSTRUCTION_BUTTON_FRONTIER_WIDGET\n3 expect-visible BOX_FRONTIER_0\n", 4, 5);
    if (overlay.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << overlay.m_Output << overlay.m_Errors;
    ASSERT_EQ(overlay.m_Exit, 0) << overlay.m_Output << overlay.m_Errors;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    // At least one whole begin-here box: the four sides of 64 pixels in the border's colour.
    const size_t border = size_t(std::count(shot.begin(), shot.end(), 0x78FF78u));
    EXPECT_GE(border, 4u * 60u) << "begin-here border pixels: " << border;

    const vhRunResult house = shoot(kRockLakeToTheHousePanel, 38, 39);
    ASSERT_EQ(house.m_Exit, 0) << house.m_Output << house.m_Errors;
    EXPECT_TRUE(Has(house, "worlddemo: ui frame 37: expect-visible BOX_INTERFACE_HABITATION ok")) << house.m_Output;
    shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    auto at = [&](uint32_t x, uint32_t y) { return shot[size_t(y) * width + x]; };
    // The culture buttons stand in a column before the attractivity gauges, each a standard (blue) button over
    // the panel's grey.
    auto blue = [&](uint32_t x, uint32_t y) {
        const uint32_t c = at(x, y);
        return (c & 0xFF) > ((c >> 16) & 0xFF) + 100;
    };
    for (uint32_t c = 0; c < 6; ++c)
        EXPECT_TRUE(blue(716 + 144 + 3, 520 + 30 + c * 11 + 5)) << c << " " << std::hex << at(863, 555 + c * 11);
    EXPECT_FALSE(blue(716 + 120, 520 + 100)) << std::hex << at(836, 620);
    // The new house's four places are shown empty (their white borders, one pixel shared), the fifth not.
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(at(716 + 8 + k * 27, 520 + 45) == 0xFFFFFFu, k < 4) << k << " " << std::hex << at(724 + k * 27, 565);
}

// On ROCK_LAKE, a scenario's "ForceCityHallConstruction" makes the city hall the first building: with four
// districts and none owned, the district overlay asks where to begin (its begin window shown); the first
// district bought there continues the city hall's placement, which one click in the view ends; the city hall
// stands and the construction panel is there again.
TEST_F(WorlddemoConstruction, OnRockLakeTheForcedCityHallIsPlacedInTheFirstDistrictBought)
{
    std::ofstream(m_Root / "ui.txt") << "1 script ForceCityHallConstruction\n"
                                        "3 expect-visible BOX_FRONTIER_0\n"
                                        "3 expect-visible WID_CHOOSE_WHERE_TO_BEGIN\n"
                                        "3 expect-count entities 0\n"
                                        "4 click BOX_FRONTIER_0\n"
                                        "6 expect-count districts 1\n"
                                        "6 expect-count placement 0\n"
                                        "6 expect-hidden WID_CHOOSE_WHERE_TO_BEGIN\n"
                                        "8 move-at 512 384\n"
                                        "9 click-at 512 384\n"
                                        "12 expect-count entities 1\n"
                                        "12 expect-count placement -1\n"
                                        "13 expect-visible CONSTRUCTION_BUTTON_ROADS_WIDGET\n";
    const vhRunResult run =
        Worlddemo({"--frames", "14", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--view",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--hide", "BOX_START_GAME", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 1: script ForceCityHallConstruction ok",
                             "worlddemo: ui frame 3: expect-visible WID_CHOOSE_WHERE_TO_BEGIN ok",
                             "worlddemo: ui frame 6: expect-count districts 1: 1 ok",
                             "worlddemo: ui frame 6: expect-count placement 0: 0 ok",
                             "worlddemo: ui frame 9: click-at 512 384: placement point ",
                             "worlddemo: ui frame 12: expect-count entities 1: 1 ok",
                             "worlddemo: ui frame 13: expect-visible CONSTRUCTION_BUTTON_ROADS_WIDGET ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
}
