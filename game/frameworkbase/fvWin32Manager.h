// fvWin32Manager: the frame's Win32 manager, whose quit also deletes every window object it holds.
#pragma once

#include "qoWin32Manager.h"

// The program's Win32 manager as the frame's start-up makes it: quitting clears the manager's state and
// then deletes every window object; everything else is the overlay layer's manager.
class fvWin32Manager : public qoWin32Manager
{
public:
    void OnQuit() override;
};
