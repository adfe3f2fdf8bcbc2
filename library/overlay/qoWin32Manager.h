// qoWin32Manager: the program's single owner of native windows, its main window and its message loop.
#pragma once

#include "pfWindowTypes.h"
#include "qkString.h"
#include "qkTree.h"
#include "qkUniString.h"

#include <cstdint>

class qoMemoryMonitor;
class qoWin32;
class qoWin32Window;

// What Create needs to make the main window. A null window procedure selects the manager's main window
// procedure (the wide one when the wide title is not empty); resource numbers of 0 ask for no resource.
struct qoWin32ManagerParams
{
    pfInstance m_Instance = nullptr;
    pfInstance m_PreviousInstance = nullptr;
    int32_t m_ShowCommand = 1;
    const char* m_CommandLine = nullptr;
    uint32_t m_CursorResource = 0;
    bool m_CommonControls = false;
    qkString m_Title;
    qkUniString m_WideTitle;
    uint32_t m_ClassStyle = 0;
    uint32_t m_Style = 0;
    uint32_t m_ExStyle = 0;
    uint32_t m_IconResource = 0;
    uint32_t m_SmallIconResource = 0;
    uint32_t m_MenuResource = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    pfBrush m_Background = nullptr;
    pfWndProc m_WindowProc = nullptr;
};

// Registers the main window class, creates the main window as a qoWin32Window, keeps every window object of
// the overlay layer under an identifier (the object tree's: a 16-bit value of the caller in the high half,
// a running count in the low half), turns window messages into the objects' event operations through one
// control procedure, and runs a plain message loop with an idle step. One manager exists at a time.
class qoWin32Manager : public qkTree
{
public:
    qoWin32Manager();
    ~qoWin32Manager() override;

    // The program-wide manager, or null.
    static qoWin32Manager* Get() { return s_Manager; }
    static const char* GetMainClassName() { return "qoWin32Manager_MainClassName"; }

    // Destroys every held object, last identifier first, and empties the tree (the tree's own Clear, which
    // the manager's Clear below replaces with the forgetting of its state). The tree's AddNode adds an object
    // (identifier, -1 for a null object; attached to the parent when one is given).
    virtual void DeleteAll();
    // Registers the class and creates the main window (shown with the show command and updated, with its menu
    // when one is given). False when the class cannot be registered or the window or its menu cannot be made.
    virtual bool Create(const qoWin32ManagerParams& params);
    // Forgets the created, quit and second flags, the 16-bit value and the instance; destroys the memory
    // monitor. The held objects stay (DeleteAll destroys them).
    void Clear() override;
    virtual bool OnCreated(const qoWin32ManagerParams& params);
    virtual void OnQuit();
    // The message loop: pfWM_QUIT ends it with its code; an empty queue runs the memory monitor's step and Idle.
    // Each pass also runs the desktop's pending events (DispatchMessages).
    virtual int32_t Run();
    // One pass of the program's messages, for Run and for a frame's own loop: every window message that waits
    // is translated and dispatched, then the desktop layer's pending events run (the desktop's windows live
    // beside the program's own; a call that returns at once when the desktop layer is not started). True when
    // pfWM_QUIT came, its code in exitCode; handled, when given, counts the window messages.
    static bool DispatchMessages(int32_t& exitCode, uint32_t* handled = nullptr);
    virtual void Idle();
    virtual void OnActivate(bool active, int32_t value);

    void Quit();

    pfInstance GetInstance() const { return m_Instance; }
    pfWnd GetMainWindow() const { return m_MainWindow; }
    int32_t GetMainWindowId() const { return m_MainWindowId; }
    qoWin32* GetObject(int32_t id) const;
    qoWin32Window* GetMainObject() const;
    qoWin32* FindObject(pfWnd window) const;

    bool IsCreated() const { return m_Created; }
    bool IsQuit() const { return m_Quit; }

    qoMemoryMonitor* GetMemoryMonitor() const { return m_MemoryMonitor; }
    // Makes the memory monitor when there is none (reset: inactive).
    qoMemoryMonitor* CreateMemoryMonitor();

    // The resource loaders: 32512 is the standard icon or arrow; 0 asks for none; another number a resource
    // of the program. A resource that cannot be loaded shows the last-error box and gives null.
    pfIcon LoadIconResource(uint32_t id) const;
    pfCursor LoadCursorResource(uint32_t id) const;
    pfMenu LoadMenuResource(uint32_t id) const;

    static intptr_t MainWindowProcA(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
    static intptr_t MainWindowProcW(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
    static intptr_t ControlProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);

private:
    static intptr_t MainWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam, bool wide);

    static qoWin32Manager* s_Manager;

    qkString m_String;
    qoMemoryMonitor* m_MemoryMonitor = nullptr;
    bool m_Created = false;
    bool m_Quit = false;
    uint16_t m_Value16 = 0;
    bool m_SecondFlag = false;
    pfInstance m_Instance = nullptr;
    int32_t m_MainWindowId = -1;
    pfWnd m_MainWindow = nullptr;
};
