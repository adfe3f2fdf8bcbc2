// qoWidgetRenderView: the class's type id and its published properties.
#include "qoWidgetRenderView.h"

#include "qoClassPropertySet.h"

qoWidgetRenderView::qoWidgetRenderView()
{
    SetType(Type_RenderView);
}

void qoWidgetRenderView::DeclareProperties(qpPropertySet<qoWidgetRenderView>& set)
{
    qoCopyWidgetProperties(set);
    using R = qoWidgetRenderView;
    set.AddProperty<float>("Specific/Z Min", &R::m_ZMin);
    set.AddProperty<float>("Specific/Z Max", &R::m_ZMax);
    set.AddProperty<qkString>("Specific/Scenegraph", &R::m_SceneGraph);
}

qoClassPropertySet<qoWidgetRenderView>& qoWidgetRenderView::ClassSet()
{
    static qoClassPropertySet<qoWidgetRenderView> s_Set(&qoWidgetRenderView::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetRenderView>* qoWidgetRenderView::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetRenderView::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetRenderView::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
