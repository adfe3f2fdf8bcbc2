// pfMenu: the menu model: bars and popups of command, popup and separator items.
#include "pfMenu.h"

#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <algorithm>
#include <cstring>

using namespace pfWindowInternal;

namespace {

// Builds and edits trees of menus, attaches them to windows and turns a chosen command into a
// pfWM_COMMAND message. Menus live in a shared table and refer to one another by id: an item names
// its popup, and the popup names its owner menu. A window and its bar are linked in both
// directions in the same way. Edits must keep both ends of these links in step. Most item
// functions go through Locate, and new items pass through MakeItem, which refuses popups that
// would break the tree.
pfMenu NewMenu(bool popup)
{
    Choose();
    State& state = Get();
    auto record = std::make_unique<MenuRecord>();
    record->m_Id = state.m_NextId++;
    record->m_IsPopup = popup;
    const uintptr_t id = record->m_Id;
    state.m_Menus[id] = std::move(record);
    return HandleOf<pfMenu>(id);
}

// The menu and index of an item, by position in this menu or by command anywhere below it.
bool Locate(MenuRecord* menu, uint32_t item, uint32_t flags, MenuRecord*& owner, size_t& index)
{
    if (menu == nullptr)
        return false;
    // A position counts in this menu alone and does not reach into popups.
    if ((flags & pfMF_BYPOSITION) != 0)
    {
        if (item >= menu->m_Items.size())
            return false;
        owner = menu;
        index = item;
        return true;
    }
    // The search goes depth first in item order and the first match wins: if a popup at position 0
    // holds command 100 and the bar has its own 100 at position 1, the popup's item is found.
    for (size_t i = 0; i < menu->m_Items.size(); ++i)
    {
        const MenuItem& entry = menu->m_Items[i];
        // Popup items are searched but do not match themselves, so they can be addressed by
        // position only.
        if ((entry.m_Flags & pfMF_POPUP) != 0)
        {
            if (Locate(FindMenu(HandleOf<pfMenu>(entry.m_Popup)), item, flags, owner, index))
                return true;
        }
        else if ((entry.m_Flags & pfMF_SEPARATOR) == 0 && entry.m_Command == item)
        {
            // The owner is the menu that directly holds the item, which may be a popup far below
            // the one searched.
            owner = menu;
            index = i;
            return true;
        }
    }
    return false;
}

// Whether the menu is the candidate or holds it at any depth.
bool Holds(uintptr_t menu, uintptr_t candidate)
{
    // Equality counts as holding, so a menu cannot become its own popup.
    if (menu == candidate)
        return true;
    MenuRecord* record = FindMenu(HandleOf<pfMenu>(menu));
    if (record == nullptr)
        return false;
    for (const MenuItem& entry : record->m_Items)
        if ((entry.m_Flags & pfMF_POPUP) != 0 && Holds(entry.m_Popup, candidate))
            return true;
    return false;
}

// Fills in the item without linking it: the caller sets the popup's m_OwnerMenu once the item has
// its place. The menu argument serves just the cycle check. On failure the error is set and no
// menu has changed.
bool MakeItem(MenuRecord* menu, uint32_t flags, uintptr_t idOrPopup, const char* text, MenuItem& item)
{
    item = MenuItem();
    // The mask drops the bits that tell how to find an item, such as pfMF_BYPOSITION.
    item.m_Flags = flags & (pfMF_GRAYED | pfMF_DISABLED | pfMF_CHECKED | pfMF_POPUP | pfMF_SEPARATOR);
    item.m_Text = text != nullptr ? text : "";
    if ((flags & pfMF_POPUP) != 0)
    {
        MenuRecord* popup = FindMenu(HandleOf<pfMenu>(idOrPopup));
        // A popup belongs to one item, is no window's bar, and never holds the menu it goes into.
        if (popup == nullptr || popup->m_OwnerMenu != 0 || popup->m_Window != 0 || Holds(idOrPopup, menu->m_Id))
        {
            SetError(pfERROR_INVALID_MENU);
            return false;
        }
        item.m_Popup = idOrPopup;
    }
    else
        item.m_Command = static_cast<uint32_t>(idOrPopup);
    return true;
}

} // namespace

