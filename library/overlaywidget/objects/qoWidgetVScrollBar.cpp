// qoWidgetVScrollBar: the vertical bar's parts, layout, keys and input.
#include "qoWidgetVScrollBar.h"

#include "qoClassPropertySet.h"

#include "qkINI.h"
#include "qoDefinitionKeys.h"
#include "qoDefinitionLineWriter.h"
#include "qoMouseState.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"

#include <algorithm>
#include <climits>

// Runs a vertical scroll bar as one position within a range, shown by three child buttons that are
// remembered by id and looked up through the widget manager at each use. CreateParts makes the
// buttons and stores their ids; until then the bar keeps its position and range, but Layout does
// nothing. Clicks, drags, the wheel, held arrows, loaded definitions and property writes go
// through SetScroll, which clamps the values and calls Layout. Layout also measures m_Travel,
// which OnMouseMove needs to turn a pointer height back into a position.
qoWidget* qoMakeButtonPart(qoWidget* parent, const char* name)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    qoWidget* widget = manager != nullptr ? manager->CreateWidget(qoWidget::Type_Button, parent) : nullptr;
    if (widget == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<qoWidgetButton*>(widget))
    {
        button->SetStartState(E_QO_BUTTON_STATE_UNCHECKED);
        button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
        button->SetSubType(E_QO_BUTTON_TYPE_NORMAL);
    }
    widget->SetName(qkString(name));
    widget->SetFlag(qoWidget::Flag_CompositePart, true);
    widget->SetVisibleAndEnable(true);
    return widget;
}

// The part ids hold -1 until CreateParts stores them, so a part not yet made comes back as null.
qoWidget* qoFindPart(int32_t id)
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return id != -1 && manager != nullptr ? manager->GetWidgetById(id) : nullptr;
}

qoWidgetVScrollBar::qoWidgetVScrollBar()
{
    SetType(Type_VScroll);
}

qoWidget* qoWidgetVScrollBar::GetUpButton() const
{
    return qoFindPart(m_UpId);
}

qoWidget* qoWidgetVScrollBar::GetDownButton() const
{
    return qoFindPart(m_DownId);
}

qoWidget* qoWidgetVScrollBar::GetThumb() const
{
    return qoFindPart(m_ThumbId);
}

// A range below 1 becomes 1, which leaves 0 as the only position. SetScroll(12, 10) stores 9, so
// the input handlers step past either end without checking.
void qoWidgetVScrollBar::SetScroll(int32_t position, int32_t range)
{
    m_Range = range > 0 ? range : 1;
    m_Position = std::clamp(position, 0, m_Range - 1);
    Layout();
}

void qoWidgetVScrollBar::Layout()
{
    qoWidget* up = GetUpButton();
    qoWidget* down = GetDownButton();
    qoWidget* thumb = GetThumb();
    if (up == nullptr || down == nullptr || thumb == nullptr)
        return;
    const float width = GetWidth(), height = GetHeight();
    up->SetSize(width, width);
    up->SetRelativePosition(0.0f, 0.0f);
    down->SetSize(width, width);
    down->SetRelativePosition(0.0f, height - down->GetHeight());
    const float ends = up->GetHeight() + down->GetHeight();
    // With a single position the thumb fills the space between the arrows. Returning here also
    // keeps the division by m_Range - 1 below from dividing by zero.
    if (m_Range <= 1)
    {
        thumb->SetSize(width, height - ends);
        thumb->SetRelativePosition(0.0f, up->GetHeight());
        m_Travel = 0;
        return;
    }
    // The thumb gives up 3 units of height for each position but keeps at least 5. With width 16,
    // height 200 and range 11, the ends take 32, the thumb is 200 - 37 - 33 = 130 high and the
    // travel is 38.
    const float thumbHeight = std::max(height - (ends + 5.0f) - 3.0f * static_cast<float>(m_Range), 5.0f);
    m_Travel = static_cast<int32_t>(height - (ends + thumbHeight));
    thumb->SetSize(width, thumbHeight);
    // In the same example position 5 lies 5 * 38 / 10 = 19 below the up button, and the last
    // position, 10, uses the full 38 and touches the down button. The product is 64-bit so that a
    // large range cannot overflow it.
    const int64_t offset = static_cast<int64_t>(m_Position) * m_Travel / (m_Range - 1);
    thumb->SetRelativePosition(0.0f, up->GetHeight() + static_cast<float>(offset));
}

void qoWidgetVScrollBar::CreateParts()
{
    if (GetThumb() != nullptr)
        return;
    qoWidget* up = qoMakeButtonPart(this, "VsBtnUp");
    qoWidget* down = qoMakeButtonPart(this, "VsBtnDown");
    qoWidget* thumb = qoMakeButtonPart(this, "VsBtnThmb");
    if (up == nullptr || down == nullptr || thumb == nullptr)
        return;
    // The ids must be stored before Changed, because Layout finds the buttons through them.
    m_UpId = up->GetId();
    m_DownId = down->GetId();
    m_ThumbId = thumb->GetId();
    Changed();
    up->CreateParts();
    down->CreateParts();
    thumb->CreateParts();
}

