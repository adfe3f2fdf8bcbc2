// Tests of the construction panel in a headless game on the sample map, played through worlddemo's --ui: the
// column's roots are on the screen and open their cascades, a road type starts road placement (mode 9), and a
// press on another root ends it and opens that root's single category; the cursor over the world moves the road
// placement's point.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using WorlddemoConstruction = WorlddemoTest;

} // namespace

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
