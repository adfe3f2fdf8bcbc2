// worlddemo's command line: started from its own folder it finds the data beside it, and an option it cannot
// honour fails the run with exit code 1 and says why on the error output.
#include "WorlddemoFixture.h"
#include "vhRunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WorlddemoCommandLine : public WorlddemoTest
{
};

} // namespace

TEST_F(WorlddemoCommandLine, StartedFromItsOwnFolderItFindsTheDataBesideIt)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    const vhRunResult run = vhRunProgram({"./worlddemo", "--headless", "--frames", "2"}, m_Root / "bin", m_Root);
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "from the design folder ../DATA/DESIGN\n")) << run.m_Output;
    EXPECT_TRUE(Exists("DATA/Prototype.dat"));
}

TEST_F(WorlddemoCommandLine, AnOptionThatCannotBeHonouredFailsTheRunAndSaysWhy)
{
    std::ofstream(m_Root / "file") << "a file, not a folder";
    struct Case
    {
        std::vector<std::string> m_Args;
        std::vector<std::string> m_Says;
    } cases[] = {
        {{"--save", "file/a.vhs"}, {"file/a.vhs could not be written"}},
        {{"--load", "missing.vhs"}, {"missing.vhs could not be loaded"}},
        {{"--map", "missing.vhs", "--save", "a.vhs"}, {"the map ", "a.vhs was not saved"}},
        {{"--screenshot", "5", "shot.bmp"}, {"no frame took the screenshot"}},
        {{"--census", "5"}, {"the run has no frame 5"}},
        {{"--show", "NO_SUCH_WIDGET"}, {"the overlay has no widget NO_SUCH_WIDGET to show"}},
        {{"--hide", "NO_SUCH_WIDGET"}, {"the overlay has no widget NO_SUCH_WIDGET to hide"}},
        {{"--key", "0", "NOSUCHKEY"}, {"there is no key NOSUCHKEY"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Says[0]);
        std::vector<std::string> args = {"--frames", "2"};
        args.insert(args.end(), c.m_Args.begin(), c.m_Args.end());
        const vhRunResult run = Worlddemo(args);
        EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
        for (const std::string& text : c.m_Says)
            EXPECT_NE(run.m_Errors.find(text), std::string::npos) << text << "\n" << run.m_Errors;
    }
    EXPECT_FALSE(Exists("a.vhs"));
    EXPECT_FALSE(Exists("shot.bmp"));
}

// A key pressed on the headless window reaches the bindings through the overlay's 3-D view widget and runs the
// action bound to it; a key bound to nothing runs none. Escape runs two: going down it puts the default bindings
// back, on its way up it toggles the game menu. The bindings serve the game itself (state 13); the sample's
// in-game screen lies in front of the view over the whole screen and would take the keys: it is hidden.
TEST_F(WorlddemoCommandLine, AHeadlessKeyPressRunsItsBoundAction)
{
    struct Case
    {
        const char* m_Key;
        const char* m_Says;
    } cases[] = {
        {"ESCAPE", "bound actions run: 2, the last: MenuToExit\n"},
        {"A", "bound actions run: 0, the last: (none)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Key);
        const vhRunResult run =
            Worlddemo({"--frames", "4", "--game-state", "13", "--hide", "INGAMESCREEN", "--key", "1", c.m_Key});
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_TRUE(Has(run, std::string("frame 1: the key ") + c.m_Key + " pressed\n")) << run.m_Output;
        EXPECT_TRUE(Has(run, c.m_Says)) << run.m_Output;
    }
}