pfMenu pfCreateMenu()
{
    return NewMenu(false);
}

pfMenu pfCreatePopupMenu()
{
    return NewMenu(true);
}

// Destroys the menu and the popups below it, after taking it off its window and out of its owner
// menu.
bool pfDestroyMenu(pfMenu menu)
{
    State& state = Get();
    MenuRecord* record = FindMenu(menu);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_MENU);
        return false;
    }
    const uintptr_t id = record->m_Id;
    // The popup ids are copied because the items go away with the record, before the popups are
    // destroyed.
    std::vector<uintptr_t> popups;
    for (const MenuItem& entry : record->m_Items)
        if ((entry.m_Flags & pfMF_POPUP) != 0)
            popups.push_back(entry.m_Popup);
    if (record->m_Window != 0)
    {
        WindowRecord* window = FindWindowById(record->m_Window);
        if (window != nullptr && window->m_Menu == id)
            window->m_Menu = 0;
    }
    if (record->m_OwnerMenu != 0)
    {
        MenuRecord* owner = FindMenu(HandleOf<pfMenu>(record->m_OwnerMenu));
        // Command items keep m_Popup at 0, so the item that opened this menu is the one removed.
        if (owner != nullptr)
            std::erase_if(owner->m_Items, [id](const MenuItem& entry) { return entry.m_Popup == id; });
    }
    state.m_Menus.erase(id);
    for (uintptr_t popup : popups)
    {
        MenuRecord* child = FindMenu(HandleOf<pfMenu>(popup));
        if (child != nullptr)
        {
            // The parent is already erased, so the child is cut loose before it is destroyed in
            // turn.
            child->m_OwnerMenu = 0;
            pfDestroyMenu(HandleOf<pfMenu>(popup));
        }
    }
    return true;
}

bool pfIsMenu(pfMenu menu)
{
    return FindMenu(menu) != nullptr;
}

bool pfIsPopupMenu(pfMenu menu)
{
    MenuRecord* record = FindMenu(menu);
    return record != nullptr && record->m_IsPopup;
}

bool pfAppendMenu(pfMenu menu, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    // The position lies past the end of the menu, so Locate fails and pfInsertMenu falls back to
    // appending.
    return pfInsertMenu(menu, 0xFFFFFFFFu, flags | pfMF_BYPOSITION, idOrPopup, text);
}

// The new item goes in front of the one found, which by command may be inside a nested popup. An
// item that is not found is no error: the new one goes to the end of the given menu. With three
// items, position 1 inserts before the second and position 7 appends at index 3.
bool pfInsertMenu(pfMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    MenuRecord* record = FindMenu(menu);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_MENU);
        return false;
    }
    MenuItem entry;
    // Checked before anything is linked, so a refused popup leaves the menus as they were.
    if (!MakeItem(record, flags, idOrPopup, text, entry))
        return false;
    MenuRecord* owner = record;
    size_t index = record->m_Items.size();
    if (!Locate(record, item, flags, owner, index))
    {
        owner = record;
        index = record->m_Items.size();
    }
    if (entry.m_Popup != 0)
    {
        MenuRecord* popup = FindMenu(HandleOf<pfMenu>(entry.m_Popup));
        popup->m_OwnerMenu = owner->m_Id;
        // A menu made by pfCreateMenu turns into a popup once it hangs under an item.
        popup->m_IsPopup = true;
    }
    owner->m_Items.insert(owner->m_Items.begin() + static_cast<std::ptrdiff_t>(index), entry);
    return true;
}

