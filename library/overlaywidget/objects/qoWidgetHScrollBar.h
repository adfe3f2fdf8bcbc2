// qoWidgetHScrollBar: the horizontal scroll bar, a left button, a right button and a thumb over a range.
#pragma once

#include "qoWidget.h"

#include <cstdint>

// A horizontal scroll bar (TYPE 5): its three buttons are part widgets "HsBtnLeft", "HsBtnRight" and "HsBtnThmb";
// it takes clicks (one step on an arrow, three on the track), thumb drags, the wheel and, while an arrow is held,
// one step every repeat period of the manager's shared timer. The position stays within 0 to range - 1.
class qoWidgetHScrollBar : public qoWidget
{
public:
    qoWidgetHScrollBar();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetHScrollBar>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // The number of positions (at least 1) and the position, 0 to range - 1.
    int32_t GetRange() const { return m_Range; }
    int32_t GetScrollPosition() const { return m_Position; }
    int32_t GetTravel() const { return m_Travel; }
    bool IsDragging() const { return m_Dragging; }
    // The widget's place (the base's).
    using qoWidget::SetPosition;
    // The range (at least 1) and the position kept within it, then the layout.
    void SetPosition(int32_t position, int32_t range);
    qoWidget* GetLeftButton() const;
    qoWidget* GetRightButton() const;
    qoWidget* GetThumb() const;
    // Places the buttons and the thumb and measures the travel.
    void UpdateLayout();

    void CreateParts() override;
    // HS_POSITION and HS_RANGE, read only together.
    void LoadPartsDefinition(qkINI& ini, const qkString& section) override;
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    void CopyFromTemplate(const qoWidget& source) override;
    void SetSize(float width, float height) override;
    void Changed() override;
    // The auto-repeat of a held arrow.
    void UpdateHighlightAndFocus(bool highlight, bool focus) override;
    void OnMouseMove(const qoMouseState& state) override;
    bool OnMouseButtonDown(int32_t button, const qoMouseState& state) override;
    bool OnMouseButtonUp(int32_t button, const qoMouseState& state) override;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetHScrollBar>& set);
    static qoClassPropertySet<qoWidgetHScrollBar>& ClassSet();
    void SetPositionProperty(int32_t position) { SetPosition(position, m_Range); }
    void SetRangeProperty(int32_t range) { SetPosition(m_Position, range); }

    bool m_Dragging = false;
    int32_t m_ThumbId = -1;
    int32_t m_LeftId = -1;
    int32_t m_RightId = -1;
    int32_t m_Range = 1;
    int32_t m_Position = 0;
    int32_t m_Travel = 0;
};
