// qoWidgetGroup: the group, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A group (TYPE 4): so far the class with its type id and the members its published properties bind; its own keys,
// parts and drawing come with the control.
class qoWidgetGroup : public qoWidget
{
public:
    qoWidgetGroup();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetGroup>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // Whether one of the group's buttons always stays selected.
    bool IsNoEmptySelection() const { return m_NoEmptySelection; }

private:
    static void DeclareProperties(qpPropertySet<qoWidgetGroup>& set);
    static qoClassPropertySet<qoWidgetGroup>& ClassSet();
    bool m_NoEmptySelection = false;
};
