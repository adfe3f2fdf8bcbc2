// qoWin32: the object behind a native window, its event operations and guarded creation.
#include "qoWin32.h"

#include "pfMessage.h"
#include "pfWindow.h"
#include "qkMem.h"
#include "qkShowLastError.h"
#include "qoWin32Api.h"
#include "qoWin32Callbacks.h"
#include "qoWin32Manager.h"

namespace {

// Calls the table's entry with the object and the event's values; no table or a null entry skips it.
template <class Entry, class... Values>
void Notify(const qoWin32Callbacks* callbacks, Entry qoWin32Callbacks::*entry, qoWin32* object, Values... values)
{
    // One template serves all the entries because the entry comes in as a pointer to member. The
    // table must be tested first, since callbacks->*entry already reads through the pointer.
    if (callbacks != nullptr && callbacks->*entry != nullptr)
        (callbacks->*entry)(object, values...);
}

// The steps after the native creation: a failure shows the system's last error, a visible window is shown
// with the show command, and the created window is updated.
bool FinishCreate(pfWnd window, bool visible, int32_t showCommand)
{
    // The caller has stored the handle in m_Window before this test, so a failed creation leaves
    // null there.
    if (window == nullptr)
    {
        qkShowLastError();
        return false;
    }
    if (visible)
        qoWin32Api::ShowWindow(window, showCommand);
    // The answers of ShowWindow and UpdateWindow don't count: once the window exists the creation
    // reports true, even if the update has shown an error box.
    qoWin32Api::UpdateWindow(window);
    return true;
}

} // namespace

qoWin32::qoWin32() = default;

qoWin32::~qoWin32()
{
    // The call is qualified because a derived class's part is already gone when this destructor
    // runs. The base destructor then clears the children once more, which finds an empty list.
    qoWin32::Destroy();
}

// Can be called more than once: the held procedure and the table are set to null as they go. The
// native window is not destroyed and m_Window keeps its handle.
void qoWin32::Destroy()
{
    // The native window may have gone before its object, and setting a procedure on a dead handle
    // would show the error box. While the window lives, its first procedure must come back, or its
    // messages would still arrive in the manager's ControlProc, which answers 0 for a window
    // without an object.
    if (m_PreviousProc != nullptr && qoWin32Api::IsWindow(m_Window))
        qoWin32Api::SetWindowProc(m_Window, m_PreviousProc);
    m_PreviousProc = nullptr;
    if (m_Callbacks != nullptr)
    {
        qkDELETE(m_Callbacks);
        m_Callbacks = nullptr;
    }
    qoWin32Base::Destroy();
}

void qoWin32::OnCreate()
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Create, this);
}

void qoWin32::OnDestroy()
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Destroy, this);
}

void qoWin32::OnPaint(pfDC dc)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Paint, this, dc);
}

void qoWin32::OnTimer(uint32_t timer)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Timer, this, timer);
}

void qoWin32::OnMove(int32_t x, int32_t y)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Move, this, x, y);
}

void qoWin32::OnSize(uint32_t sizeType, int32_t width, int32_t height)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Size, this, sizeType, width, height);
}

void qoWin32::OnCommand(uint32_t command, uint32_t notification, pfWnd control)
{
    // The table's entry hears of the command first, whatever its notification is; the routing
    // below comes on top of it.
    Notify(m_Callbacks, &qoWin32Callbacks::m_Command, this, command, notification, control);
    // Only the low half decides the route: 0x00010001 gives 1, for instance. Codes other than 0
    // and 1 go no further than the entry above.
    const uint32_t code = notification & 0xFFFFu;
    if (code == 0)
        OnControlCommand(command, control);
    else if (code == 1 && control != nullptr)
    {
        // The event goes to the object that wraps the control, not to this one, which is the
        // window that received the command. Without a manager, or for a control that has no
        // object, nothing is sent.
        qoWin32Manager* manager = qoWin32Manager::Get();
        qoWin32* source = manager != nullptr ? manager->FindObject(control) : nullptr;
        if (source != nullptr)
            source->OnEvent(qoEVENT_SELECTION_CHANGED, -1, -1, -1, -1);
    }
}

