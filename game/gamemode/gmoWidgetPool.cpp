// gmoWidgetPool: copies of a template widget made on demand and reused, for the history window's markers.
#include "gmoWidgetPool.h"

#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <cstdio>

// Grows a list of widgets on demand and hands them out in a fixed order. Next reuses hidden copies
// before making another, and Reset makes the whole list reusable from its start.
gmoWidgetPool::gmoWidgetPool(qoWidget* source, Click click) : m_Template(source), m_Click(click) {}

qoWidget* gmoWidgetPool::Next()
{
    if (m_InUse < int32_t(m_Copies.size()))
    {
        // Reuse only shows the copy again; the template is not copied a second time, so other
        // changes made to the copy are not undone here.
        qoWidget* copy = m_Copies[uint32_t(m_InUse++)];
        copy->SetVisibleAndEnable(true);
        return copy;
    }
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (m_Template == nullptr || widgets == nullptr)
        return nullptr;
    qoWidget* copy = widgets->CreateWidget(m_Template->GetType(), m_Template->GetParent());
    if (copy == nullptr)
        return nullptr;
    copy->CopyFromTemplate(*m_Template);
    char suffix[16];
    // The size is read before the copy is added, so names end in 0, 1, 2 and so on.
    std::snprintf(suffix, sizeof(suffix), "%d", int(m_Copies.size()));
    qkString name = m_Template->GetName();
    name.Append(suffix);
    copy->SetName(name);
    copy->SetVisibleAndEnable(true);
    copy->CreateCallbackTable()->m_OnButtonUp = m_Click;
    m_Copies.push_back(copy);
    ++m_InUse;
    return copy;
}

void gmoWidgetPool::Reset()
{
    for (qoWidget* copy : m_Copies)
        copy->SetVisibleAndEnable(false);
    m_InUse = 0;
}
