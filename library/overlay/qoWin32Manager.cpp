// qoWin32Manager: the program's owner of native windows, its main window procedures and message loop.
#include "qoWin32Manager.h"

#include "pfDesktopApp.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qkMem.h"
#include "qkShowLastError.h"
#include "qoMemoryMonitor.h"
#include "qoWin32.h"
#include "qoWin32Api.h"
#include "qoWin32Callbacks.h"
#include "qoWin32Window.h"

// The window procedures are static functions that get no object, so they reach the manager through
// this pointer. The constructor sets it and the destructor takes it back.
qoWin32Manager* qoWin32Manager::s_Manager = nullptr;

qoWin32Manager::qoWin32Manager()
{
    // Published at once, before Create, because window messages already arrive while the main
    // window is being made.
    s_Manager = this;
    qkMem* mem = qkMem::Get();
    // The memory manager may be absent. Categories 29 and 30 are the numbers the overlay code
    // passes to qkNEW, for example 30 for the main window object in Create.
    if (mem != nullptr)
    {
        mem->SetCategory(29, "Overlay", 0, 64, 32);
        mem->SetCategory(30, "Overlay Win32", 0, 64, 32);
        mem->SetCategory(31, "Localisation", 0, 64, 32);
    }
}

qoWin32Manager::~qoWin32Manager()
{
    if (m_MemoryMonitor != nullptr)
    {
        qkDELETE(m_MemoryMonitor);
        m_MemoryMonitor = nullptr;
    }
    m_String.Free();
    // The objects go while the manager is still published: their destruction gives the windows their first
    // procedures back.
    qkTree::Clear();
    // The program-wide main window is withdrawn only if it is still this manager's. The null test
    // keeps a manager that never made a window from touching it.
    if (pfGetMainWindow() == m_MainWindow && m_MainWindow != nullptr)
        pfSetMainWindow(nullptr);
    // A manager constructed later has replaced the pointer and stays published.
    if (s_Manager == this)
        s_Manager = nullptr;
}

// Registers a class, puts a window object into the tree, makes its native window, subclasses it,
// sets the menu and shows it. A non-empty wide title selects the wide calls all the way through;
// class, window and default procedure must agree on this.
bool qoWin32Manager::Create(const qoWin32ManagerParams& params)
{
    // The common controls need no start-up on this platform; the flag is kept for the callers.
    const bool wide = !params.m_WideTitle.IsEmpty();
    // Must be set before the loaders below run, as they read m_Instance to find the program's own
    // resources.
    m_Instance = params.m_Instance;
    bool created = false;
    uint32_t atom = 0;
    if (wide)
    {
        pfWindowClassW windowClass;
        windowClass.m_Style = params.m_ClassStyle;
        windowClass.m_Proc = params.m_WindowProc != nullptr ? params.m_WindowProc : MainWindowProcW;
        windowClass.m_Instance = params.m_Instance;
        windowClass.m_Icon = LoadIconResource(params.m_IconResource);
        windowClass.m_Cursor = LoadCursorResource(params.m_CursorResource);
        windowClass.m_SmallIcon = LoadIconResource(params.m_SmallIconResource);
        windowClass.m_Background = params.m_Background;
        // The window is created by this name further down, so both texts must stay the same. The
        // narrow branch takes its name from GetMainClassName in both places.
        windowClass.m_ClassName = u"qoWin32Manager_MainClassName";
        atom = qoWin32Api::RegisterClassW(windowClass);
    }
    else
    {
        pfWindowClass windowClass;
        windowClass.m_Style = params.m_ClassStyle;
        windowClass.m_Proc = params.m_WindowProc != nullptr ? params.m_WindowProc : MainWindowProcA;
        windowClass.m_Instance = params.m_Instance;
        windowClass.m_Icon = LoadIconResource(params.m_IconResource);
        windowClass.m_Cursor = LoadCursorResource(params.m_CursorResource);
        windowClass.m_SmallIcon = LoadIconResource(params.m_SmallIconResource);
        windowClass.m_Background = params.m_Background;
        windowClass.m_ClassName = GetMainClassName();
        atom = qoWin32Api::RegisterClass(windowClass);
    }
    // An atom of 0 has already shown the error box in RegisterClass, so Create just falls through
    // to the false answer.
    if (atom != 0)
    {
        qoWin32Window* main = qkNEW(30, qoWin32Window);
        // From here the tree owns the object. An identifier of -1 means it was not taken in, so it
        // has to be deleted here.
        const int32_t id = main != nullptr ? AddNode(nullptr, main, 0) : -1;
        if (id == -1 && main != nullptr)
            qkDELETE(main);
        if (id != -1)
        {
            // The identifier is kept on both sides: the object knows its own, and GetMainObject
            // looks the object up by m_MainWindowId.
            main->SetId(id);
            m_MainWindowId = id;
            bool made = false;
            if (wide)
                made = main->CreateMainW(params.m_Instance, params.m_WideTitle.c_str(), params.m_X, params.m_Y,
                                         params.m_Width, params.m_Height, false, u"qoWin32Manager_MainClassName",
                                         params.m_Style, params.m_ExStyle, nullptr);
            else
                made = main->CreateMain(params.m_Instance, params.m_Title.c_str(), params.m_X, params.m_Y,
                                        params.m_Width, params.m_Height, false, GetMainClassName(), params.m_Style,
                                        params.m_ExStyle, nullptr);
            if (made)
            {
                m_MainWindow = main->GetWindow();
                pfSetMainWindow(m_MainWindow);
                // ControlProc now gets each message first and then passes it to the procedure the
                // class was registered with, by default MainWindowProcA or MainWindowProcW. Both
                // therefore see the main window's messages. It has to follow the creation, since
                // ControlProc finds the object by its stored handle.
                main->Subclass(ControlProc);
                // A missing menu resource shows the last-error box and the window goes on without a menu.
                if (params.m_MenuResource != 0)
                    main->SetMenu(params.m_MenuResource);
                created = true;
                // Shown last, so the messages that showing and updating cause already meet the
                // control procedure and the menu.
                main->Show(params.m_ShowCommand);
                main->Update();
            }
        }
    }
    m_Created = created;
    // OnCreated runs only when the window was made. If it answers false, Create reports false
    // although IsCreated stays true.
    return m_Created && OnCreated(params);
}

