// qoWidgetRenderView: the class's type id.
#include "qoWidgetRenderView.h"

qoWidgetRenderView::qoWidgetRenderView()
{
    SetType(Type_RenderView);
}