// Takes an item out for pfRemoveMenu and pfDeleteMenu, which differ in what becomes of its popup.
static bool TakeItem(pfMenu menu, uint32_t item, uint32_t flags, bool destroyPopup)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
    {
        SetError(pfERROR_INVALID_MENU);
        return false;
    }
    // Read before the erase, which destroys the item.
    const uintptr_t popup = owner->m_Items[index].m_Popup;
    owner->m_Items.erase(owner->m_Items.begin() + static_cast<std::ptrdiff_t>(index));
    MenuRecord* popupRecord = popup != 0 ? FindMenu(HandleOf<pfMenu>(popup)) : nullptr;
    if (popupRecord != nullptr)
    {
        // Without an owner the popup can be inserted elsewhere, and pfDestroyMenu has no owner
        // items left to search.
        popupRecord->m_OwnerMenu = 0;
        if (destroyPopup)
            pfDestroyMenu(HandleOf<pfMenu>(popup));
    }
    return true;
}

// The item's popup survives without an owner; its handle stays valid until it is destroyed.
bool pfRemoveMenu(pfMenu menu, uint32_t item, uint32_t flags)
{
    return TakeItem(menu, item, flags, false);
}

// The item's popup and the menus below it are destroyed, so their handles stop naming a menu.
bool pfDeleteMenu(pfMenu menu, uint32_t item, uint32_t flags)
{
    return TakeItem(menu, item, flags, true);
}

bool pfModifyMenu(pfMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
    {
        SetError(pfERROR_INVALID_MENU);
        return false;
    }
    MenuItem& current = owner->m_Items[index];
    const uintptr_t oldPopup = current.m_Popup;
    // An item that keeps its popup is changed in place, because MakeItem would refuse a popup that
    // already has an owner.
    if ((flags & pfMF_POPUP) != 0 && idOrPopup == oldPopup)
    {
        current.m_Flags = (flags & (pfMF_GRAYED | pfMF_DISABLED | pfMF_CHECKED)) | pfMF_POPUP;
        current.m_Text = text != nullptr ? text : "";
        return true;
    }
    MenuItem entry;
    // A refused replacement leaves the current item and its popup untouched.
    if (!MakeItem(owner, flags, idOrPopup, text, entry))
        return false;
    if (entry.m_Popup != 0)
        FindMenu(HandleOf<pfMenu>(entry.m_Popup))->m_OwnerMenu = owner->m_Id;
    // The slot must be overwritten before the old popup goes: pfDestroyMenu removes the owner's
    // items that name the popup and would otherwise delete this one.
    owner->m_Items[index] = entry;
    if (oldPopup != 0)
        pfDestroyMenu(HandleOf<pfMenu>(oldPopup));
    return true;
}

// An unknown menu gives -1, which sets it apart from an empty one with 0.
int32_t pfGetMenuItemCount(pfMenu menu)
{
    MenuRecord* record = FindMenu(menu);
    return record != nullptr ? static_cast<int32_t>(record->m_Items.size()) : -1;
}

// 0xFFFFFFFF answers both for a popup item and for a position or menu that does not exist.
uint32_t pfGetMenuItemID(pfMenu menu, int32_t position)
{
    MenuRecord* record = FindMenu(menu);
    if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->m_Items.size())
        return 0xFFFFFFFFu;
    const MenuItem& entry = record->m_Items[static_cast<size_t>(position)];
    return (entry.m_Flags & pfMF_POPUP) != 0 ? 0xFFFFFFFFu : entry.m_Command;
}

pfMenu pfGetSubMenu(pfMenu menu, int32_t position)
{
    MenuRecord* record = FindMenu(menu);
    if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->m_Items.size())
        return nullptr;
    return HandleOf<pfMenu>(record->m_Items[static_cast<size_t>(position)].m_Popup);
}

// Returns the stored flags, or 0xFFFFFFFF if there is no such item.
uint32_t pfGetMenuState(pfMenu menu, uint32_t item, uint32_t flags)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
        return 0xFFFFFFFFu;
    return owner->m_Items[index].m_Flags;
}

