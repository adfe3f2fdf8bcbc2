// A citizen followed into the history window in a game on the campaign level ROCK_LAKE, headless: the street has
// no pedestrians, so the follow opens the citizen panel on the citizen alone; the panel's bookmark button opens the
// bookmark window's chooser on it, whose save bookmarks it; followed again, the panel shows its remove button and
// its history button, whose press opens the history window on that citizen. The media report panel stays shown:
// it lies clear of the citizen panel, whose buttons take their own presses.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using WorlddemoHistory = WorlddemoTest;

} // namespace

TEST_F(WorlddemoHistory, AFollowedCitizenIsBookmarkedAndItsHistoryWindowOpens)
{
    std::ofstream(m_Root / "history.ui") << "3 click BOX_START_GAME_START_BUTTON\n"
                                            "5 click BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON\n"
                                            "6 click BUT_TIME_PLAY_2\n"
                                            "150 expect-hidden WID_CITOYEN_FOND\n"
                                            "150 follow 0\n"
                                            "151 expect-visible WID_CITOYEN_FOND\n"
                                            "151 expect-visible WID_CITOYEN_ADDTOBOOKMARK\n"
                                            "151 expect-hidden BUT_CITOYEN_HISTORIQUE\n"
                                            "151 expect-visible MEDIAREPORT_BACK\n"
                                            "151 click WID_CITOYEN_ADDTOBOOKMARK\n"
                                            "152 expect-visible WID_BOOKMARK_CHOOSE_CITOYENS\n"
                                            "152 click BUT_BOOKM_CHOOSE_HEAD_SAVE_IN_BOOKMARK\n"
                                            "153 follow 0\n"
                                            "154 expect-visible WID_CITOYEN_FOND\n"
                                            "155 expect-visible WID_CITOYEN_REMOVEFROMBOOKMARK\n"
                                            "155 expect-visible BUT_CITOYEN_HISTORIQUE\n"
                                            "155 expect-hidden WID_HISTORY_CITOYEN\n"
                                            "155 click BUT_CITOYEN_HISTORIQUE\n"
                                            "156 expect-visible WID_HISTORY_CITOYEN\n"
                                            "200 expect-visible WID_HISTORY_CITOYEN\n";
    const vhRunResult run =
        Worlddemo({"--frames", "202", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--town",
                   "--game-state", "13", "--ui", "history.ui"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(Has(run, "worlddemo: ui frame 150: follow 0 ok")) << run.m_Output;
    EXPECT_TRUE(Has(run, "worlddemo: ui frame 156: expect-visible WID_HISTORY_CITOYEN ok")) << run.m_Output;
}
