// coDebugMenu: recording the debug entries, building their menu items and dispatching their commands.
#include "coDebugMenu.h"

#include "pfMenu.h"
#include "qkCString.h"
#include "qkReportError.h"

namespace {

// Keeps tables of debug entries behind one process-wide pointer and mirrors them as menu items
// when there is a menu bar. A toggle's or command's number is the first number of its range plus
// its index in the table, so OnCommand finds the entry by subtraction, and entries must not be
// removed or reordered. Groups and categories have to be added before the entries that name them,
// since the lookup happens at insertion. Menu choices come back through HandleCommand, which
// reaches the registry through the pointer.
coDebugMenu* g_DebugMenu = nullptr;

// Names of groups and categories are compared ignoring case; a missing name is the empty name.
bool IsSameName(const qkString& stored, const char* name)
{
    return qkStrICmp(stored.c_str(), name != nullptr ? name : "") == 0;
}

// The position of the item just appended to the popup, -1 when there is none.
int32_t LastPosition(pfMenu popup)
{
    const int32_t count = pfGetMenuItemCount(popup);
    return count > 0 ? count - 1 : -1;
}

} // namespace

coDebugMenu::coDebugMenu(pfWnd window, pfMenu menuBar) : m_Window(window), m_MenuBar(menuBar)
{
    // The registry made last is the one that Get and HandleCommand use; destroying an older one
    // leaves this pointer alone.
    g_DebugMenu = this;
}

coDebugMenu::~coDebugMenu()
{
    // A command that arrives after the frame window has gone finds no registry instead of a freed one.
    if (g_DebugMenu == this)
        g_DebugMenu = nullptr;
}

coDebugMenu* coDebugMenu::Get()
{
    return g_DebugMenu;
}

const coDebugMenu::Category* coDebugMenu::FindCategory(const char* name) const
{
    for (const Category& category : m_Categories)
        if (IsSameName(category.m_Name, name))
            return &category;
    return nullptr;
}

pfMenu coDebugMenu::GetCategoryPopup(const char* name) const
{
    const Category* category = FindCategory(name);
    return category != nullptr ? category->m_Popup : nullptr;
}

pfMenu coDebugMenu::GetToggleGroupPopup(int32_t barPosition, const char* name) const
{
    // The last group of that name at the position wins: names are not checked for duplicates.
    const ToggleGroup* found = nullptr;
    for (const ToggleGroup& group : m_Groups)
        if (group.m_BarPosition == barPosition && IsSameName(group.m_Name, name))
            found = &group;
    if (found == nullptr || m_MenuBar == nullptr)
        return nullptr;
    // The submenu is read back from the bar by the position recorded at insertion, so the items
    // before the group must keep their places.
    return pfGetSubMenu(pfGetSubMenu(m_MenuBar, barPosition), found->m_Position);
}

void coDebugMenu::AddCategory(const char* name)
{
    if (FindCategory(name) != nullptr)
        return;
    Category category;
    category.m_Index = uint32_t(m_Categories.size());
    category.m_Name = name != nullptr ? name : "";
    if (m_MenuBar != nullptr)
    {
        pfMenu popup = pfCreatePopupMenu();
        // With pfMF_POPUP the item argument carries the submenu's handle instead of a command
        // number.
        if (pfAppendMenu(pfGetSubMenu(m_MenuBar, coDEBUG_BAR_COMMANDS), pfMF_POPUP, reinterpret_cast<uintptr_t>(popup),
                         category.m_Name.c_str()))
            category.m_Popup = popup;
        else
            pfDestroyMenu(popup); // a popup no menu holds would outlive the window
    }
    // Recorded even without a popup, so that AddCommand still finds the category and its commands
    // take their numbers.
    m_Categories.push_back(category);
}

void coDebugMenu::AddCommand(const char* categoryName, const char* label, coDebugCommandCallback callback)
{
    const Category* category = FindCategory(categoryName);
    if (category == nullptr)
        return;
    // A category without a popup passes null, which InsertCommand takes as the bar's own popup.
    InsertCommand(coDEBUG_BAR_COMMANDS, label, callback, category->m_Popup);
}

void coDebugMenu::AddTopCommand(const char* label, coDebugCommandCallback callback)
{
    InsertCommand(coDEBUG_BAR_COMMANDS, label, callback, nullptr);
}

void coDebugMenu::InsertCommand(int32_t barPosition, const char* label, coDebugCommandCallback callback, pfMenu popup)
{
    Command command;
    // The size is read before the entry is pushed: the third command gets 7400 + 2 = 7402.
    command.m_Id = coDEBUG_FIRST_COMMAND_ID + uint32_t(m_Commands.size());
    command.m_Callback = callback;
    if (m_MenuBar != nullptr)
    {
        pfMenu target = popup != nullptr ? popup : pfGetSubMenu(m_MenuBar, barPosition);
        pfAppendMenu(target, pfMF_STRING, command.m_Id, label);
        pfDrawMenuBar(m_Window);
    }
    m_Commands.push_back(command);
}

void coDebugMenu::InsertToggleGroup(int32_t barPosition, const char* name)
{
    if (m_MenuBar == nullptr)
        return;
    ToggleGroup group;
    group.m_Index = uint32_t(m_Groups.size());
    group.m_BarPosition = barPosition;
    group.m_Name = name != nullptr ? name : "";
    pfMenu barPopup = pfGetSubMenu(m_MenuBar, barPosition);
    pfMenu popup = pfCreatePopupMenu();
    if (pfAppendMenu(barPopup, pfMF_POPUP, reinterpret_cast<uintptr_t>(popup), group.m_Name.c_str()))
    {
        // The new popup is the last item: if the bar's popup held three items before, the count is
        // now 4 and the position 3.
        group.m_Position = LastPosition(barPopup);
        group.m_Popup = popup;
    }
    else
    {
        // The bar has no popup there (the editor removes its "View2"): the group is recorded without a submenu.
        pfDestroyMenu(popup);
    }
    m_Groups.push_back(group);
}

