// tbmRolloutManager: adding rollouts to a page and laying them out with scrolling.
#include "tbmRolloutManager.h"

#include <map>

namespace {

std::map<uint32_t, tbmRect>& Templates()
{
    static std::map<uint32_t, tbmRect> s_Templates;
    return s_Templates;
}

} // namespace

tbmRolloutManager::tbmRolloutManager(const qkString& name, int32_t width, int32_t height)
    : m_Name(name), m_Width(width), m_Height(height), m_ContentHeight(height)
{
}

void tbmRolloutManager::RegisterDialogTemplate(uint32_t templateId, int32_t width, int32_t height)
{
    Templates()[templateId] = {0, 0, width, height};
}

void tbmRolloutManager::ClearDialogTemplates()
{
    Templates().clear();
}

tbmRolloutRecord* tbmRolloutManager::AddRollout(const char* title, uint32_t templateId, void* userObject)
{
    tbmRolloutRecord record;
    record.m_Title = title != nullptr ? title : "";
    record.m_GroupBox = {m_Margin + 6, 6, m_Width - 2 * m_Margin - 12, 26};
    record.m_TitleButton = {m_Margin + 12, 6, m_Width - 2 * m_Margin - 24, 20};
    auto found = Templates().find(templateId);
    if (found != Templates().end())
    {
        record.m_HasDialog = true;
        record.m_UserObject = userObject;
        record.m_Dialog = {m_Margin + 12, 32, found->second.m_Width, found->second.m_Height};
        record.m_ExpandedHeight = found->second.m_Height + 32;
    }
    else
        record.m_ExpandedHeight = 32;
    record.m_CollapsedHeight = 26;
    m_Rollouts.push_back(record);
    Layout();
    return m_Rollouts.back().m_HasDialog ? &m_Rollouts.back() : nullptr;
}

void tbmRolloutManager::Layout()
{
    int32_t total = 0;
    for (const tbmRolloutRecord& record : m_Rollouts)
        total += record.GetHeight() + 6;
    m_ContentHeight = total > m_Height ? total : m_Height;
    if (total < m_Height)
    {
        m_ScrollOffset = 0;
        m_TopOffset = 0;
    }
    else if (m_Scrolling)
    {
        if (m_ScrollOffset <= 0)
        {
            if (m_ScrollOffset + m_TopOffset + total < m_Height - 6)
                m_ScrollOffset = m_Height - m_TopOffset - total - 6;
        }
        else if (m_ScrollOffset + m_TopOffset > 0)
            m_ScrollOffset = -m_TopOffset;
    }
    int32_t y = m_TopOffset + m_ScrollOffset + 6;
    for (tbmRolloutRecord& record : m_Rollouts)
    {
        record.m_GroupBox.m_X = m_Margin + 6;
        record.m_GroupBox.m_Y = y;
        record.m_TitleButton.m_X = m_Margin + 12;
        record.m_TitleButton.m_Y = y;
        record.m_Dialog.m_X = m_Margin + 12;
        record.m_Dialog.m_Y = y + 26;
        y += record.GetHeight() + 6;
    }
}

void tbmRolloutManager::SetExpanded(uint32_t index, bool expanded)
{
    if (index >= m_Rollouts.size())
        return;
    m_Rollouts[index].m_Expanded = expanded;
    Layout();
}
