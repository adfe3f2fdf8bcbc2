// pfAccelerator: accelerator tables and the translation of key messages into commands.
#include "pfAccelerator.h"

#include "pfMenu.h"
#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWindow.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <algorithm>

using namespace pfWindowInternal;

// Keeps accelerator tables in the shared window state under numeric ids, which the handles wrap,
// and matches key messages against them. Creation copies the entries, so the caller's array may go
// away afterwards. The other calls look the table up by id, so an unknown or destroyed handle is
// simply not found. Translation sends the command of the first matching entry.
pfAccelTable pfCreateAcceleratorTable(const pfAccel* entries, uint32_t count)
{
    Choose();
    if (entries == nullptr || count == 0)
    {
        SetError(pfERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& state = Get();
    const uintptr_t id = state.m_NextId++;
    state.m_Accels[id] = std::vector<pfAccel>(entries, entries + count);
    return HandleOf<pfAccelTable>(id);
}

bool pfDestroyAcceleratorTable(pfAccelTable table)
{
    if (Get().m_Accels.erase(IdOf(table)) == 0)
    {
        SetError(pfERROR_INVALID_ACCEL);
        return false;
    }
    return true;
}

uint32_t pfCopyAcceleratorTable(pfAccelTable table, pfAccel* entries, uint32_t size)
{
    auto found = Get().m_Accels.find(IdOf(table));
    if (found == Get().m_Accels.end())
        return 0;
    const std::vector<pfAccel>& list = found->second;
    if (entries != nullptr)
        std::copy_n(list.begin(), std::min<size_t>(size, list.size()), entries);
    // The full count, whatever was copied: with 5 entries and size 3, three are copied and 5 is
    // returned. A call with null entries thus tells how much room is needed.
    return static_cast<uint32_t>(list.size());
}

bool pfTranslateAccelerator(pfWnd window, pfAccelTable table, const pfMsg& msg)
{
    auto found = Get().m_Accels.find(IdOf(table));
    if (found == Get().m_Accels.end() || !pfIsWindow(window))
        return false;
    const bool keyDown = msg.m_Message == pfWM_KEYDOWN || msg.m_Message == pfWM_SYSKEYDOWN;
    const bool character = msg.m_Message == pfWM_CHAR || msg.m_Message == pfWM_SYSCHAR;
    if (!keyDown && !character)
        return false;
    uint8_t modifiers = 0;
    if (pfGetKeyState(pfVK_SHIFT) < 0)
        modifiers |= pfFSHIFT;
    if (pfGetKeyState(pfVK_CONTROL) < 0)
        modifiers |= pfFCONTROL;
    if (pfGetKeyState(pfVK_MENU) < 0)
        modifiers |= pfFALT;
    for (const pfAccel& entry : found->second)
    {
        const bool virtualKey = (entry.m_Flags & pfFVIRTKEY) != 0;
        bool match = false;
        // The modifiers must be equal, not merely included: an entry for Control does not match
        // while Shift is down too.
        if (virtualKey && keyDown)
            match = entry.m_Key == msg.m_WParam && (entry.m_Flags & (pfFSHIFT | pfFCONTROL | pfFALT)) == modifiers;
        else if (!virtualKey && character)
            match = entry.m_Key == msg.m_WParam;
        if (!match)
            continue;
        pfMenu menu = pfGetMenu(window);
        const uint32_t state = menu != nullptr ? pfGetMenuState(menu, entry.m_Command, pfMF_BYCOMMAND) : 0xFFFFFFFFu;
        // 0xFFFFFFFF stands for no menu or no such item, and the command is sent then. It is
        // tested first because its set bits would otherwise read as greyed.
        if (state == 0xFFFFFFFFu || (state & (pfMF_GRAYED | pfMF_DISABLED)) == 0)
            pfSendMessage(window, pfWM_COMMAND, pfMakeWParam(entry.m_Command, 1), 0);
        // Leaving at once also matters because the command's handler may destroy this table, after
        // which the loop's iterators would be invalid.
        return true;
    }
    return false;
}