bool coDebugMenu::AppendToggle(int32_t barPosition, const char* groupName, const char* label, uint32_t flags,
                               ToggleEntry& entry)
{
    // A thousandth toggle would take the first command's number and steal its command.
    if (m_Toggles.size() >= coDEBUG_MAX_TOGGLES)
    {
        qkREPORT(qkERR_WARNING, "Debug menu: too many toggles, \"%s\" is not added", label != nullptr ? label : "");
        return false;
    }
    // At most 999 toggles are held here, so the number is at most 7399, one below the first
    // command.
    entry.m_Id = coDEBUG_FIRST_TOGGLE_ID + uint32_t(m_Toggles.size());
    // The group is looked up now; one added later does not gather the toggles that named it
    // earlier.
    entry.m_Popup = GetToggleGroupPopup(barPosition, groupName);
    if (m_MenuBar != nullptr && entry.m_Popup != nullptr &&
        pfAppendMenu(entry.m_Popup, pfMF_STRING | flags, entry.m_Id, label))
        entry.m_ItemPosition = LastPosition(entry.m_Popup);
    // An entry without an item is recorded too, so the numbers of later toggles do not depend on
    // the menu.
    m_Toggles.push_back(entry);
    return true;
}

void coDebugMenu::InsertToggle(int32_t barPosition, const char* groupName, const char* label, bool* value,
                               coDebugToggleCallback callback)
{
    ToggleEntry entry;
    // OnCommand writes through this address later, so the boolean must stay alive as long as the
    // entry can be chosen.
    entry.m_Value = value;
    entry.m_Callback = callback;
    // The mark shows the boolean as it is now; afterwards OnCommand updates it, and a change made
    // elsewhere does not move it.
    const uint32_t flags = value != nullptr && *value ? uint32_t(pfMF_CHECKED) : uint32_t(pfMF_UNCHECKED);
    AppendToggle(barPosition, groupName, label, flags, entry);
}

void coDebugMenu::InsertDisabledItem(int32_t barPosition, const char* groupName, const char* label,
                                     coDebugToggleCallback callback)
{
    ToggleEntry entry;
    // With no boolean and kind 0, a command that does arrive for this entry runs the callback with
    // true.
    entry.m_Callback = callback;
    AppendToggle(barPosition, groupName, label, pfMF_GRAYED, entry);
}

void coDebugMenu::InsertCallbackItem(int32_t barPosition, const char* groupName, const char* label, void* first,
                                     void* second, coDebugItemCallback callback)
{
    ToggleEntry entry;
    entry.m_First = first;
    entry.m_Second = second;
    // Kind 1 sends OnCommand to m_ItemCallback. The boolean is tested before the kind, so m_Value
    // has to stay null here.
    entry.m_Kind = 1;
    entry.m_ItemCallback = callback;
    AppendToggle(barPosition, groupName, label, pfMF_STRING, entry);
}

bool coDebugMenu::OnCommand(uint32_t commandId)
{
    // The high bits are dropped: 0x11900 becomes 0x1900, which is 6400, the first toggle.
    const uint32_t id = commandId & 0xFFFFu;
    // A number in the range but past the table is not taken: with five toggles 6404 is the last
    // one, and 6405 falls through to false.
    if (id >= coDEBUG_FIRST_TOGGLE_ID && id - coDEBUG_FIRST_TOGGLE_ID < m_Toggles.size())
    {
        // Copied: a callback may add entries and move the table.
        const ToggleEntry entry = m_Toggles[id - coDEBUG_FIRST_TOGGLE_ID];
        if (entry.m_Value != nullptr)
        {
            *entry.m_Value = !*entry.m_Value;
            // Read before the callback runs, so the callback and the check mark get the same value
            // even if the callback changes the boolean again.
            const bool value = *entry.m_Value;
            if (entry.m_Callback != nullptr)
                entry.m_Callback(value);
            if (m_MenuBar != nullptr)
                pfCheckMenuItem(m_MenuBar, entry.m_Id, pfMF_BYCOMMAND | (value ? pfMF_CHECKED : pfMF_UNCHECKED));
        }
        else if (entry.m_Kind == 1)
        {
            if (entry.m_ItemCallback != nullptr)
                entry.m_ItemCallback(entry.m_First, entry.m_Second);
        }
        else if (entry.m_Callback != nullptr)
        {
            entry.m_Callback(true);
        }
        // The number belongs to the registry, so it counts as handled even when the entry has no
        // callback.
        return true;
    }
    if (id >= coDEBUG_FIRST_COMMAND_ID && id - coDEBUG_FIRST_COMMAND_ID < m_Commands.size())
    {
        // Only the callback is copied out, so it may add commands and move the table while it
        // runs.
        const coDebugCommandCallback callback = m_Commands[id - coDEBUG_FIRST_COMMAND_ID].m_Callback;
        if (callback != nullptr)
            callback();
        return true;
    }
    return false;
}

bool coDebugMenu::HandleCommand(uint32_t commandId, bool fromAccelerator)
{
    (void)fromAccelerator; // menu items and their accelerators run the same entry
    return g_DebugMenu != nullptr && g_DebugMenu->OnCommand(commandId);
}
