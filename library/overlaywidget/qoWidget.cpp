// qoWidget: the tree, geometry, state flags, text and graphic objects of the widget base.
#include "qoWidget.h"

#include "qoMouseState.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <algorithm>
#include <utility>

qoWidget::qoWidget()
{
    m_States[0] = std::make_unique<qoGraphicObject>();
}

qoWidget::~qoWidget()
{
    if (m_Parent != nullptr)
        m_Parent->RemoveChild(this);
    for (qoWidget* child : m_Children)
        child->m_Parent = nullptr;
}

void qoWidget::AddChild(qoWidget* child)
{
    if (child == nullptr || child == this)
        return;
    if (child->m_Parent != nullptr)
        child->m_Parent->RemoveChild(child);
    child->m_Parent = this;
    m_Children.push_back(child);
}

void qoWidget::RemoveChild(qoWidget* child)
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return;
    m_Children.erase(it);
    child->m_Parent = nullptr;
    // A child that leaves takes the mouse and the focus chains with it.
    if (m_HighlightedChild == child)
        m_HighlightedChild = nullptr;
    if (m_FocusedChild == child)
        m_FocusedChild = nullptr;
}

void qoWidget::SetPositionAndUpdate(float x, float y, bool)
{
    const float dx = x - m_X;
    const float dy = y - m_Y;
    m_X = x;
    m_Y = y;
    for (qoWidget* child : m_Children)
        child->SetPositionAndUpdate(child->m_X + dx, child->m_Y + dy, false);
}

void qoWidget::SetRelativePosition(float x, float y, bool notify)
{
    if (m_Parent != nullptr)
        SetPositionAndUpdate(m_Parent->m_X + x, m_Parent->m_Y + y, notify);
    else
        SetPositionAndUpdate(x, y, notify);
}

void qoWidget::SetSizeAndUpdate(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

void qoWidget::SetStateFlag(bool visible)
{
    m_Flags = visible ? (m_Flags | Flag_Visible) : (m_Flags & ~Flag_Visible);
}

void qoWidget::SetEnable(bool enabled)
{
    m_Flags = enabled ? (m_Flags | Flag_Enabled) : (m_Flags & ~Flag_Enabled);
}

void qoWidget::SetVisibleAndEnable(bool on)
{
    SetStateFlag(on);
    SetEnable(on);
}

namespace {

// Whether the widget manager holds the widgets' callbacks back (the console's close, for one).
bool EventsSuppressed()
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr && manager->AreEventsSuppressed();
}

} // namespace

void qoWidget::SetState(int32_t kind, int32_t value, const qoMouseState* state)
{
    switch (kind)
    {
    case State_Enable:
        SetEnable(value != 0);
        break;
    case State_Visible:
        SetStateFlag(value != 0);
        break;
    case State_KeyDown:
    case State_KeyUp:
        if (m_FocusedChild != nullptr)
            m_FocusedChild->SetState(kind, value, state);
        break;
    default:
        break;
    }
    if (m_Callbacks && m_Callbacks->m_OnStateChange != nullptr && !EventsSuppressed())
        m_Callbacks->m_OnStateChange(this, kind, value, state);
}

qoWidgetCallbacks* qoWidget::CreateCallbackTable()
{
    if (!m_Callbacks)
        m_Callbacks = std::make_unique<qoWidgetCallbacks>();
    return m_Callbacks.get();
}

void qoWidget::RunDrawCallbacks()
{
    if (!m_Callbacks)
        return;
    if (m_Callbacks->m_OnDraw != nullptr)
        m_Callbacks->m_OnDraw(this);
    if (m_Callbacks->m_OnUserDraw != nullptr)
        m_Callbacks->m_OnUserDraw(this, m_Callbacks->m_UserData);
}

void qoWidget::SetFocused(bool on)
{
    if (IsFocused() == on)
        return;
    // The root only ever takes the focus on.
    if (m_Parent == nullptr && !on)
        return;
    m_Flags = on ? (m_Flags | Flag_Focused) : (m_Flags & ~Flag_Focused);
    if (m_Callbacks && m_Callbacks->m_OnFocus != nullptr && !EventsSuppressed())
        m_Callbacks->m_OnFocus(this, on);
}

void qoWidget::SetHighlight(bool on)
{
    if (IsHighlighted() == on)
        return;
    if (on)
        m_Flags |= Flag_Highlighted;
    else
        ClearHighlight();
    if (m_Callbacks && m_Callbacks->m_OnHighlight != nullptr && !EventsSuppressed())
        m_Callbacks->m_OnHighlight(this, on);
}

void qoWidget::SetFocusedChild(qoWidget* child, bool on)
{
    if (on)
    {
        if (child == m_FocusedChild)
            return;
        if (m_FocusedChild != nullptr)
            m_FocusedChild->SetFocused(false);
        m_FocusedChild = child;
        if (child != nullptr)
            child->SetFocused(true);
    }
    else if (m_FocusedChild != nullptr)
    {
        qoWidget* old = m_FocusedChild;
        m_FocusedChild = nullptr;
        old->SetFocused(false);
    }
}

