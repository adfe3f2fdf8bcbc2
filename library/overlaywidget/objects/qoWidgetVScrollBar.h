// qoWidgetVScrollBar: the vertical scroll bar, an up button, a down button and a thumb over a range of positions.
#pragma once

#include "qoWidget.h"

#include <cstdint>

// A vertical scroll bar (TYPE 6): its three buttons are part widgets "VsBtnUp", "VsBtnDown" and "VsBtnThmb"; it
// takes clicks (one step on an arrow, three on the track), thumb drags, the wheel and, while an arrow is held, one
// step every repeat period of the manager's shared timer. The position stays within 0 to range - 1.
class qoWidgetVScrollBar : public qoWidget
{
public:
    qoWidgetVScrollBar();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetVScrollBar>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // The number of positions (at least 1) and the position, 0 to range - 1.
    int32_t GetRange() const { return m_Range; }
    int32_t GetScrollPosition() const { return m_Position; }
    int32_t GetTravel() const { return m_Travel; }
    bool IsDragging() const { return m_Dragging; }
    // The range (at least 1), the position kept within it, then the layout.
    void SetScroll(int32_t position, int32_t range);
    // The three buttons (null before the parts are made).
    qoWidget* GetUpButton() const;
    qoWidget* GetDownButton() const;
    qoWidget* GetThumb() const;
    // The thumb.
    qoWidget* GetLinkedWidget() const { return GetThumb(); }
    // Places the buttons and the thumb and measures the travel.
    void Layout();

    void CreateParts() override;
    // VS_POSITION and VS_RANGE, read only together.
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
    static void DeclareProperties(qpPropertySet<qoWidgetVScrollBar>& set);
    static qoClassPropertySet<qoWidgetVScrollBar>& ClassSet();
    void SetPositionProperty(int32_t position) { SetScroll(position, m_Range); }
    void SetRangeProperty(int32_t range) { SetScroll(m_Position, range); }

    bool m_Dragging = false;
    int32_t m_ThumbId = -1;
    int32_t m_UpId = -1;
    int32_t m_DownId = -1;
    int32_t m_Range = 1;
    int32_t m_Position = 0;
    int32_t m_Travel = 0;
};

// A button part of a scroll bar or a combo box: start and button state 1, normal sub-type, the name, the parts
// flag, shown and enabled; null without a widget manager.
qoWidget* qoMakeButtonPart(qoWidget* parent, const char* name);
// The registered widget of an id, or null.
qoWidget* qoFindPart(int32_t id);
