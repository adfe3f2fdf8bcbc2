// Varnholm: the game program: starts the library, reads the command line, builds the frame and the world and
// runs the main loop until the window closes; with -autodesign it runs the batch instead and ends.
#include "coRegister.h"
#include "fvAutoDesign.h"
#include "fvComposition.h"
#include "fvEditorFrameWnd.h"
#include "fvGameOptions.h"
#include "fwkFrameWnd.h"
#include "gmoGameModeController.h"
#include "netNetworkModule.h"
#include "netSessionStarter.h"
#include "pfFile.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkProgramUsage.h"
#include "qkReportError.h"
#include "tbmTabManager.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <cstdio>
#include <string>

namespace {

// The game state of a game in progress.
const int kInGameState = 13;
// The data folder beside the program folder.
const char* const kDataFolder = "../DATA";

const qkProgramUsage
    s_Usage("Varnholm",
            "usage: Varnholm [-width N] [-height N] [-situation file.vhs] [-ingame] [-fullscreen] [-load X]\n"
            "                [-autodesign] [-editor] [-novit] [-host | -join address[:port]] [-name N] [-players N]\n"
            "Runs the game on the data folder ../DATA beside the program folder, full screen. Options begin with\n"
            "'-' or '/'. -width and -height set the screen size (320 to 16384; 1024 x 768 otherwise); -situation\n"
            "loads a situation once the world is built, and opens its level archive (the name without its extension\n"
            "followed by _level.zip); -ingame enters the game on it; -autodesign writes into each design file of\n"
            "../data/design/buildings and ../data/design/houses the model its name gives, keeping a .bak copy, and\n"
            "ends; -load takes the next argument and does nothing with it; -editor and -novit do nothing.\n"
            "-host hosts a network game on the port of DefaultGlobal.INI's [NETWORK] Port (28999 otherwise) and\n"
            "starts it once -players players (2 otherwise, the host among them) are ready; -join joins the server\n"
            "at that address; -name gives the player's name (Player otherwise). The players' situations must be\n"
            "the same file.\n"
            "Test settings: VH_QUIT_AFTER=N closes the window after N idle passes; VH_QUIT_AFTER_SIM=N closes it\n"
            "after N network steps of a running network game; VH_HASH_LOG=file writes the city's tick and state\n"
            "hash each time the tick moves on; VH_SCREENSHOT=N,file.bmp saves the picture of idle pass N;\n"
            "VH_WINDOW=headless runs without a display.\n");

} // namespace

int main(int argc, char** argv)
{
    // Help alone is answered before anything starts; any other unknown option is only logged.
    if (argc == 2 && qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();

    // The cursor is hidden until the frame runs (the general modules show their own).
    wdGetGeneralHooks().m_ShowSystemCursor(false);
    // The program runs in its own folder: every data path ("../data/...", "..\save") is relative to it.
    const std::string self = pfGetProgramFolder();
    if (self.empty() || !pfSetCurrentFolder(self.c_str()))
    {
        std::fprintf(stderr, "Varnholm: cannot enter the program's own folder\n");
        return -1;
    }
    fvEditorFrameWnd::InstallErrorLog();
    coRegister::RegisterClasses();
    // The controllers of the world, filled before any of them exists.
    fvCompositionSettings composition;
    composition.m_Program = "Varnholm";
    composition.m_View = true;
    fvComposeWorld(composition);
    if (!qkPathExists(qkString(kDataFolder), true))
    {
        std::fprintf(stderr, "Varnholm: the data folder %s beside the program folder is missing\n", kDataFolder);
        coRegister::StopLibrary();
        return -1;
    }
    if (!coRegister::StartLibrary())
    {
        coRegister::StopLibrary();
        return -1;
    }
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, true);

    fvGameOptions options;
    // The machine's system information; the graphics options make it once they exist.
    wdGetProgramHooks().m_CreateSystemInfo();
    fvReadGameOptions(argc, argv, options);
    if (options.m_AutoDesign)
    {
        // The batch runs before any window exists, and the program ends: 0 only when every write succeeded.
        const uint32_t failed = fvAutoDesign();
        if (failed != 0)
            std::fprintf(stderr, "Varnholm: %u design files could not be written\n", failed);
        coRegister::StopLibrary();
        return failed == 0 ? 0 : 1;
    }
    fwkFrameWnd::SetRequestedMode(options.m_Width, options.m_Height, 32, options.m_FullScreen);
    if (options.m_HasSituation)
    {
        fwkFrameWnd::SetSituationName(options.m_Situation.c_str());
        fwkFrameWnd::SetStartArchivePath(options.m_LevelArchive.c_str());
    }
    if (options.m_InGame)
        gmoGameModeController::WriteGameState(kInGameState);
    if (options.m_Host || options.m_Join.c_str()[0] != 0)
    {
        // The network starts with the game mode; it then hosts or joins as asked.
        netSessionRequest request;
        request.m_Mode = options.m_Host ? netSessionRequest::Mode::Host : netSessionRequest::Mode::Join;
        request.m_Server = options.m_Join.c_str();
        request.m_Players = options.m_Players;
        const std::string name = options.m_Name.c_str();
        request.m_Name.assign(name.begin(), name.end());
        if (options.m_HasSituation &&
            !netSessionStarter::DescribeSituationFile(options.m_Situation.c_str(), 1, request.m_Situation))
            std::fprintf(stderr, "Varnholm: the situation %s cannot be read for the network game\n",
                         options.m_Situation.c_str());
        netNetworkModule::SetSessionRequest(request);
    }

    fvEditorFrameWnd* frame = qkNEW(0, fvEditorFrameWnd, nullptr);
    fwkFrameWnd::SetFrameObject(frame);
    int result = 0;
    if (fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr) != 0)
    {
        std::fprintf(stderr, "Varnholm: no 3-D device could be created\n");
        result = 1;
    }
    else
    {
        // The controllers window: nothing in full screen.
        tbmCreate();
        tbmShowWindow(0);
        result = fwkFrameWnd::Run(frame);
    }
    std::fflush(stdout);
    // The library's stop deletes the frame window object.
    coRegister::StopLibrary();
    return result;
}
