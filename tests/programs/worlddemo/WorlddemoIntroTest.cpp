// worlddemo --intro: the intro films of the sample data play before the world, then the main menu's film.
#include "WorlddemoFixture.h"
#include "vhRunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class WorlddemoIntro : public WorlddemoTest
{
};

} // namespace

TEST_F(WorlddemoIntro, TheIntroPlaysAndThenTheMenuFilm)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    const vhRunResult run =
        vhRunProgram({"./worlddemo", "--headless", "--intro", "--frames", "3"}, m_Root / "bin", m_Root);
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "worlddemo: the intro played in ")) << run.m_Output;
    EXPECT_TRUE(Has(run, "worlddemo: the main menu's film DATA/VIDEO/menu.BIK is at frame ")) << run.m_Output;
    EXPECT_EQ(run.m_Errors.find("video:"), std::string::npos) << run.m_Errors;
}