void qoWin32Manager::DeleteAll()
{
    // The qualified name is needed: a plain Clear() would call the manager's own version, which
    // keeps the objects.
    qkTree::Clear();
}

// The main window's handle and identifier are not touched, so GetMainWindow and GetMainObject go
// on working afterwards.
void qoWin32Manager::Clear()
{
    m_Created = false;
    m_Quit = false;
    m_SecondFlag = false;
    m_Value16 = 0;
    m_Instance = nullptr;
    if (m_MemoryMonitor != nullptr)
    {
        qkDELETE(m_MemoryMonitor);
        m_MemoryMonitor = nullptr;
    }
}

bool qoWin32Manager::OnCreated(const qoWin32ManagerParams&)
{
    return true;
}

void qoWin32Manager::OnQuit() {}

int32_t qoWin32Manager::Run()
{
    for (;;)
    {
        int32_t exitCode = 0;
        uint32_t handled = 0;
        if (DispatchMessages(exitCode, &handled))
            return exitCode;
        // Idle work runs only after a pass that found no window message. With three messages
        // waiting, the first pass handles 3 and skips it; the next finds 0 and runs the monitor
        // and Idle. The loop itself doesn't wait, so without messages Idle is called over and
        // over.
        if (handled == 0)
        {
            if (m_MemoryMonitor != nullptr && m_MemoryMonitor->IsActive())
                m_MemoryMonitor->Update();
            Idle();
        }
    }
}

bool qoWin32Manager::DispatchMessages(int32_t& exitCode, uint32_t* handled)
{
    uint32_t count = 0;
    pfMsg msg;
    // Runs until the queue is empty, so messages that a handler posts during the pass are taken in
    // the same pass.
    while (pfPeekMessage(msg, true))
    {
        // The quit message ends the pass at once: it is neither counted nor dispatched, and the
        // desktop's pending events are not run any more. The code is the one given to
        // pfPostQuitMessage, 0 from MainWindowProc.
        if (msg.m_Message == pfWM_QUIT)
        {
            exitCode = static_cast<int32_t>(msg.m_WParam);
            if (handled != nullptr)
                *handled = count;
            return true;
        }
        ++count;
        pfTranslateMessage(msg);
        pfDispatchMessage(msg);
    }
    if (handled != nullptr)
        *handled = count;
    pfDesktopApp::DispatchPending();
    return false;
}