// Replaces both the grayed and disabled bits and returns the earlier ones, or -1 without an item.
// Passing neither bit enables the item: on a grayed one that returns pfMF_GRAYED.
int32_t pfEnableMenuItem(pfMenu menu, uint32_t item, uint32_t flags)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
        return -1;
    MenuItem& entry = owner->m_Items[index];
    const int32_t previous = static_cast<int32_t>(entry.m_Flags & (pfMF_GRAYED | pfMF_DISABLED));
    entry.m_Flags = (entry.m_Flags & ~(pfMF_GRAYED | pfMF_DISABLED)) | (flags & (pfMF_GRAYED | pfMF_DISABLED));
    return previous;
}

// Works like pfEnableMenuItem for the check mark: flags without pfMF_CHECKED remove it.
int32_t pfCheckMenuItem(pfMenu menu, uint32_t item, uint32_t flags)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
        return -1;
    MenuItem& entry = owner->m_Items[index];
    const int32_t previous = static_cast<int32_t>(entry.m_Flags & pfMF_CHECKED);
    entry.m_Flags = (entry.m_Flags & ~pfMF_CHECKED) | (flags & pfMF_CHECKED);
    return previous;
}

uint32_t pfGetMenuString(pfMenu menu, uint32_t item, char* buffer, uint32_t size, uint32_t flags)
{
    MenuRecord* owner = nullptr;
    size_t index = 0;
    // Emptied first, so the caller reads an empty string when the item is not found.
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    if (!Locate(FindMenu(menu), item, flags, owner, index))
        return 0;
    const std::string& text = owner->m_Items[index].m_Text;
    if (buffer != nullptr && size > 0)
    {
        // One byte is kept for the final zero. The return value is the full length even if the
        // copy is cut: "Open" with size 3 gives "Op" and returns 4, and a null buffer asks for the
        // length alone.
        const size_t count = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = 0;
    }
    return static_cast<uint32_t>(text.size());
}

// Makes the menu the window's bar, or takes the bar off for a null menu. The bar it replaces is
// detached, not destroyed.
bool pfSetMenu(pfWnd window, pfMenu menu)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    MenuRecord* menuRecord = nullptr;
    if (menu != nullptr)
    {
        menuRecord = FindMenu(menu);
        // Refuses a menu that hangs under an item or is another window's bar; setting the window's
        // own bar again is accepted.
        if (menuRecord == nullptr || menuRecord->m_OwnerMenu != 0 ||
            (menuRecord->m_Window != 0 && menuRecord->m_Window != record->m_Id))
        {
            SetError(pfERROR_INVALID_MENU);
            return false;
        }
    }
    // The old bar is unlinked before the new one is linked. When both are the same menu, the
    // reverse order would leave its m_Window at 0.
    MenuRecord* old = FindMenu(HandleOf<pfMenu>(record->m_Menu));
    if (old != nullptr)
        old->m_Window = 0;
    record->m_Menu = IdOf(menu);
    if (menuRecord != nullptr)
        menuRecord->m_Window = record->m_Id;
    return true;
}

pfMenu pfGetMenu(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? HandleOf<pfMenu>(record->m_Menu) : nullptr;
}

// Checks the handle and draws nothing.
bool pfDrawMenuBar(pfWnd window)
{
    if (!pfIsWindow(window))
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    return true;
}

bool pfChooseMenuCommand(pfWnd window, pfMenu menu, uint32_t command)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    // The window's own bar takes precedence; the menu passed in is searched only if the window has
    // none.
    pfMenu searched = record->m_Menu != 0 ? HandleOf<pfMenu>(record->m_Menu) : menu;
    MenuRecord* owner = nullptr;
    size_t index = 0;
    if (!Locate(FindMenu(searched), command, pfMF_BYCOMMAND, owner, index))
        return false;
    // A grayed or disabled item posts nothing and sets no error here.
    if ((owner->m_Items[index].m_Flags & (pfMF_GRAYED | pfMF_DISABLED)) != 0)
        return false;
    return pfPostMessage(window, pfWM_COMMAND, pfMakeWParam(command, 0), 0);
}

// Counts bars, attached popups and menus that belong to nothing alike.
uint32_t pfGetMenuCount()
{
    return static_cast<uint32_t>(Get().m_Menus.size());
}