void qoWidgetVScrollBar::LoadPartsDefinition(qkINI& ini, const qkString& sectionName)
{
    const char* section = sectionName.c_str();
    int32_t range = 1, position = 0;
    // One key without the other is ignored, giving position 0 of range 1.
    if (ini.HasKey(section, "VS_POSITION") && ini.HasKey(section, "VS_RANGE"))
    {
        qoReadIntKey(ini, section, "VS_RANGE", 1, INT32_MAX, range);
        position = ini.GetInt(section, "VS_POSITION", 0);
    }
    SetScroll(position, range);
}

void qoWidgetVScrollBar::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    writer.Append("VS_POSITION", m_Position);
    writer.Append("VS_RANGE", m_Range);
    qoWidget::SaveDefinition(writer);
}

// The part ids are left out because they name the source's buttons; copying them would make this
// bar's Layout move the source's parts.
void qoWidgetVScrollBar::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    if (const auto* from = dynamic_cast<const qoWidgetVScrollBar*>(&source))
    {
        m_Dragging = from->m_Dragging;
        m_Range = from->m_Range;
        m_Position = from->m_Position;
        m_Travel = from->m_Travel;
    }
}

void qoWidgetVScrollBar::SetSize(float width, float height)
{
    qoWidget::SetSize(width, height);
    Changed();
}

void qoWidgetVScrollBar::Changed()
{
    if (GetThumb() != nullptr)
        Layout();
    qoWidget::Changed();
}

void qoWidgetVScrollBar::UpdateHighlightAndFocus(bool highlight, bool focus)
{
    qoWidget::UpdateHighlightAndFocus(highlight, focus);
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || !IsHighlighted())
        return;
    const int64_t period = manager->GetRepeatPeriod();
    const int64_t timer = manager->GetRepeatTimer() + static_cast<int64_t>(manager->GetFrameTime());
    // The test for a period of 0 or less turns the repeat off and protects the modulo below.
    if (timer < period || period <= 0)
    {
        manager->SetRepeatTimer(timer);
        return;
    }
    // The remainder carries over: with a period of 100, a timer of 90 and a frame of 30 leave 20
    // and allow one step. A frame of 250 leaves 40 and still allows only one.
    manager->SetRepeatTimer(timer % period);
    if (manager->GetMouseState().m_Down[0] == 0 || GetHighlightedChild() == nullptr)
        return;
    if (GetHighlightedChild() == GetUpButton())
        SetScroll(m_Position - 1, m_Range);
    else if (GetHighlightedChild() == GetDownButton())
        SetScroll(m_Position + 1, m_Range);
}

void qoWidgetVScrollBar::OnMouseMove(const qoMouseState& state)
{
    if (m_Dragging && m_Range > 1 && m_Travel > 0)
        if (const qoWidget* up = GetUpButton())
        {
            const auto offset = static_cast<int64_t>(static_cast<float>(state.m_Y) - (up->GetY() + up->GetHeight()));
            // This reverses Layout's mapping: with range 11 and travel 38, a pointer 19 below the
            // up button gives 19 * 11 / 38 = 5. The result is limited to 32 bits before the cast,
            // then to the range by SetScroll.
            SetScroll(static_cast<int32_t>(std::clamp<int64_t>(offset * m_Range / m_Travel, INT32_MIN, INT32_MAX)),
                      m_Range);
        }
    // A positive wheel value lowers the position, one step per 120; a smaller amount divides to 0
    // and is not carried over.
    if (state.m_Wheel != 0)
        SetScroll(m_Position - state.m_Wheel / 120, m_Range);
    qoWidget::OnMouseMove(state);
}

bool qoWidgetVScrollBar::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 0)
    {
        const qoWidget* hit = GetHighlightedChild();
        const qoWidget* thumb = GetThumb();
        // The null checks on hit matter before the parts exist, when a null child would equal a
        // null button. Pressing the thumb only starts the drag, and OnMouseMove does the moving.
        if (hit != nullptr && hit == GetUpButton())
            SetScroll(m_Position - 1, m_Range);
        else if (hit != nullptr && hit == GetDownButton())
            SetScroll(m_Position + 1, m_Range);
        else if (hit != nullptr && hit == thumb)
            m_Dragging = true;
        else if (thumb != nullptr)
            SetScroll(static_cast<float>(state.m_Y) < thumb->GetY() ? m_Position - 3 : m_Position + 3, m_Range);
    }
    return qoWidget::OnMouseButtonDown(button, state);
}

// Releasing any button, not just button 0, ends the drag and restarts the shared repeat timer.
bool qoWidgetVScrollBar::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->SetRepeatTimer(0);
    m_Dragging = false;
    return qoWidget::OnMouseButtonUp(button, state);
}

void qoWidgetVScrollBar::DeclareProperties(qpPropertySet<qoWidgetVScrollBar>& set)
{
    qoCopyWidgetProperties(set);
    using V = qoWidgetVScrollBar;
    set.AddProperty<int32_t>("Specific/Position", &V::GetScrollPosition, &V::SetPositionProperty);
    // Lowering the range pulls the position down with it: position 8 becomes 4 under range 5, and
    // raising the range again does not restore it.
    set.AddProperty<int32_t>("Specific/Range", &V::GetRange, &V::SetRangeProperty);
}

qoClassPropertySet<qoWidgetVScrollBar>& qoWidgetVScrollBar::ClassSet()
{
    static qoClassPropertySet<qoWidgetVScrollBar> s_Set(&qoWidgetVScrollBar::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetVScrollBar>* qoWidgetVScrollBar::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetVScrollBar::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetVScrollBar::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
