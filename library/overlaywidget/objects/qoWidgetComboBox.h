// qoWidgetComboBox: the combo box, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A combo box (TYPE 8): so far the class with its type id and the members its published properties bind; its own keys,
// parts and drawing come with the control.
class qoWidgetComboBox : public qoWidget
{
public:
    qoWidgetComboBox();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetComboBox>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    int32_t GetReducedHeight() const { return m_ReducedHeight; }
    int32_t GetScrollWidth() const { return m_ScrollWidth; }

private:
    static void DeclareProperties(qpPropertySet<qoWidgetComboBox>& set);
    static qoClassPropertySet<qoWidgetComboBox>& ClassSet();
    // The line height of the combo box's list; 0, and nothing stored, while it has no list.
    int32_t GetListLineHeight() const { return 0; }
    void SetListLineHeight(int32_t) {}

    int32_t m_ReducedHeight = 0;
    int32_t m_ScrollWidth = 0;
};
