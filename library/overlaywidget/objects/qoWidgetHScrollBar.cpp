// qoWidgetHScrollBar: the horizontal bar's parts, layout, keys and input.
#include "qoWidgetHScrollBar.h"

#include "qoClassPropertySet.h"

#include "qkINI.h"
#include "qoDefinitionKeys.h"
#include "qoDefinitionLineWriter.h"
#include "qoMouseState.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"

#include <algorithm>
#include <climits>

// Runs a horizontal scroll bar made of two end buttons and a thumb. Clicks, held buttons,
// dragging, the wheel and loaded values all end in SetPosition, which limits the position and lays
// the parts out again. The layout works out how far the thumb can travel, and dragging uses that
// distance to turn a mouse offset back into a position. The parts are kept by id, so CreateParts
// must have stored the ids before any layout takes effect.
qoWidgetHScrollBar::qoWidgetHScrollBar()
{
    SetType(Type_HScroll);
}

// Looked up afresh on each call, as are the other two parts, so callers have to allow for null.
qoWidget* qoWidgetHScrollBar::GetLeftButton() const
{
    return qoFindPart(m_LeftId);
}

qoWidget* qoWidgetHScrollBar::GetRightButton() const
{
    return qoFindPart(m_RightId);
}

qoWidget* qoWidgetHScrollBar::GetThumb() const
{
    return qoFindPart(m_ThumbId);
}

// The range is set first because the position is limited by it. A range below 1 becomes 1, which
// keeps the upper limit at 0 or more, as std::clamp requires. With range 10, position 12 becomes
// 9.
void qoWidgetHScrollBar::SetPosition(int32_t position, int32_t range)
{
    m_Range = range > 0 ? range : 1;
    m_Position = std::clamp(position, 0, m_Range - 1);
    UpdateLayout();
}

void qoWidgetHScrollBar::UpdateLayout()
{
    qoWidget* left = GetLeftButton();
    qoWidget* right = GetRightButton();
    qoWidget* thumb = GetThumb();
    if (left == nullptr || right == nullptr || thumb == nullptr)
        return;
    const float width = GetWidth(), height = GetHeight();
    // The end buttons are squares with the bar's height as their side.
    left->SetSize(height, height);
    left->SetRelativePosition(0.0f, 0.0f);
    right->SetSize(height, height);
    right->SetRelativePosition(width - right->GetWidth(), 0.0f);
    const float ends = left->GetWidth() + right->GetWidth();
    // With a single position there is nothing to scroll: the thumb fills the space between the
    // buttons. Returning here also avoids dividing by m_Range - 1, which would be 0.
    if (m_Range <= 1)
    {
        thumb->SetSize(width - ends, height);
        thumb->SetRelativePosition(left->GetWidth(), 0.0f);
        m_Travel = 0;
        return;
    }
    // The thumb shrinks by 3 for each position, down to a width of 5. For a bar of 200 by 20 with
    // range 11, the ends take 40, the thumb is 200 - 45 - 33 = 122 wide and the travel is 38.
    const float thumbWidth = std::max(width - (ends + 5.0f) - 3.0f * static_cast<float>(m_Range), 5.0f);
    m_Travel = static_cast<int32_t>(width - (ends + thumbWidth));
    thumb->SetSize(thumbWidth, height);
    // Multiplied in 64 bits so that a large position cannot overflow. In the same example position
    // 5 gives 5 * 38 / 10 = 19, which puts the thumb at 39; the last position uses the full
    // travel.
    const int64_t offset = static_cast<int64_t>(m_Position) * m_Travel / (m_Range - 1);
    thumb->SetRelativePosition(static_cast<float>(offset) + left->GetWidth(), 0.0f);
}

void qoWidgetHScrollBar::CreateParts()
{
    // A second call does nothing once the thumb exists.
    if (GetThumb() != nullptr)
        return;
    qoWidget* left = qoMakeButtonPart(this, "HsBtnLeft");
    qoWidget* right = qoMakeButtonPart(this, "HsBtnRight");
    qoWidget* thumb = qoMakeButtonPart(this, "HsBtnThmb");
    if (left == nullptr || right == nullptr || thumb == nullptr)
        return;
    m_LeftId = left->GetId();
    m_RightId = right->GetId();
    m_ThumbId = thumb->GetId();
    // Comes after the ids are stored, since the layout finds the parts through them, and before
    // the parts create their own, so that these start from their final size.
    Changed();
    left->CreateParts();
    right->CreateParts();
    thumb->CreateParts();
}

void qoWidgetHScrollBar::LoadPartsDefinition(qkINI& ini, const qkString& sectionName)
{
    const char* section = sectionName.c_str();
    // Both keys are needed; with one of them missing the bar keeps its present position and range.
    if (!ini.HasKey(section, "HS_POSITION") || !ini.HasKey(section, "HS_RANGE"))
        return;
    int32_t range = 1;
    qoReadIntKey(ini, section, "HS_RANGE", 1, INT32_MAX, range);
    SetPosition(ini.GetInt(section, "HS_POSITION", 0), range);
}

