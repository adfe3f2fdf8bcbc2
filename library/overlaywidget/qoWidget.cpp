// qoWidget: the tree, geometry, state flags, text and graphic objects of the widget base.
#include "qoWidget.h"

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
