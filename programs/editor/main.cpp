// VarnholmEditor: the world editor: the game's engine and world in a desktop frame with its toolbox, driven from the
// idle loop.
#include "CVarnholmEditorApp.h"
#include "qkProgramUsage.h"

namespace {

const qkProgramUsage s_Usage(
    "VarnholmEditor",
    "usage: VarnholmEditor [-situation file.vhs] [-width N] [-height N] [builddds] [demo_unused]\n"
    "Runs the world editor on the data folder ../DATA beside the program folder: the 3-D view of the\n"
    "world, the main frame with its menus and the toolbox of palettes. -situation opens a situation once\n"
    "the world is built (and its level archive, the name without its extension followed by _level.zip).\n"
    "An argument containing builddds runs the data builder, one containing demo_unused its batch pass.\n"
    "Test settings: VH_QUIT_AFTER=N closes the editor after N world frames; VH_SCREENSHOT=N,file.bmp\n"
    "saves the picture of world frame N; VH_EDITOR_COMMAND=N,id;... runs a menu command after world frame\n"
    "N (32791 saves the map); VH_EDITOR_CAPTURE=N,file.bmp saves the render view as the screen shows it;\n"
    "VH_EDITOR_CONTROL=N,template,id[,text];... acts on a palette's control (N 0: on the data builder's dialog\n"
    "of the command line) and VH_EDITOR_MOUSE=N,down|move|up,\n"
    "x,y;... moves or presses the left button in the 3-D view after world frame N; VH_EDITOR_FRAME_MS=N runs\n"
    "the game clock N ms a world frame;\n"
    "VH_FILEDIALOG answers the file dialogs; VH_WINDOW=headless and VH_DESKTOP=headless run without a display.\n");

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    CVarnholmEditorApp app;
    if (!app.InitInstance(argc, argv))
    {
        // A failed start is told (on the error output, by the step that failed) and ends non-zero.
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}
