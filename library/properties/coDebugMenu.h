// coDebugMenu: the debug-menu registry of commands, categories, toggle groups and toggles on the main window.
#pragma once

#include "pfWindowTypes.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// A toggle's callback: the new value of its boolean, or true for an item without one.
typedef void (*coDebugToggleCallback)(bool value);
// The callback of a callback item, with the two arguments given when the item was added.
typedef void (*coDebugItemCallback)(void* first, void* second);
// A command's callback.
typedef void (*coDebugCommandCallback)();

// Command numbers of the registry's items: toggles (and disabled and callback items) count from 6400,
// commands from 7400. There are fewer toggles than the gap between the two ranges.
enum : uint32_t
{
    coDEBUG_FIRST_TOGGLE_ID = 6400,
    coDEBUG_FIRST_COMMAND_ID = 7400,
    coDEBUG_MAX_TOGGLES = coDEBUG_FIRST_COMMAND_ID - coDEBUG_FIRST_TOGGLE_ID,
};

// Positions of the popups of the menu bar that receive the registry's entries.
enum : int32_t
{
    coDEBUG_BAR_COMMANDS = 2,
    coDEBUG_BAR_SKETCHES = 4,
    coDEBUG_BAR_VIEW2 = 6,
};

// Controllers and modules add debugging commands, toggles bound to booleans and grouping submenus to the menu
// bar of the program's main window; the frame window hands every menu command back to the registry. Without a
// menu bar (the game) toggles, commands and categories are still recorded and numbered, so that their ids stay
// the same, but no menu item exists and toggle groups are not recorded.
class coDebugMenu
{
public:
    // Makes this the process-wide registry; the bar may be null.
    coDebugMenu(pfWnd window, pfMenu menuBar);
    // Frees the tables (the menus belong to the window) and withdraws the process-wide pointer.
    ~coDebugMenu();
    coDebugMenu(const coDebugMenu&) = delete;
    coDebugMenu& operator=(const coDebugMenu&) = delete;

    // The process-wide registry, or null.
    static coDebugMenu* Get();

    // A command category under the commands popup; a second category of the same name (ignoring case) is not made.
    void AddCategory(const char* name);
    // A command in a category; nothing is added, and no id taken, when the category does not exist.
    void AddCommand(const char* categoryName, const char* label, coDebugCommandCallback callback);
    // A command directly in the commands popup of the bar.
    void AddTopCommand(const char* label, coDebugCommandCallback callback);
    // The common step: an item in the popup given, or in the bar's popup at the position when none is.
    void InsertCommand(int32_t barPosition, const char* label, coDebugCommandCallback callback, pfMenu popup);

    // A submenu named name in the bar's popup at the position; nothing without a menu bar.
    void InsertToggleGroup(int32_t barPosition, const char* name);
    void AddSketchToggleGroup(const char* name) { InsertToggleGroup(coDEBUG_BAR_SKETCHES, name); }
    void AddView2ToggleGroup(const char* name) { InsertToggleGroup(coDEBUG_BAR_VIEW2, name); }

    // A check item bound to a boolean, in the named group's submenu (kept without an item when the group is
    // unknown); choosing it inverts the boolean and calls the callback with the new value.
    void InsertToggle(int32_t barPosition, const char* groupName, const char* label, bool* value,
                      coDebugToggleCallback callback);
    void AddSketchToggle(const char* groupName, const char* label, bool* value, coDebugToggleCallback callback)
    {
        InsertToggle(coDEBUG_BAR_SKETCHES, groupName, label, value, callback);
    }
    void AddView2Toggle(const char* groupName, const char* label, bool* value, coDebugToggleCallback callback)
    {
        InsertToggle(coDEBUG_BAR_VIEW2, groupName, label, value, callback);
    }
    // A greyed item without a boolean.
    void InsertDisabledItem(int32_t barPosition, const char* groupName, const char* label,
                            coDebugToggleCallback callback);
    void AddSketchDisabledItem(const char* groupName, const char* label, coDebugToggleCallback callback)
    {
        InsertDisabledItem(coDEBUG_BAR_SKETCHES, groupName, label, callback);
    }
    // An item that calls a two-argument callback with the arguments given here.
    void InsertCallbackItem(int32_t barPosition, const char* groupName, const char* label, void* first, void* second,
                            coDebugItemCallback callback);
    void AddSketchCallbackItem(const char* groupName, const char* label, void* first, void* second,
                               coDebugItemCallback callback)
    {
        InsertCallbackItem(coDEBUG_BAR_SKETCHES, groupName, label, first, second, callback);
    }

    // Runs the entry of the command number (its low 16 bits); false when the number is none of the registry's.
    bool OnCommand(uint32_t commandId);
    // What the frame window's command handler calls: the process-wide registry's OnCommand, false without one.
    static bool HandleCommand(uint32_t commandId, bool fromAccelerator);

    uint32_t GetToggleCount() const { return uint32_t(m_Toggles.size()); }
    uint32_t GetToggleGroupCount() const { return uint32_t(m_Groups.size()); }
    uint32_t GetCommandCount() const { return uint32_t(m_Commands.size()); }
    uint32_t GetCategoryCount() const { return uint32_t(m_Categories.size()); }
    // The popup of a category (null without a menu bar or for an unknown name).
    pfMenu GetCategoryPopup(const char* name) const;
    // The submenu of a toggle group, found as the toggle insertions find it.
    pfMenu GetToggleGroupPopup(int32_t barPosition, const char* name) const;

private:
    struct ToggleEntry
    {
        uint32_t m_Id = 0;
        int32_t m_ItemPosition = -1;
        bool* m_Value = nullptr;
        void* m_First = nullptr;
        void* m_Second = nullptr;
        uint32_t m_Kind = 0;
        coDebugToggleCallback m_Callback = nullptr;
        coDebugItemCallback m_ItemCallback = nullptr;
        pfMenu m_Popup = nullptr;
    };
    struct ToggleGroup
    {
        uint32_t m_Index = 0;
        int32_t m_BarPosition = 0;
        int32_t m_Position = -1;
        qkString m_Name;
        pfMenu m_Popup = nullptr;
    };
    struct Command
    {
        uint32_t m_Id = 0;
        coDebugCommandCallback m_Callback = nullptr;
    };
    struct Category
    {
        uint32_t m_Index = 0;
        qkString m_Name;
        pfMenu m_Popup = nullptr;
    };

    // Appends a toggle entry and, with a bar and a popup, its item with the flags; false when the table is full.
    bool AppendToggle(int32_t barPosition, const char* groupName, const char* label, uint32_t flags,
                      ToggleEntry& entry);
    const Category* FindCategory(const char* name) const;

    pfWnd m_Window = nullptr;
    pfMenu m_MenuBar = nullptr;
    qkVector<ToggleEntry> m_Toggles;
    qkVector<ToggleGroup> m_Groups;
    qkVector<Command> m_Commands;
    qkVector<Category> m_Categories;
};