void qoWidget::SetHighlightedChild(qoWidget* child, bool on)
{
    if (on)
    {
        if (child == m_HighlightedChild)
            return;
        if (m_HighlightedChild != nullptr)
            m_HighlightedChild->SetHighlight(false);
        m_HighlightedChild = child;
        if (child != nullptr)
            child->SetHighlight(true);
    }
    else if (m_HighlightedChild != nullptr)
    {
        qoWidget* old = m_HighlightedChild;
        m_HighlightedChild = nullptr;
        old->SetHighlight(false);
    }
}

void qoWidget::ClearFocus()
{
    SetFocused(false);
    if (m_FocusedChild != nullptr)
    {
        qoWidget* old = m_FocusedChild;
        m_FocusedChild = nullptr;
        old->SetFocused(false);
    }
    for (qoWidget* child : m_Children)
        child->ClearFocus();
}

void qoWidget::ClearHighlight()
{
    m_Flags &= ~Flag_Highlighted;
    qoWidget* old = m_HighlightedChild;
    m_HighlightedChild = nullptr;
    if (old != nullptr)
        old->SetHighlight(false);
    for (qoWidget* child : m_Children)
        child->ClearHighlight();
}

bool qoWidget::HitTest(float x, float y) const
{
    return x >= m_X && x < m_X + m_Width && y >= m_Y && y < m_Y + m_Height;
}

void qoWidget::UpdateHighlightedChild(const qoMouseState& state)
{
    // A press and drag keeps delivering to the widget where it started.
    if (state.IsAnyButtonDown())
        return;
    qoWidget* winner = nullptr;
    for (qoWidget* child : m_Children)
    {
        if (!child->IsEnabled() || !child->IsVisible() || !child->HitTest(float(state.m_X), float(state.m_Y)))
            continue;
        if (child->m_ZPriority > 1.0f)
            continue;
        if (winner == nullptr || child->m_ZPriority <= winner->m_ZPriority)
            winner = child;
    }
    SetHighlightedChild(winner, winner != nullptr);
    if (m_HighlightedChild != nullptr)
        m_HighlightedChild->UpdateHighlightedChild(state);
}

void qoWidget::UpdateFocusFromHighlight()
{
    if (m_FocusedChild != nullptr && m_FocusedChild->IsEditMode())
        return;
    SetFocusedChild(m_HighlightedChild, m_HighlightedChild != nullptr);
    if (m_HighlightedChild != nullptr)
        m_HighlightedChild->UpdateFocusFromHighlight();
}

void qoWidget::OnMouseMove(const qoMouseState& state)
{
    if (m_HighlightedChild != nullptr)
        m_HighlightedChild->OnMouseMove(state);
    if (m_Callbacks && m_Callbacks->m_OnMouseMove != nullptr)
        m_Callbacks->m_OnMouseMove(this, &state);
}

bool qoWidget::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (m_HighlightedChild != nullptr && m_HighlightedChild->OnMouseButtonDown(button, state))
        return true;
    return m_Callbacks && m_Callbacks->m_OnButtonDown != nullptr && m_Callbacks->m_OnButtonDown(this, button, &state);
}

bool qoWidget::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    if (m_HighlightedChild != nullptr && m_HighlightedChild->OnMouseButtonUp(button, state))
        return true;
    return m_Callbacks && m_Callbacks->m_OnButtonUp != nullptr && m_Callbacks->m_OnButtonUp(this, button, &state);
}

void qoWidget::SetFocus(bool on)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    if (on)
        manager->SetFocus(nullptr, false);
    manager->SetFocus(this, on);
}

void qoWidget::SetText(const qkUniString& text)
{
    m_Text = text;
}

void qoWidget::ResetState() {}

std::unique_ptr<qoGraphicObject>& qoWidget::StateSlot(int32_t state)
{
    return m_States[state];
}

qoGraphicObject* qoWidget::GetTextureState(int32_t state)
{
    if (state < 0 || state > 3)
        return nullptr;
    return m_States[state].get();
}

qoGraphicObject* qoWidget::MakeTextureState(int32_t state)
{
    if (state < 0 || state > 3)
        return nullptr;
    if (!m_States[state])
        m_States[state] = std::make_unique<qoGraphicObject>();
    return m_States[state].get();
}

void qoWidget::SetTexture(const qkString& texture, int32_t state)
{
    if (qoGraphicObject* object = MakeTextureState(state))
        object->m_TextureName = texture;
}

void qoWidget::SetTextureFrame(int32_t frame, int32_t state)
{
    if (qoGraphicObject* object = MakeTextureState(state))
        object->m_Frame = static_cast<uint8_t>(frame);
}

void qoWidget::SwapGraphicObjects(int32_t first, int32_t second)
{
    if (first < 0 || first > 3 || second < 0 || second > 3)
        return;
    std::swap(StateSlot(first), StateSlot(second));
    // The normal state always has its object.
    if (!m_States[0])
        m_States[0] = std::make_unique<qoGraphicObject>();
}

void qoWidget::SetAlphaRecursive(uint8_t alpha)
{
    m_States[0]->SetAlpha(alpha);
    for (qoWidget* child : m_Children)
        child->SetAlphaRecursive(alpha);
}

void qoWidget::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    MakeTextureState(0)->m_Color = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                                   static_cast<uint32_t>(green) << 8 | blue;
}
