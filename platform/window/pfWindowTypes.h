// pfWindowTypes: the handles, message numbers, styles and records of the window layer.
#pragma once

#include <cstdint>

// Handles are serial numbers dressed as distinct pointer types: a handle of a destroyed window never names a
// later one, and a window handle cannot be passed where a menu is expected.
typedef struct pfWindowHandle_* pfWnd;
typedef struct pfMenuHandle_* pfMenu;
typedef struct pfAccelHandle_* pfAccelTable;
typedef struct pfIconHandle_* pfIcon;
typedef struct pfCursorHandle_* pfCursor;
typedef struct pfBrushHandle_* pfBrush;
typedef struct pfDCHandle_* pfDC;
typedef struct pfInstanceHandle_* pfInstance;

// A window procedure: (window, message, first value, second value) -> result.
typedef intptr_t (*pfWndProc)(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Message numbers. The posted mouse messages carry x in the low 16 bits and y in the next 16 bits of the
// second value (signed), the key messages the virtual key as first value and the key data as second.
enum : uint32_t
{
    pfWM_NULL = 0,
    pfWM_CREATE,
    pfWM_DESTROY,
    pfWM_MOVE,
    pfWM_SIZE,
    pfWM_ACTIVATE,
    pfWM_SETFOCUS,
    pfWM_KILLFOCUS,
    pfWM_PAINT,
    pfWM_CLOSE,
    pfWM_QUIT,
    pfWM_SYSCOMMAND,
    pfWM_POWER,
    pfWM_POWERBROADCAST,
    pfWM_CANCELMODE,
    pfWM_SETCURSOR,
    pfWM_INITDIALOG,
    pfWM_NOTIFY,
    pfWM_COMMAND,
    pfWM_TIMER,
    pfWM_KEYDOWN,
    pfWM_KEYUP,
    pfWM_CHAR,
    pfWM_SYSKEYDOWN,
    pfWM_SYSKEYUP,
    pfWM_SYSCHAR,
    pfWM_SYSDEADCHAR,
    pfWM_IME_CHAR,
    pfWM_MOUSEMOVE,
    pfWM_LBUTTONDOWN,
    pfWM_LBUTTONUP,
    pfWM_LBUTTONDBLCLK,
    pfWM_RBUTTONDOWN,
    pfWM_RBUTTONUP,
    pfWM_RBUTTONDBLCLK,
    pfWM_MBUTTONDOWN,
    pfWM_MBUTTONUP,
    pfWM_MBUTTONDBLCLK,
    pfWM_MOUSEWHEEL,
    pfWM_MOUSELEAVE,
    // Control messages: a check box told its new state, a tab control asked for its selection.
    pfBM_SETCHECK,
    pfTCM_GETCURSEL,
    // The window's caption is drawn active (first value 1) or inactive (0).
    pfWM_NCACTIVATE,
    // The first number free for a program's own messages.
    pfWM_USER = 0x400,
};

// System commands (first value of pfWM_SYSCOMMAND).
enum : uint32_t
{
    pfSC_CLOSE = 1,
    pfSC_MINIMIZE,
    pfSC_RESTORE,
    pfSC_SCREENSAVE,
    pfSC_MONITORPOWER,
    pfSC_SIZE,
    pfSC_MOVE,
    pfSC_MAXIMIZE,
    pfSC_KEYMENU,
};

// Size types (first value of pfWM_SIZE).
enum : uint32_t
{
    pfSIZE_RESTORED = 0,
    pfSIZE_MINIMIZED = 1,
    pfSIZE_MAXIMIZED = 2,
    pfSIZE_MAXSHOW = 3,
    pfSIZE_MAXHIDE = 4,
};

// Show commands.
enum : int32_t
{
    pfSW_HIDE = 0,
    pfSW_SHOWNORMAL = 1,
    pfSW_SHOWMINIMIZED = 2,
    pfSW_SHOWMAXIMIZED = 3,
    pfSW_SHOW = 5,
    pfSW_MINIMIZE = 6,
    pfSW_RESTORE = 9,
};

// Window styles, extended styles and class styles.
enum : uint32_t
{
    pfWS_OVERLAPPED = 0x00000000,
    pfWS_CAPTION = 0x00C00000,
    pfWS_SYSMENU = 0x00080000,
    pfWS_THICKFRAME = 0x00040000,
    pfWS_MINIMIZEBOX = 0x00020000,
    pfWS_MAXIMIZEBOX = 0x00010000,
    pfWS_OVERLAPPEDWINDOW = 0x00CF0000,
    pfWS_POPUP = 0x80000000,
    pfWS_CHILD = 0x40000000,
    pfWS_VISIBLE = 0x10000000,
    pfCS_DBLCLKS = 0x0008,
};

// Check-box states (first value of pfBM_SETCHECK).
enum : uint32_t
{
    pfBST_UNCHECKED = 0,
    pfBST_CHECKED = 1,
    pfBST_INDETERMINATE = 2,
};

// Notification codes of pfWM_NOTIFY and the actions of a tree selection change.
enum : uint32_t
{
    pfTCN_SELCHANGE = 1,
    pfTVN_SELCHANGED = 2,
    pfTVC_UNKNOWN = 0,
    pfTVC_BYMOUSE = 1,
    pfTVC_BYKEYBOARD = 2,
};

// The standard icon and arrow cursor resource number.
enum : uint32_t
{
    pfIDI_APPLICATION = 32512,
    pfIDC_ARROW = 32512,
};

struct pfPoint
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
};

struct pfRect
{
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;
    int32_t m_Bottom = 0;
};

// One message of the queue.
struct pfMsg
{
    pfWnd m_Window = nullptr;
    uint32_t m_Message = pfWM_NULL;
    uintptr_t m_WParam = 0;
    intptr_t m_LParam = 0;
    uint32_t m_Time = 0;
    pfPoint m_Point;
};

// The header every pfWM_NOTIFY carries (its second value points to it).
struct pfNotifyHeader
{
    pfWnd m_From = nullptr;
    uintptr_t m_FromId = 0;
    uint32_t m_Code = 0;
};

// The notification of a tree control whose selection changed.
struct pfTreeNotify
{
    pfNotifyHeader m_Header;
    uint32_t m_Action = pfTVC_UNKNOWN;
    intptr_t m_OldItem = 0;
    intptr_t m_NewItem = 0;
};

// Packing of the message values.
inline intptr_t pfMakeLParam(int32_t low, int32_t high)
{
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
inline uintptr_t pfMakeWParam(uint32_t low, uint32_t high)
{
    return static_cast<uintptr_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
inline uint32_t pfLowWord(uintptr_t value)
{
    return static_cast<uint32_t>(value & 0xFFFFu);
}
inline uint32_t pfHighWord(uintptr_t value)
{
    return static_cast<uint32_t>((value >> 16) & 0xFFFFu);
}
inline int32_t pfSignedLow(intptr_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}
inline int32_t pfSignedHigh(intptr_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF));
}
