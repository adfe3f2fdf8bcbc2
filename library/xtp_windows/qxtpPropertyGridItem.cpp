// qxtpPropertyGridItem: the row's text, its sons and the value-changed hook.
#include "qxtpPropertyGridItem.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qpFlags.h"
#include "qpVariable.h"

#include <cstdio>
#include <cstring>

qxtpPropertyGridItem::qxtpPropertyGridItem(const qkString& caption) : m_Caption(caption) {}

qxtpPropertyGridItem::~qxtpPropertyGridItem()
{
    m_Iterator.Invalidate();
}

bool qxtpPropertyGridItem::Update(bool apply)
{
    qkPROBASE_SCOPE("qxtpPropertyGridItem::Update");
    m_Scratch = qkString();
    qpVariable* variable = m_Iterator.IsValid() ? m_Iterator.GetVariable() : nullptr;
    if (variable == nullptr)
        return false;
    if (IsArrayElement(variable))
        return apply && WriteArrayElement(*variable);
    if (apply)
        return variable->FromString(GetValue());
    if (variable->ToString(m_Scratch))
    {
        // Compared as they are: a change of case is a change.
        if (std::strcmp(m_Scratch.c_str(), GetValue().c_str()) == 0)
            return false;
        SetValueKeepingEdit(m_Scratch);
        return true;
    }
    if (GetValue().IsEmpty())
        return false;
    SetValueKeepingEdit(qkString());
    return true;
}

bool qxtpPropertyGridItem::IsArrayElement(qpVariable* variable)
{
    if (m_Parent == nullptr || !m_Parent->m_Iterator.IsValid())
        return false;
    return m_Parent->m_Iterator.GetCurrentProperty() == m_Iterator.GetCurrentProperty() &&
           m_Parent->m_Iterator.GetVariable() == variable;
}

bool qxtpPropertyGridItem::WriteArrayElement(qpVariable& vector)
{
    const char* caption = m_Caption.c_str();
    const char* bracket = std::strrchr(caption, '[');
    if (bracket == nullptr || bracket == caption)
        return false;
    const size_t length = static_cast<size_t>(bracket - caption);
    const char* parent = m_Parent->m_Caption.c_str();
    if (std::strlen(parent) != length || std::strncmp(parent, caption, length) != 0)
        return false;
    int index = 0;
    if (std::sscanf(bracket + 1, "%d", &index) != 1 || index < 0)
        return false;
    qpVariable* element = vector.GetElement(static_cast<uint32_t>(index));
    if (element == nullptr)
        return false;
    // The vector counts as set on this object from now on.
    vector.SetFlags(static_cast<uint8_t>(vector.GetFlags() & ~qpEFlag_INHERITED));
    const bool written = element->FromString(GetValue());
    qkDELETE(element);
    return written;
}

void qxtpPropertyGridItem::SetValueKeepingEdit(const qkString& text)
{
    SetValue(text);
}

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
