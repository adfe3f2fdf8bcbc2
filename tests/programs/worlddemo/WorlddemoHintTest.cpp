// The construction hint in a headless game on the campaign level ROCK_LAKE, played through worlddemo's --ui with
// the frame clock (40 ms of real time a frame): the pointer resting on the house button grows the hint level by
// level, the identity at 2 s, the income detail at 4 s and the domain with the residence icon at 10 s.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using WorlddemoHint = WorlddemoTest;

} // namespace

TEST_F(WorlddemoHint, RestingOnTheHouseButtonGrowsTheHintToLevelFour)
{
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "3 hover CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "40 expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n"
                                        "60 expect-visible BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n"
                                        "60 expect-hidden BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL\n"
                                        "110 expect-visible BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL\n"
                                        "110 expect-hidden BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5\n"
                                        "260 expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5\n"
                                        "260 expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_RESIDENCES_ICON\n"
                                        "261 hover LOW_BUTTON_CITY\n"
                                        "262 expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n";
    const vhRunResult run =
        Worlddemo({"--frames", "263", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--frame-clock", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 60: expect-visible BOX_CONST_BLOC_ID_LVL1_HINTDETAIL ok",
                             "worlddemo: ui frame 110: expect-visible BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL ok",
                             "worlddemo: ui frame 260: expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5 ok",
                             "worlddemo: ui frame 262: expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    // Every block's widget is in the bundled overlay: none is reported missing.
    EXPECT_EQ(run.m_Errors.find("gmoHintConstructionPanel"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("gmoHintConstructionPanel"), std::string::npos) << run.m_Output;
}
