// fvEditorFrameWndMenu: the menu template, the accelerators and the commands of the main window.
#include "fvEditorFrameWndMenu.h"

#include "fvEditorFrameWnd.h"
#include "pfMenu.h"
#include "pfResource.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <iterator>

// Registers the main window's menu, accelerators and icon under fixed resource numbers, and
// carries out the commands they send. Table entries carry CMD_ values, which OnCommand switches
// on: exit becomes a frame message, the script editor goes through a toggle pointer, and what has
// no case is offered to the frame's debug menu before being reported.
void fvEditorFrameWndMenu::RegisterResources()
{
    static const pfMenuTemplateItem s_Menu[] = {
        {0, pfMF_POPUP, 0, "&File"},      {1, 0, CMD_EXIT, "E&xit\tAlt+F4"},
        {0, pfMF_POPUP, 0, "&View"},      {1, 0, CMD_SCRIPT_EDITOR, "Script &Editor"},
        {0, pfMF_POPUP, 0, "&Info"},      {0, pfMF_POPUP, 0, "&Tools"},
        {0, pfMF_POPUP, 0, "&Debugging"}, {1, 0, CMD_REVERSED, "Reversed"},
    };
    pfRegisterMenuResource(102, s_Menu, uint32_t(std::size(s_Menu)));
    static const pfAccel s_Accelerators[] = {
        {pfFVIRTKEY | pfFCONTROL, 'W', CMD_CTRL_W},
        {pfFVIRTKEY | pfFCONTROL, 'X', CMD_CTRL_X},
    };
    pfRegisterAcceleratorResource(104, s_Accelerators, uint32_t(std::size(s_Accelerators)));
    // The program's icon keeps the window layer's default look.
    pfRegisterIconResource(10103, nullptr);
}

void fvEditorFrameWndMenu::OnCommand(fvEditorFrameWnd& frame, int command, bool accelerator)
{
    // The low 16 bits name the command: 0x19C46 is handled as 0x9C46, which is 40006, CMD_EXIT.
    switch (command & 0xFFFF)
    {
    case CMD_EXIT:
        fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
        fwkFrameWnd::SetQuitRequested(true);
        return;
    case CMD_NOTHING:
        return;
    case CMD_SCRIPT_EDITOR:
        if (void (*toggle)() = fvEditorFrameWnd::GetToggleScriptEditor())
            toggle();
        return;
    default:
        // Ctrl+W, Ctrl+X and "Reversed" have no case above, so they arrive here too.
        if (frame.OfferToDebugMenu(command & 0xFFFF))
            return;
        qkREPORT(wdMSG_TODO, "[fvEditorFrameWnd] handle menu command (%d) -%s-", command & 0xFFFF,
                 accelerator ? "accelerator" : "menu");
    }
}
