// qoWidgetVScrollBar: the class's type id and its published properties.
#include "qoWidgetVScrollBar.h"

#include "qoClassPropertySet.h"

qoWidgetVScrollBar::qoWidgetVScrollBar()
{
    SetType(Type_VScroll);
}

void qoWidgetVScrollBar::DeclareProperties(qpPropertySet<qoWidgetVScrollBar>& set)
{
    qoCopyWidgetProperties(set);
    set.AddProperty<int32_t>("Specific/Position", &qoWidgetVScrollBar::m_Position);
    set.AddProperty<int32_t>("Specific/Range", &qoWidgetVScrollBar::m_Range);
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
