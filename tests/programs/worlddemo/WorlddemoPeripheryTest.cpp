// Tests of photo mode and the options screen in a headless game on the sample map, played through worlddemo's
// --ui: the internal view opens photo mode, whose screenshot button shows the save-folder message first and whose
// confirmation takes the picture; the options screen changes the water and goes back to the main screen.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using WorlddemoPeriphery = WorlddemoTest;

TEST_F(WorlddemoPeriphery, PhotoModeTakesAScreenshotAfterItsMessageAndTheOptionsGoBack)
{
    std::ofstream(m_Root / "ui.txt") << "2 click BUT_NP_VUE_INTERNE\n"
                                        "3 expect-visible CAMERASCREEN\n"
                                        "3 expect-visible BUT_CAMERASCREEN_TAKE_SCREENSHOT\n"
                                        "3 click BUT_CAMERASCREEN_TAKE_SCREENSHOT\n"
                                        "4 expect-visible CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE\n"
                                        "4 click BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_VALID\n"
                                        "5 expect-hidden CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE\n"
                                        "5 expect-hidden BUT_CAMERASCREEN_TAKE_SCREENSHOT\n"
                                        "6 click BUT_NP_VUE_INTERNE\n"
                                        "7 state 9\n"
                                        "8 expect-visible OPTIONSSCREEN_DETAIL_VALID\n"
                                        "8 click BUT_OPTIONSSCREEN_DETAIL_WATER_OFF\n"
                                        "9 click OPTIONSSCREEN_DETAIL_BACK\n"
                                        "10 expect-hidden OPTIONSSCREEN_DETAIL_VALID\n";
    const vhRunResult run = Worlddemo({"--frames", "12", "--map", "DATA/maps/sample.vhs", "--game-state", "13",
                                       "--hide", "MEDIAREPORT_BACK", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 3: expect-visible CAMERASCREEN ok",
                             "worlddemo: ui frame 4: expect-visible CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE ok",
                             "worlddemo: ui frame 5: expect-hidden CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE ok",
                             "worlddemo: ui frame 5: expect-hidden BUT_CAMERASCREEN_TAKE_SCREENSHOT ok",
                             "worlddemo: ui frame 8: expect-visible OPTIONSSCREEN_DETAIL_VALID ok",
                             "worlddemo: ui frame 10: expect-hidden OPTIONSSCREEN_DETAIL_VALID ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
}

} // namespace
