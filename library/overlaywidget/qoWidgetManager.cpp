// qoWidgetManager: the widgets' registry, the names, the event functions and the animation update.
#include "qoWidgetManager.h"

#include "lcDataHandlerL.h"
#include "qkMem.h"
#include "qkVector.h"
#include "qoDelayedScriptCalls.h"
#include "qoInterpolationManager.h"
#include "qoWidget.h"
#include "qscScriptRunner.h"

qoWidget* CurrentEventWidget = nullptr;

namespace {

// The manager's memory category ("Overlay").
constexpr uint32_t s_MemCategory = 29;

qoWidgetManager* s_Manager = nullptr;

} // namespace

qoWidgetManager::qoWidgetManager()
    : m_Root(qkNEW(s_MemCategory, qoWidget)), m_Interpolations(std::make_unique<qoInterpolationManager>()),
      m_Texts(std::make_unique<lcDataHandlerL>())
{
    m_Root->SetName("root");
    m_Root->SetZPriority(1.0f);
    m_Root->SetVisibleAndEnable(true);
    m_Root->SetId(m_NextId++);
    s_Manager = this;
}

qoWidgetManager::~qoWidgetManager()
{
    DeleteWidget(m_Root);
    m_Interpolations.reset();
    if (s_Manager == this)
        s_Manager = nullptr;
}

qoWidgetManager* qoWidgetManager::Get()
{
    return s_Manager;
}

int32_t qoWidgetManager::AddWidget(qoWidget* widget, qoWidget* parent)
{
    if (widget == nullptr)
        return -1;
    if (parent == nullptr)
        parent = m_Root;
    parent->AddChild(widget);
    widget->SetZPriority(parent->GetZPriority() - 0.001f);
    widget->SetId(m_NextId++);
    m_Names.emplace(widget->GetName().c_str(), widget);
    return widget->GetId();
}

void qoWidgetManager::Forget(qoWidget* widget)
{
    m_Interpolations->RemoveWidget(widget);
    if (CurrentEventWidget == widget)
        CurrentEventWidget = nullptr;
    if (m_Hovered == widget)
        m_Hovered = nullptr;
    for (auto it = m_Names.begin(); it != m_Names.end();)
        it = it->second == widget ? m_Names.erase(it) : std::next(it);
}

void qoWidgetManager::DeleteWidget(qoWidget* widget)
{
    if (widget == nullptr)
        return;
    // Every widget of the subtree is forgotten (names, animations) before any is destroyed.
    qkVector<qoWidget*> subtree;
    subtree.push_back(widget);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (qoWidget* child : subtree[i]->GetChildren())
            subtree.push_back(child);
    for (qoWidget* node : subtree)
        Forget(node);
    // The keyboard goes free with a deleted widget, which may have held it.
    if (m_Root != nullptr && widget != m_Root)
        m_Root->ClearFocus();
    m_FocusActive = false;
    for (size_t i = subtree.size(); i > 0; --i)
        qkDELETE(subtree[i - 1]);
    if (widget == m_Root)
        m_Root = nullptr;
}

qoWidget* qoWidgetManager::FindWidget(const qkString& name, bool) const
{
    auto it = m_Names.find(name.c_str());
    return it != m_Names.end() ? it->second : nullptr;
}

void qoWidgetManager::RunEventFunction(qoWidget* widget, int32_t function)
{
    CurrentEventWidget = widget;
    if (qscScriptRunner* runner = qscScriptRunner::Get())
        runner->ExecFunction(function);
}

void qoWidgetManager::UpdateAnimations(float realTime, float gameTime)
{
    if (qoDelayedScriptCalls* calls = qoDelayedScriptCalls::Get())
        calls->Update(realTime);
    m_Interpolations->Update(realTime, gameTime);
}

void qoWidgetManager::SetScreenSize(float width, float height, bool apply)
{
    if (!apply && width == m_ScreenWidth && height == m_ScreenHeight)
        return;
    const float oldWidth = m_ScreenWidth;
    const float oldHeight = m_ScreenHeight;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (m_Root == nullptr)
        return;
    m_Root->SetSizeAndUpdate(width, height);
    // A widget that covered the former screen covers the new one.
    qkVector<qoWidget*> pending(m_Root->GetChildren().begin(), m_Root->GetChildren().end());
    for (size_t i = 0; i < pending.size(); ++i)
    {
        qoWidget* widget = pending[i];
        if (oldWidth > 0.0f && widget->GetWidth() == oldWidth && widget->GetHeight() == oldHeight)
        {
            widget->SetPositionAndUpdate(0.0f, 0.0f, false);
            widget->SetSizeAndUpdate(width, height);
        }
        for (qoWidget* child : widget->GetChildren())
            pending.push_back(child);
    }
}