void qoWin32Manager::Idle() {}

void qoWin32Manager::OnActivate(bool, int32_t) {}

// Only sets the flag and calls the hook; it does not end Run. The loop ends by way of the window:
// closing destroys it, pfWM_DESTROY posts the quit message and DispatchMessages finds that.
void qoWin32Manager::Quit()
{
    m_Quit = true;
    OnQuit();
}

qoWin32* qoWin32Manager::GetObject(int32_t id) const
{
    // The tree holds general nodes, so the cast gives null for a node that is not a window object.
    return dynamic_cast<qoWin32*>(GetNode(id));
}

qoWin32Window* qoWin32Manager::GetMainObject() const
{
    return dynamic_cast<qoWin32Window*>(GetNode(m_MainWindowId));
}

qoWin32* qoWin32Manager::FindObject(pfWnd window) const
{
    // An object whose window is not made yet holds a null handle, so a search for null would
    // wrongly match it.
    if (window == nullptr)
        return nullptr;
    // A plain walk over all nodes, and ControlProc makes it for each message, so its cost grows
    // with the number of objects.
    for (const auto& entry : GetNodes())
    {
        qoWin32* object = dynamic_cast<qoWin32*>(entry.second);
        if (object != nullptr && object->GetWindow() == window)
            return object;
    }
    return nullptr;
}

qoMemoryMonitor* qoWin32Manager::CreateMemoryMonitor()
{
    // The manager owns the monitor: Clear and the destructor delete it, and a pointer kept by a
    // caller ends there. Run picks it up once it is active.
    if (m_MemoryMonitor == nullptr)
        m_MemoryMonitor = qkNEW(29, qoMemoryMonitor);
    return m_MemoryMonitor;
}

pfIcon qoWin32Manager::LoadIconResource(uint32_t id) const
{
    // No resource asked for is not an error, so null comes back without the box.
    if (id == 0)
        return nullptr;
    // The standard icon belongs to the system and is loaded with a null instance; other numbers
    // are looked up in the program. So 32512 goes with null, and 101 would go with m_Instance.
    pfIcon icon = pfLoadIcon(id == pfIDI_APPLICATION ? nullptr : m_Instance, id);
    if (icon == nullptr)
        qkShowLastError();
    return icon;
}

pfCursor qoWin32Manager::LoadCursorResource(uint32_t id) const
{
    if (id == 0)
        return nullptr;
    // Same rule as for icons: the standard arrow comes from the system, other cursors from the
    // program's instance.
    pfCursor cursor = pfLoadCursor(id == pfIDC_ARROW ? nullptr : m_Instance, id);
    if (cursor == nullptr)
        qkShowLastError();
    return cursor;
}

pfMenu qoWin32Manager::LoadMenuResource(uint32_t id) const
{
    pfMenu menu = pfLoadMenu(m_Instance, id);
    if (menu == nullptr)
        qkShowLastError();
    return menu;
}

