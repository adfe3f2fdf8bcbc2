// Plotloader: the building-pack importer's entry: one instance, the program's folder, the main object, the loop.
#include "pfDesktopApp.h"
#include "pfDesktopWorkArea.h"
#include "pfFile.h"
#include "pfFileLock.h"
#include "plMain.h"
#include "qkPath.h"
#include "qkString.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// One importer runs at a time for the user: the lock of a file in the user's runtime folder (the system's
// temporary folder without one) stands for the named mutex of the single instance. The system lets it go when the
// process ends in any way.
bool TakeSingleInstanceLock(pfFileLock& lock)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    std::string name = (runtime != nullptr && *runtime != 0) ? std::string(runtime)
                                                             : std::filesystem::temp_directory_path(error).string();
    if (name.empty())
        return false;
    name += "/Quellbrook Plotloader.lock";
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return lock.TryLock(name.c_str());
}

// Headless nobody can press the buttons: the importer asks for a pack as the file dialog's script answers,
// imports it when one was chosen (the result goes to the error output as every message box does) and ends.
void RunHeadless(plMain& main)
{
    main.ChooseFile();
    main.OnImport();
    main.Exit();
}

} // namespace

// The importer's command line is not used.
int main(int, char**)
{
    const std::string programFolder = pfGetProgramFolder();
    const qkString startFolder(programFolder.c_str());
    if (!programFolder.empty())
        qkChangeDir(startFolder);

    pfFileLock instance;
    if (!TakeSingleInstanceLock(instance))
        return 0;
    if (!pfDesktopApp::Start())
        return 0;

    {
        pfDesktopRect screen{0, 0, 1024, 768};
        pfDesktopGetWorkArea(screen);
        plMain plotloader(startFolder, screen.m_Width, screen.m_Height);
        if (plotloader.CreateControls())
        {
            if (pfDesktopApp::IsHeadless())
                RunHeadless(plotloader);
            while (!plotloader.IsDone() && !pfDesktopApp::IsQuitRequested())
            {
                if (pfDesktopApp::DispatchPending() == 0)
                    usleep(10 * 1000);
            }
        }
    }
    pfDesktopApp::Shutdown();
    // The quit message's code.
    return 0;
}
