// fvEditorFrameWndMenu: the main window's menu and accelerators, and the dispatch of their commands.
#pragma once

class fvEditorFrameWnd;

// The menu resource 102 ("&File", "&View", "&Info", "&Tools", "&Debugging") and the accelerator table 104
// (Ctrl+W 40034, Ctrl+X 40035), and what each command does.
class fvEditorFrameWndMenu
{
public:
    enum : int
    {
        CMD_EXIT = 40006,
        CMD_NOTHING = 40020,
        CMD_SCRIPT_EDITOR = 40021,
        CMD_REVERSED = 40036,
        CMD_CTRL_W = 40034,
        CMD_CTRL_X = 40035,
    };

    // Registers the menu and the accelerator table as the program's resources.
    static void RegisterResources();
    // Carries out a menu or accelerator command.
    static void OnCommand(fvEditorFrameWnd& frame, int command, bool accelerator);
};