void qoWidgetManager::SetButtonMapping(int32_t physical, int32_t logical)
{
    if (physical >= 0 && physical < 8)
        m_ButtonMap[physical] = logical;
}

int32_t qoWidgetManager::GetButtonMapping(int32_t physical) const
{
    return physical >= 0 && physical < 8 ? m_ButtonMap[physical] : -1;
}

int32_t qoWidgetManager::LogicalButton(int32_t physical) const
{
    return m_ButtonMap[physical];
}

void qoWidgetManager::OnChar(uint16_t character)
{
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->SetState(qoWidget::State_KeyDown, character, &m_Mouse);
}

namespace {

// Key codes keep the key's low 16 bits under 16 set ones, so that no key code is a character.
int32_t KeyCode(int32_t key)
{
    return static_cast<int32_t>((static_cast<uint32_t>(key) & 0xFFFFu) | 0xFFFF0000u);
}

} // namespace

void qoWidgetManager::OnKeyDown(int32_t key)
{
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->SetState(qoWidget::State_KeyDown, KeyCode(key), &m_Mouse);
}

void qoWidgetManager::OnKeyUp(int32_t key)
{
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->SetState(qoWidget::State_KeyUp, KeyCode(key), &m_Mouse);
}

void qoWidgetManager::PickUnderCursor(qoWidget* widget)
{
    for (qoWidget* child : widget->GetChildren())
    {
        if (!child->IsVisible() || child->GetType() == qoWidget::Type_Animation)
            continue;
        if (child->HitTest(float(m_Mouse.m_X), float(m_Mouse.m_Y)) &&
            child->GetZPriority() <= m_Hovered->GetZPriority())
            m_Hovered = child;
        PickUnderCursor(child);
    }
}

void qoWidgetManager::OnMouseMove(int32_t x, int32_t y)
{
    if (m_Mouse.m_X == -1 && m_Mouse.m_Y == -1)
    {
        m_Mouse.m_DeltaX = 0;
        m_Mouse.m_DeltaY = 0;
        m_Mouse.m_Wheel = 0;
    }
    else
    {
        m_Mouse.m_DeltaX = x - m_Mouse.m_X;
        m_Mouse.m_DeltaY = y - m_Mouse.m_Y;
    }
    m_Mouse.m_X = x;
    m_Mouse.m_Y = y;
    if (m_Root == nullptr)
        return;
    m_Hovered = m_Root;
    PickUnderCursor(m_Root);
    if (m_EventsSuppressed)
        return;
    // The chain under the mouse follows it; the focus follows that chain unless a widget holds the keyboard.
    m_Root->UpdateHighlightedChild(m_Mouse);
    if (!m_FocusActive)
        m_Root->UpdateFocusFromHighlight();
    m_Root->OnMouseMove(m_Mouse);
}

void qoWidgetManager::OnButtonDown(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 1;
    m_Mouse.m_DoubleClick[button] = 0;
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->OnMouseButtonDown(LogicalButton(button), m_Mouse);
}

void qoWidgetManager::OnDoubleClick(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 1;
    m_Mouse.m_DoubleClick[button] = 1;
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->OnMouseButtonDown(LogicalButton(button), m_Mouse);
}

void qoWidgetManager::OnButtonUp(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 0;
    m_Mouse.m_DoubleClick[button] = 0;
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->OnMouseButtonUp(LogicalButton(button), m_Mouse);
}

void qoWidgetManager::OnMouseWheel(int32_t delta)
{
    m_Mouse.m_DeltaX = 0;
    m_Mouse.m_DeltaY = 0;
    m_Mouse.m_Wheel = static_cast<int16_t>(delta);
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->OnMouseMove(m_Mouse);
    m_Mouse.m_Wheel = 0;
}

qoWidget* qoWidgetManager::GetFocusedWidget() const
{
    qoWidget* widget = m_Root;
    while (widget != nullptr && widget->GetFocusedChild() != nullptr)
        widget = widget->GetFocusedChild();
    return widget;
}

void qoWidgetManager::SetFocus(qoWidget* widget, bool on)
{
    if (widget == nullptr)
    {
        widget = GetFocusedWidget();
        if (widget == m_Root)
            widget = nullptr;
    }
    if (widget != nullptr && widget->IsEditMode() != on)
        widget->SetEditMode(on);
    if (on == m_FocusActive || m_Root == nullptr)
        return;
    if (on)
        m_Root->SetFocusedChild(widget, true);
    else
        m_Root->ClearFocus();
    m_FocusActive = on;
}
