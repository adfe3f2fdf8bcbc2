// qxtpPropertyGridItem: the row's text, its sons and the value-changed hook.
#include "qxtpPropertyGridItem.h"

qxtpPropertyGridItem::qxtpPropertyGridItem(const qkString& caption) : m_Caption(caption) {}

qxtpPropertyGridItem::~qxtpPropertyGridItem() = default;

bool qxtpPropertyGridItem::SetValue(const qkString& text)
{
    m_Value = text;
    return true;
}

void qxtpPropertyGridItem::OnValueChanged(const qkString& text)
{
    SetValue(text);
    if (m_ValueChanged)
        m_ValueChanged(*this);
}

qxtpPropertyGridItem* qxtpPropertyGridItem::AddChild(std::unique_ptr<qxtpPropertyGridItem> child)
{
    child->m_Parent = this;
    m_Children.push_back(std::move(child));
    return m_Children.back().get();
}

void qxtpPropertyGridItem::RemoveChild(size_t index)
{
    if (index < m_Children.size())
        m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
}