void qoWidgetHScrollBar::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    writer.Append("HS_POSITION", m_Position);
    writer.Append("HS_RANGE", m_Range);
    qoWidget::SaveDefinition(writer);
}

void qoWidgetHScrollBar::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    // The part ids are left out, so this bar goes on using its own parts and not those of the
    // source.
    if (const auto* from = dynamic_cast<const qoWidgetHScrollBar*>(&source))
    {
        m_Dragging = from->m_Dragging;
        m_Range = from->m_Range;
        m_Position = from->m_Position;
        m_Travel = from->m_Travel;
    }
}

void qoWidgetHScrollBar::SetSize(float width, float height)
{
    qoWidget::SetSize(width, height);
    // Lays the parts out for the new size, which the base call has to store first.
    Changed();
}

void qoWidgetHScrollBar::Changed()
{
    // Before CreateParts there is nothing to lay out.
    if (GetThumb() != nullptr)
        UpdateLayout();
    qoWidget::Changed();
}

void qoWidgetHScrollBar::UpdateHighlightAndFocus(bool highlight, bool focus)
{
    qoWidget::UpdateHighlightAndFocus(highlight, focus);
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || !IsHighlighted())
        return;
    // Auto-repeat for a held end button. The timer belongs to the manager and grows by the frame
    // time; with a period of 100, a timer of 130 gives one step and keeps 30. A longer frame still
    // gives one step. A period of 0 or less never repeats.
    const int64_t period = manager->GetRepeatPeriod();
    const int64_t timer = manager->GetRepeatTimer() + static_cast<int64_t>(manager->GetFrameTime());
    if (timer <= period || period <= 0)
    {
        manager->SetRepeatTimer(timer);
        return;
    }
    manager->SetRepeatTimer(timer % period);
    if (manager->GetMouseState().m_Down[0] == 0 || GetHighlightedChild() == nullptr)
        return;
    if (GetHighlightedChild() == GetLeftButton())
        SetPosition(m_Position - 1, m_Range);
    else if (GetHighlightedChild() == GetRightButton())
        SetPosition(m_Position + 1, m_Range);
}

void qoWidgetHScrollBar::OnMouseMove(const qoMouseState& state)
{
    // Without travel the division below would be by 0. With a travel of 38 and range 11, a mouse
    // 19 past the left button gives 19 * 11 / 38 = 5. The result is limited to 32 bits before the
    // cast, and SetPosition then limits it to the range.
    if (m_Dragging && m_Range > 1 && m_Travel > 0)
        if (const qoWidget* left = GetLeftButton())
        {
            const auto offset = static_cast<int64_t>(static_cast<float>(state.m_X) - (left->GetX() + left->GetWidth()));
            SetPosition(static_cast<int32_t>(std::clamp<int64_t>(offset * m_Range / m_Travel, INT32_MIN, INT32_MAX)),
                        m_Range);
        }
    // One step for each full 120 of wheel movement; a positive value moves towards the start and a
    // smaller amount divides to 0.
    if (state.m_Wheel != 0)
        SetPosition(m_Position - state.m_Wheel / 120, m_Range);
    qoWidget::OnMouseMove(state);
}

bool qoWidgetHScrollBar::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 0)
    {
        const qoWidget* hit = GetHighlightedChild();
        const qoWidget* thumb = GetThumb();
        if (hit != nullptr && hit == GetLeftButton())
            SetPosition(m_Position - 1, m_Range);
        else if (hit != nullptr && hit == GetRightButton())
            SetPosition(m_Position + 1, m_Range);
        else if (hit != nullptr && hit == thumb)
            m_Dragging = true;
        else if (thumb != nullptr)
            SetPosition(static_cast<float>(state.m_X) < thumb->GetX() ? m_Position - 3 : m_Position + 3, m_Range);
    }
    return qoWidget::OnMouseButtonDown(button, state);
}

bool qoWidgetHScrollBar::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    // Releasing any button ends the drag, wherever the mouse is.
    m_Dragging = false;
    return qoWidget::OnMouseButtonUp(button, state);
}

void qoWidgetHScrollBar::DeclareProperties(qpPropertySet<qoWidgetHScrollBar>& set)
{
    qoCopyWidgetProperties(set);
    using H = qoWidgetHScrollBar;
    // Both entries go through accessors, unlike a plain field entry.
    set.AddProperty<int32_t>("Specific/Position", &H::GetScrollPosition, &H::SetPositionProperty);
    set.AddProperty<int32_t>("Specific/Range", &H::GetRange, &H::SetRangeProperty);
}

qoClassPropertySet<qoWidgetHScrollBar>& qoWidgetHScrollBar::ClassSet()
{
    static qoClassPropertySet<qoWidgetHScrollBar> s_Set(&qoWidgetHScrollBar::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetHScrollBar>* qoWidgetHScrollBar::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetHScrollBar::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetHScrollBar::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