intptr_t qoWin32Manager::MainWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam, bool wide)
{
    qoWin32Manager* manager = s_Manager;
    // The default procedure has to be of the same kind, wide or narrow, as the registered class,
    // because text messages carry their strings in that form.
    auto fallback = [&]() {
        return wide ? pfDefWindowProcW(window, message, wparam, lparam)
                    : pfDefWindowProc(window, message, wparam, lparam);
    };
    // Messages can still come when no manager is published; the window then behaves like a plain
    // one.
    if (manager == nullptr)
        return fallback();
    switch (message)
    {
    // Posting the quit message is what makes Run return, here with code 0.
    case pfWM_DESTROY:
        pfPostQuitMessage(0);
        return 0;
    case pfWM_SIZE:
        // Minimising counts as losing activity. Other size changes are swallowed here; the object
        // hears of them through ControlProc.
        if (wparam == pfSIZE_MINIMIZED)
            manager->OnActivate(false, 0);
        return 0;
    case pfWM_ACTIVATE:
    case pfWM_POWER:
    case pfWM_POWERBROADCAST:
        return 0;
    // Activity follows the keyboard focus; pfWM_ACTIVATE above is answered without telling the
    // manager.
    case pfWM_SETFOCUS:
        manager->OnActivate(true, 0);
        return 0;
    case pfWM_KILLFOCUS:
    case pfWM_CANCELMODE:
        manager->OnActivate(false, 0);
        return 0;
    case pfWM_PAINT: {
        // The begin and end calls are made even without a main object: they mark the area as
        // painted, and without them the system would keep sending pfWM_PAINT.
        pfDC dc = pfBeginPaint(window);
        qoWin32Window* main = manager->GetMainObject();
        if (main != nullptr)
            main->OnPaint(dc);
        pfEndPaint(window, dc);
        return 0;
    }
    case pfWM_CLOSE:
        // The flag and the OnQuit hook come first, while the window still exists. The default
        // handling then destroys the window, which leads to pfWM_DESTROY above.
        manager->Quit();
        return fallback();
    case pfWM_SYSCOMMAND:
        // No screen saver and no monitor power-off while the program runs.
        if (wparam == pfSC_SCREENSAVE || wparam == pfSC_MONITORPOWER)
            return 0;
        return fallback();
    default:
        return fallback();
    }
}

intptr_t qoWin32Manager::MainWindowProcA(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return MainWindowProc(window, message, wparam, lparam, false);
}

intptr_t qoWin32Manager::MainWindowProcW(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return MainWindowProc(window, message, wparam, lparam, true);
}

