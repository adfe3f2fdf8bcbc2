// qoWin32: the object behind a native window or control, with its event operations and callback table.
#pragma once

#include "pfWindowTypes.h"
#include "qoWin32Base.h"

#include <cstdint>

struct qoWin32Callbacks;

// Wraps one native window: the window manager finds the object of a window and turns the window's messages
// into calls of its event operations, which by default call the entries of the object's callback table.
class qoWin32 : public qoWin32Base
{
public:
    enum : int32_t
    {
        KindPlain = 0,
        KindWindow = 18,
    };

    qoWin32();
    ~qoWin32() override;

    // Puts back the window's first procedure (when the window exists and one is held), frees the callback
    // table and empties the list of attached objects.
    void Destroy() override;

    virtual void OnCreate();
    virtual void OnDestroy();
    virtual void OnPaint(pfDC dc);
    virtual void OnTimer(uint32_t timer);
    virtual void OnMove(int32_t x, int32_t y);
    virtual void OnSize(uint32_t sizeType, int32_t width, int32_t height);
    // The command entry; then by the low 16 bits of the notification: 0 -> OnControlCommand of this object;
    // 1 with a control -> the object of that control gets OnEvent(10).
    virtual void OnCommand(uint32_t command, uint32_t notification, pfWnd control);
    virtual void OnControlCommand(uint32_t command, pfWnd control);
    virtual void OnButtonDown(int32_t button, int32_t x, int32_t y);
    virtual void OnButtonUp(int32_t button, int32_t x, int32_t y);
    virtual void OnFocus(int32_t gained);
    virtual void OnEvent(int32_t code, intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4);

    // Creates the window (pfWS_VISIBLE added when visible; then shown with the show command and updated) and
    // keeps the owner data. False, with the last-error box shown and a null handle kept, when the window
    // cannot be created.
    bool Create(pfInstance instance, pfWnd parent, void* ownerData, const char* title, int32_t x, int32_t y,
                int32_t width, int32_t height, bool visible, const char* className, uint32_t style, uint32_t exStyle,
                int32_t showCommand);
    // The wide twin.
    bool CreateW(pfInstance instance, pfWnd parent, void* ownerData, const char16_t* title, int32_t x, int32_t y,
                 int32_t width, int32_t height, bool visible, const char16_t* className, uint32_t style,
                 uint32_t exStyle, int32_t showCommand);
    // Sets the window's procedure and holds the one it replaced, unless one is held already.
    void Subclass(pfWndProc proc);
    bool Show(int32_t showCommand);
    bool Update();
    bool Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
    int32_t GetCheckState() const { return m_StateValue; }
    int32_t GetTabSelection() const;

    // The callback table, made (all entries null) on first use; the object owns it.
    qoWin32Callbacks* CreateCallbackTable();
    qoWin32Callbacks* GetCallbacks() const { return m_Callbacks; }

    int32_t GetKind() const { return m_Kind; }
    pfWnd GetWindow() const { return m_Window; }
    pfWndProc GetPreviousProc() const { return m_PreviousProc; }
    void* GetOwnerData() const { return m_OwnerData; }
    int32_t GetId() const { return m_Id; }
    void SetId(int32_t id) { m_Id = id; }
    int32_t GetStateValue() const { return m_StateValue; }
    void SetStateValue(int32_t value) { m_StateValue = value; }

protected:
    // Takes over a window made elsewhere (its procedure is not changed).
    void Attach(pfWnd window, void* ownerData);

    int32_t m_Kind = KindPlain;
    pfWnd m_Window = nullptr;
    pfWndProc m_PreviousProc = nullptr;
    void* m_OwnerData = nullptr;
    int32_t m_Id = -1;
    qoWin32Callbacks* m_Callbacks = nullptr;
    int32_t m_StateValue = 0;
};
