// qoWidgetGroup: the group, a container whose child buttons behave as one radio group.
#pragma once

#include "qoWidget.h"

// A group (TYPE 4): a left click on one of its buttons releases the others (state 1); with "no empty selection"
// the pushed button stays pushed when clicked again.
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
    void SetNoEmptySelection(bool on) { m_NoEmptySelection = on; }

    // The radio rule around the base delivery of the press.
    bool OnMouseButtonDown(int32_t button, const qoMouseState& state) override;
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    void CopyFromTemplate(const qoWidget& source) override;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetGroup>& set);
    static qoClassPropertySet<qoWidgetGroup>& ClassSet();
    bool m_NoEmptySelection = false;
};