// The procedure of subclassed windows: it finds the window's object, turns the message into one of
// its event operations and then hands the message on. The operations return nothing, so a handler
// cannot hold a message back.
intptr_t qoWin32Manager::ControlProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    qoWin32Manager* manager = s_Manager;
    qoWin32* object = manager != nullptr ? manager->FindObject(window) : nullptr;
    // Without an object there is no held procedure to pass the message to, so it is answered with
    // 0.
    if (object == nullptr)
        return 0;
    // The handler may take the object away; the message still goes on to the window's first procedure.
    pfWndProc previous = object->GetPreviousProc();
    // The halves are read as signed because positions can be negative: a low half of 0xFFFF gives
    // x = -1. For pfWM_SIZE the same two values are the width and height, and messages without
    // such a pair ignore them.
    const int32_t x = pfSignedLow(lparam), y = pfSignedHigh(lparam);
    switch (message)
    {
    case pfWM_CREATE:
    case pfWM_INITDIALOG:
        object->OnCreate();
        break;
    case pfWM_DESTROY:
        object->OnDestroy();
        break;
    case pfWM_MOVE:
        object->OnMove(x, y);
        break;
    case pfWM_SIZE:
        object->OnSize(static_cast<uint32_t>(wparam), x, y);
        break;
    case pfWM_SETFOCUS:
        object->OnFocus(1);
        break;
    case pfWM_KILLFOCUS:
        object->OnFocus(0);
        break;
    case pfWM_PAINT: {
        // pfGetDC, unlike pfBeginPaint, leaves the area marked as unpainted, so the window's first
        // procedure still finds it to paint.
        pfDC dc = pfGetDC(window);
        object->OnPaint(dc);
        pfReleaseDC(window, dc);
        break;
    }
    case pfWM_NOTIFY: {
        const pfNotifyHeader* header = reinterpret_cast<const pfNotifyHeader*>(lparam);
        // A control's notification arrives at its parent, so object is the parent here. The event
        // must go to the object of the sending control, and a control without one is passed over.
        qoWin32* source = header != nullptr ? manager->FindObject(header->m_From) : nullptr;
        if (source == nullptr)
            break;
        // The tab notification doesn't bring the new index, so it is read from the control.
        if (header->m_Code == pfTCN_SELCHANGE)
            source->OnEvent(qoEVENT_TAB_SELECTION, source->GetTabSelection(), -1, -1, -1);
        else if (header->m_Code == pfTVN_SELCHANGED)
        {
            // The header is the first part of the larger tree record. The cast is valid only for
            // this code, which is why the code is tested first.
            const pfTreeNotify* tree = reinterpret_cast<const pfTreeNotify*>(header);
            // Only a selection made by mouse or keyboard is reported. One set by the program stays
            // silent, so a handler that selects an item doesn't trigger itself.
            if (tree->m_Action == pfTVC_BYMOUSE || tree->m_Action == pfTVC_BYKEYBOARD)
                source->OnEvent(qoEVENT_TREE_SELECTION, tree->m_NewItem, tree->m_OldItem, -1, -1);
        }
        break;
    }
    case pfBM_SETCHECK: {
        // The object's own numbering is 1 for unchecked, 2 for checked, 0 for indeterminate and -1
        // for another value. As m_StateValue starts at 0, a first "unchecked" (1) counts as a
        // change, while a first "indeterminate" (0) does not.
        const int32_t state = wparam == pfBST_UNCHECKED       ? 1
                              : wparam == pfBST_CHECKED       ? 2
                              : wparam == pfBST_INDETERMINATE ? 0
                                                              : -1;
        if (state != object->GetStateValue())
        {
            // The object keeps the state it was told, so that telling it again is no change.
            object->SetStateValue(state);
            // Sent after the state is stored, so a handler that calls GetCheckState already sees
            // the new one.
            object->OnEvent(qoEVENT_CHECK_CHANGED, state, -1, -1, -1);
        }
        break;
    }
    case pfWM_KEYDOWN:
    case pfWM_KEYUP:
    case pfWM_SYSKEYDOWN:
    case pfWM_SYSKEYUP:
    case pfWM_CHAR:
    case pfWM_SYSCHAR:
    case pfWM_SYSDEADCHAR: {
        const int32_t code = message == pfWM_KEYDOWN      ? qoEVENT_KEY_DOWN
                             : message == pfWM_KEYUP      ? qoEVENT_KEY_UP
                             : message == pfWM_SYSKEYDOWN ? qoEVENT_SYSKEY_DOWN
                             : message == pfWM_SYSKEYUP   ? qoEVENT_SYSKEY_UP
                             : message == pfWM_CHAR       ? qoEVENT_CHAR
                             : message == pfWM_SYSCHAR    ? qoEVENT_SYSCHAR
                                                          : qoEVENT_SYSDEADCHAR;
        // The first value is the key or character, the second the message's details as they came.
        object->OnEvent(code, static_cast<intptr_t>(wparam), lparam, -1, -1);
        break;
    }
    case pfWM_COMMAND:
        // The command is the whole low 32 bits, with the notification still in its upper half. A
        // wparam of 0x00010064 gives command 0x00010064 and notification 1, which OnCommand turns
        // into a selection event. With notification 0 the command is the bare identifier.
        object->OnCommand(static_cast<uint32_t>(wparam), pfHighWord(wparam), reinterpret_cast<pfWnd>(lparam));
        break;
    case pfWM_TIMER:
        object->OnTimer(static_cast<uint32_t>(wparam));
        break;
    // The second press of a double click arrives as its own message. Treating it as a press keeps
    // downs and ups paired: a double click gives two of each.
    case pfWM_LBUTTONDOWN:
    case pfWM_LBUTTONDBLCLK:
        object->OnButtonDown(qoBUTTON_LEFT, x, y);
        break;
    case pfWM_RBUTTONDOWN:
    case pfWM_RBUTTONDBLCLK:
        object->OnButtonDown(qoBUTTON_RIGHT, x, y);
        break;
    case pfWM_MBUTTONDOWN:
    case pfWM_MBUTTONDBLCLK:
        object->OnButtonDown(qoBUTTON_MIDDLE, x, y);
        break;
    case pfWM_LBUTTONUP:
        object->OnButtonUp(qoBUTTON_LEFT, x, y);
        break;
    case pfWM_RBUTTONUP:
        object->OnButtonUp(qoBUTTON_RIGHT, x, y);
        break;
    case pfWM_MBUTTONUP:
        object->OnButtonUp(qoBUTTON_MIDDLE, x, y);
        break;
    default:
        break;
    }
    // The handler may have destroyed the window, and the handle is then no longer valid to pass
    // on.
    if (!pfIsWindow(window))
        return 0;
    // Uses the procedure read before the handler ran, since object may no longer exist here. Its
    // answer becomes the answer to the message.
    return pfCallWindowProc(previous, window, message, wparam, lparam);
}
