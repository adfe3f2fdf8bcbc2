// pfDesktopWxView: the common part of the wx views: place, state, focus and keys of a window.
#include "pfDesktopWxView.h"

// Passes state both ways between a window model and its wx window. Keys and focus changes that a
// person causes go from the wx handlers bound here to the model's Key and ViewFocus, while changes
// made in the model come back through Update, which offers them to the kind's ShowOwnChange before
// showing them itself. m_Applying is set on that second path so that focus events raised during it
// are not reported back. Detach clears m_Model, and the handlers and Update test it because events
// can still arrive until wx deletes the window.
void pfDesktopWxView::BindInput(wxWindow* window)
{
    window->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        pfDesktopKey key;
        if (m_Model != nullptr && TranslateKey(event, pfDesktopKeyKind::Down, key) && m_Model->Key(key))
            return;
        // Skip lets wx go on with a key the model did not keep. A handled key down returns before
        // it, and wx then makes no character event for that key.
        event.Skip();
    });
    window->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        pfDesktopKey key;
        if (m_Model != nullptr && TranslateKey(event, pfDesktopKeyKind::Up, key) && m_Model->Key(key))
            return;
        event.Skip();
    });
    window->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        pfDesktopKey key;
        if (m_Model != nullptr && TranslateKey(event, pfDesktopKeyKind::Char, key) && m_Model->Key(key))
            return;
        event.Skip();
    });
    window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        if (m_Model != nullptr && !m_Applying)
            m_Model->ViewFocus(true);
        event.Skip();
    });
    window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        if (m_Model != nullptr && !m_Applying)
            m_Model->ViewFocus(false);
        event.Skip();
    });
}

void pfDesktopWxView::ApplyCommon()
{
    m_Applying = true;
    ShowRect();
    m_Window->Enable(m_Model->IsEnabled());
    m_Window->Show(m_Model->IsShown());
    // A window just made has no tip, so an empty text needs no call here; Update has to remove a
    // tip that may already be set.
    if (!m_Model->GetToolTip().empty())
        m_Window->SetToolTip(pfDesktopToWx(m_Model->GetToolTip()));
    m_Applying = false;
}

bool pfDesktopWxView::ShowOwnChange(uint32_t, int32_t, int32_t)
{
    return false;
}

void pfDesktopWxView::Update(uint32_t what, int32_t first, int32_t second)
{
    if (m_Model == nullptr)
        return;
    m_Applying = true;
    const bool shown = ShowOwnChange(what, first, second);
    if (shown)
    {
        // The flag has to be cleared on this early way out too, or later focus changes by a person
        // would be ignored.
        m_Applying = false;
        return;
    }
    switch (what)
    {
    case pfDesktopChangeText:
        ShowText();
        break;
    case pfDesktopChangeEnabled:
        m_Window->Enable(m_Model->IsEnabled());
        break;
    case pfDesktopChangeShown:
        m_Window->Show(m_Model->IsShown());
        break;
    case pfDesktopChangeRect:
        ShowRect();
        break;
    case pfDesktopChangeFocus:
        m_Window->SetFocus();
        break;
    case pfDesktopChangeToolTip:
        if (m_Model->GetToolTip().empty())
            m_Window->UnsetToolTip();
        else
            m_Window->SetToolTip(pfDesktopToWx(m_Model->GetToolTip()));
        break;
    default:
        break;
    }
    m_Applying = false;
}

void pfDesktopWxView::Detach()
{
    // The window deletes the view with itself.
    m_Model = nullptr;
    m_Window->Destroy();
}

void pfDesktopWxView::ShowText()
{
    m_Window->SetLabel(pfDesktopToWx(m_Model->GetText()));
}

void pfDesktopWxView::ShowRect()
{
    const pfDesktopRect& rect = m_Model->GetRect();
    m_Window->SetSize(rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height);
}

bool pfDesktopWxView::TranslateKey(const wxKeyEvent& event, pfDesktopKeyKind kind, pfDesktopKey& key)
{
    key.m_Kind = kind;
    key.m_Shift = event.ShiftDown();
    key.m_Control = event.ControlDown();
    key.m_Alt = event.AltDown();
    const int code = event.GetKeyCode();
    if (kind == pfDesktopKeyKind::Char)
    {
        const wxChar unicode = event.GetUnicodeKey();
        key.m_Code = unicode != WXK_NONE ? static_cast<uint32_t>(unicode) : static_cast<uint32_t>(code);
        // Zero means no character, and 0x110000 is the first value past the Unicode range.
        return key.m_Code != 0 && key.m_Code < 0x110000;
    }
    // For key down and key up wx reports letters as capitals whether or not Shift is held, so the
    // code passes through unchanged.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    {
        key.m_Code = static_cast<uint32_t>(code);
        return true;
    }
    if (code >= WXK_F1 && code <= WXK_F12)
    {
        // The distance from F1 is carried over: WXK_F3 gives pfDK_F1 + 2.
        key.m_Code = pfDK_F1 + static_cast<uint32_t>(code - WXK_F1);
        return true;
    }
    struct Pair
    {
        int m_Wx;
        uint32_t m_Key;
    };
    static const Pair pairs[] = {
        {WXK_BACK, pfDK_BACK},     {WXK_TAB, pfDK_TAB},
        {WXK_RETURN, pfDK_RETURN}, {WXK_NUMPAD_ENTER, pfDK_RETURN},
        {WXK_SHIFT, pfDK_SHIFT},   {WXK_CONTROL, pfDK_CONTROL},
        {WXK_ALT, pfDK_MENU},      {WXK_ESCAPE, pfDK_ESCAPE},
        {WXK_SPACE, pfDK_SPACE},   {WXK_PAGEUP, pfDK_PRIOR},
        {WXK_PAGEDOWN, pfDK_NEXT}, {WXK_END, pfDK_END},
        {WXK_HOME, pfDK_HOME},     {WXK_LEFT, pfDK_LEFT},
        {WXK_UP, pfDK_UP},         {WXK_RIGHT, pfDK_RIGHT},
        {WXK_DOWN, pfDK_DOWN},     {WXK_INSERT, pfDK_INSERT},
        {WXK_DELETE, pfDK_DELETE},
    };
    for (const Pair& pair : pairs)
        if (pair.m_Wx == code)
        {
            key.m_Code = pair.m_Key;
            return true;
        }
    // The kind and modifier fields of key are already written by now, so a caller may use key only
    // after true.
    return false;
}
