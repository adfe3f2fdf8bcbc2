// qoCloneWidgetTree: a template widget tree copied under a parent, every copied name given an index.
#pragma once

#include <cstdint>

class qoWidget;

// Creates a widget of the template's type under the parent through the widget manager, copies the template
// into it, names it the template's name with the index appended in decimal, refreshes it, and clones every
// child of the template the same way under the new widget: a template X with a child X_Y cloned with index 3
// gives X3 with a child X_Y3. Null without a template, a parent or a widget manager.
qoWidget* qoCloneWidgetTree(const qoWidget* source, qoWidget* parent, int32_t index);
