// qoWidgetVScrollBar: the vertical scroll bar, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A vertical scroll bar (TYPE 6): so far the class with its type id and the members its published properties bind; its
// own keys, parts and drawing come with the control.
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

private:
    static void DeclareProperties(qpPropertySet<qoWidgetVScrollBar>& set);
    static qoClassPropertySet<qoWidgetVScrollBar>& ClassSet();
    int32_t m_Range = 1;
    int32_t m_Position = 0;
};
