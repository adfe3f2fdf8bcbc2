// qoWin32Menu: the holder of a window's menu.
#include "qoWin32Menu.h"

#include "pfMenu.h"
#include "qoWin32Api.h"
#include "qoWin32Manager.h"

qoWin32Menu::~qoWin32Menu()
{
    // A window destroyed first has taken its menu with it.
    if (m_Menu != nullptr && pfIsMenu(m_Menu))
        qoWin32Api::DestroyMenu(m_Menu);
    m_Menu = nullptr;
}

bool qoWin32Menu::Setup(pfWnd window, uint32_t resourceId)
{
    pfMenu old = qoWin32Api::GetMenu(window);
    if (old != nullptr)
        qoWin32Api::DestroyMenu(old);
    qoWin32Manager* manager = qoWin32Manager::Get();
    m_Menu = manager != nullptr ? manager->LoadMenuResource(resourceId) : nullptr;
    // A menu that cannot be loaded has shown the last-error box already; the window goes on without a menu,
    // and the set-up still answers true, so that the main window's creation is not refused for it.
    if (m_Menu != nullptr)
        qoWin32Api::SetMenu(window, m_Menu);
    return true;
}