void qoWin32::OnControlCommand(uint32_t command, pfWnd control)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_ControlCommand, this, command, control);
}

void qoWin32::OnButtonDown(int32_t button, int32_t x, int32_t y)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_ButtonDown, this, button, x, y);
}

void qoWin32::OnButtonUp(int32_t button, int32_t x, int32_t y)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_ButtonUp, this, button, x, y);
}

void qoWin32::OnFocus(int32_t gained)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Focus, this, gained);
}

void qoWin32::OnEvent(int32_t code, intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4)
{
    Notify(m_Callbacks, &qoWin32Callbacks::m_Event, this, code, value1, value2, value3, value4);
}

bool qoWin32::Create(pfInstance instance, pfWnd parent, void* ownerData, const char* title, int32_t x, int32_t y,
                     int32_t width, int32_t height, bool visible, const char* className, uint32_t style,
                     uint32_t exStyle, int32_t showCommand)
{
    // The owner data is stored before the native call and the handle only after it. Messages sent
    // while pfCreateWindow runs therefore don't reach this object through FindObject, which
    // compares m_Window.
    m_OwnerData = ownerData;
    // The visible bit is only ever added: with visible false the style goes through as given,
    // including a visible bit the caller has set in it.
    m_Window = pfCreateWindow(exStyle, className, title, visible ? style | pfWS_VISIBLE : style, x, y, width, height,
                              parent, nullptr, instance, nullptr);
    return FinishCreate(m_Window, visible, showCommand);
}

bool qoWin32::CreateW(pfInstance instance, pfWnd parent, void* ownerData, const char16_t* title, int32_t x, int32_t y,
                      int32_t width, int32_t height, bool visible, const char16_t* className, uint32_t style,
                      uint32_t exStyle, int32_t showCommand)
{
    m_OwnerData = ownerData;
    m_Window = pfCreateWindowW(exStyle, className, title, visible ? style | pfWS_VISIBLE : style, x, y, width, height,
                               parent, nullptr, instance, nullptr);
    return FinishCreate(m_Window, visible, showCommand);
}

void qoWin32::Subclass(pfWndProc proc)
{
    // Needs the handle in m_Window, so it comes after a successful Create or after Attach.
    pfWndProc previous = qoWin32Api::SetWindowProc(m_Window, proc);
    // Keeps the oldest procedure. If the window starts with A, Subclass(B) holds A, and a later
    // Subclass(C) gets B back and drops it, so Destroy still restores A. ControlProc also passes
    // messages on to this held procedure.
    if (m_PreviousProc == nullptr)
        m_PreviousProc = previous;
}

bool qoWin32::Show(int32_t showCommand)
{
    return qoWin32Api::ShowWindow(m_Window, showCommand);
}

bool qoWin32::Update()
{
    return qoWin32Api::UpdateWindow(m_Window);
}

bool qoWin32::Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    return qoWin32Api::MoveWindow(m_Window, x, y, width, height, repaint);
}

int32_t qoWin32::GetTabSelection() const
{
    // The control is asked at each call; no copy of the selection is kept here that could go
    // stale.
    return static_cast<int32_t>(pfSendMessage(m_Window, pfTCM_GETCURSEL, 0, 0));
}

// A second call returns the same table with the entries already set. The pointer is valid until
// Destroy, which deletes the table.
qoWin32Callbacks* qoWin32::CreateCallbackTable()
{
    if (m_Callbacks == nullptr)
        m_Callbacks = qkNEW(29, qoWin32Callbacks);
    return m_Callbacks;
}

void qoWin32::Attach(pfWnd window, void* ownerData)
{
    // m_PreviousProc stays as it was, so Destroy leaves an attached window's procedure alone
    // unless Subclass has been called.
    m_Window = window;
    m_OwnerData = ownerData;
}
