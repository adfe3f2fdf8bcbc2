// gmoCloneWidgetNamed: a template widget copied under a parent, named after the parent, a suffix and an index.
#pragma once

#include <cstdint>

class qoWidget;

// Creates a widget of the template's type under the parent through the widget manager, copies the template's
// settings into it (not its children), names it "<parent>_<suffix>_<index>", refreshes it, and leaves it hidden
// and disabled (shown and enabled first, so that both changes are notified). Null without a template, a parent or
// a widget manager.
qoWidget* gmoCloneWidgetNamed(const qoWidget* source, qoWidget* parent, const char* suffix, int32_t index);
