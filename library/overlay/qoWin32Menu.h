// qoWin32Menu: the holder of a window's menu, which destroys the menu when it is released.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// Owns one menu loaded from the program's resources and set on a window.
class qoWin32Menu
{
public:
    qoWin32Menu() = default;
    ~qoWin32Menu();
    qoWin32Menu(const qoWin32Menu&) = delete;
    qoWin32Menu& operator=(const qoWin32Menu&) = delete;

    // Destroys any menu the window still has, loads the menu resource from the program's instance (through
    // the window manager) and sets it on the window. Always true: a menu that cannot be loaded or set has shown
    // the last-error box, and the window keeps no menu.
    bool Setup(pfWnd window, uint32_t resourceId);
    pfMenu GetMenu() const { return m_Menu; }

private:
    pfMenu m_Menu = nullptr;
};
