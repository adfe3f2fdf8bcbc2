// gmoCloneWidgetTree: a template widget tree copied under a parent, every copied name given an index.
#include "gmoCloneWidgetTree.h"

#include "qoCloneWidgetTree.h"

qoWidget* gmoCloneWidgetTree(const qoWidget* source, qoWidget* parent, int32_t index)
{
    return qoCloneWidgetTree(source, parent, index);
}
