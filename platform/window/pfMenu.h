// pfMenu: menus as a model: bars and popups of items with command numbers, check marks and enabled states.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// Item flags (also the answers of pfGetMenuState) and the by-position flag of the item operations.
enum : uint32_t
{
    pfMF_STRING = 0x0000,
    pfMF_ENABLED = 0x0000,
    pfMF_UNCHECKED = 0x0000,
    pfMF_BYCOMMAND = 0x0000,
    pfMF_GRAYED = 0x0001,
    pfMF_DISABLED = 0x0002,
    pfMF_CHECKED = 0x0008,
    pfMF_POPUP = 0x0010,
    pfMF_SEPARATOR = 0x0800,
    pfMF_BYPOSITION = 0x0400,
};

// A menu bar (for a window) or a popup (an item's sub-menu, or a menu of its own). A menu item is a command
// (a number the window receives in pfWM_COMMAND), a popup or a separator. Operations that name an item "by
// command" search the menu and then its popups, depth first; "by position" counts the items from 0.
pfMenu pfCreateMenu();
pfMenu pfCreatePopupMenu();
// Destroys the menu and its popups (and takes it off its window); false, last error set, for no menu.
bool pfDestroyMenu(pfMenu menu);
bool pfIsMenu(pfMenu menu);
bool pfIsPopupMenu(pfMenu menu);
// Appends an item: with pfMF_POPUP the value is the popup menu (which the item then owns), else the command
// number. False for no menu, a popup that is no menu, already owned, or the menu itself or one holding it.
bool pfAppendMenu(pfMenu menu, uint32_t flags, uintptr_t idOrPopup, const char* text);
// Inserts before the item at the position (or named by command); at the end when there is none.
bool pfInsertMenu(pfMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text);
// Removes an item; pfDeleteMenu also destroys its popup, pfRemoveMenu gives the popup back to the caller.
bool pfRemoveMenu(pfMenu menu, uint32_t item, uint32_t flags);
bool pfDeleteMenu(pfMenu menu, uint32_t item, uint32_t flags);
// Replaces an item's text, flags and number (by position or command).
bool pfModifyMenu(pfMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text);
// The number of items; -1 for no menu.
int32_t pfGetMenuItemCount(pfMenu menu);
// The command number at the position; 0xFFFFFFFF for a popup, a missing item or no menu.
uint32_t pfGetMenuItemID(pfMenu menu, int32_t position);
// The popup at the position; null when the item is none.
pfMenu pfGetSubMenu(pfMenu menu, int32_t position);
// The item's flags (pfMF_GRAYED, pfMF_CHECKED, pfMF_POPUP, pfMF_SEPARATOR); 0xFFFFFFFF when there is none.
uint32_t pfGetMenuState(pfMenu menu, uint32_t item, uint32_t flags);
// Greys (pfMF_GRAYED), disables (pfMF_DISABLED) or enables the item; its previous state (pfMF_GRAYED |
// pfMF_DISABLED bits), or -1 when there is none.
int32_t pfEnableMenuItem(pfMenu menu, uint32_t item, uint32_t flags);
// Checks (pfMF_CHECKED) or unchecks the item; its previous check state, or -1 when there is none.
int32_t pfCheckMenuItem(pfMenu menu, uint32_t item, uint32_t flags);
// Copies the item's text into the buffer (cut to its size); the text's length, 0 when there is none.
uint32_t pfGetMenuString(pfMenu menu, uint32_t item, char* buffer, uint32_t size, uint32_t flags);

// A window's menu bar. pfSetMenu replaces it (the old one is kept, not destroyed; null removes the bar); false
// for a handle that is no window or a menu that is no menu. A menu is the bar of one window at most.
bool pfSetMenu(pfWnd window, pfMenu menu);
pfMenu pfGetMenu(pfWnd window);
bool pfDrawMenuBar(pfWnd window);
// Chooses a command from the window's menu, as a click on the item would: when its bar (or a popup under it)
// holds an enabled command item with that number, pfWM_COMMAND (number, notification 0) is posted to the
// window; true then. Without a menu bar the menu given is searched (a popup shown by its owner).
bool pfChooseMenuCommand(pfWnd window, pfMenu menu, uint32_t command);
// The number of menus that exist.
uint32_t pfGetMenuCount();
