// qoWidgetEditText: the edit box, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// An edit box (TYPE 2): so far the class with its type id and the members its published properties bind; its own keys,
// parts and drawing come with the control.
class qoWidgetEditText : public qoWidget
{
public:
    qoWidgetEditText();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetEditText>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // The longest text the box takes; -1 = no limit.
    int32_t GetMaxLength() const { return m_MaxLength; }
    void SetMaxLength(int32_t length) { m_MaxLength = length; }

private:
    static void DeclareProperties(qpPropertySet<qoWidgetEditText>& set);
    static qoClassPropertySet<qoWidgetEditText>& ClassSet();
    int32_t m_MaxLength = -1;
};
