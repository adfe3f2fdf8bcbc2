// pfAccelerator: accelerator tables, the command table that turns key combinations into menu commands.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// Entry flags: the key is a virtual key (else a character), and the modifiers it needs.
enum : uint8_t
{
    pfFVIRTKEY = 0x01,
    pfFSHIFT = 0x04,
    pfFCONTROL = 0x08,
    pfFALT = 0x10,
};

struct pfAccel
{
    uint8_t m_Flags = 0;
    uint16_t m_Key = 0;
    uint16_t m_Command = 0;
};

// Makes a table from the entries (copied); null, last error set, for none.
pfAccelTable pfCreateAcceleratorTable(const pfAccel* entries, uint32_t count);
bool pfDestroyAcceleratorTable(pfAccelTable table);
// The number of entries (copied into entries when not null, at most size); 0 for no table.
uint32_t pfCopyAcceleratorTable(pfAccelTable table, pfAccel* entries, uint32_t size);
// When the message is a key-down (virtual-key entries, with exactly the entry's modifiers down) or a
// character (character entries) of an entry, sends pfWM_COMMAND (command, notification 1) to the window and
// answers true; a command whose item is greyed in the window's menu is not sent, but the key is still taken.
bool pfTranslateAccelerator(pfWnd window, pfAccelTable table, const pfMsg& msg);
