// qoWidgetType: the TYPE names of the widget classes, both ways, and the table of the classes' creators.
#pragma once

#include "qkString.h"

#include <cstdint>

class qoWidget;

// The id that is no widget type.
constexpr uint32_t qoWIDGET_TYPE_INVALID = 0xFFFF;
constexpr int32_t qoWIDGET_TYPE_COUNT = 12;

// The type id of a TYPE name (any case); 65535 for an empty name and any other. "GRAPHIC" is not read.
uint32_t qoWidgetTypeFromName(const qkString& name);
// The name a written definition gives the type ("GRAPHIC" for the curve); "Unknown" for any other id.
const char* qoWidgetTypeName(int32_t type);

// A creator constructs a widget of one class (not yet registered). The plain widget's is built in; the
// controls' are installed by their library (qoRegisterWidgetCreators).
using qoWidgetCreator = qoWidget* (*)();
void qoSetWidgetCreator(int32_t type, qoWidgetCreator creator);
// The creator of the type, or null for an id outside 0 to 11 or a class with none installed.
qoWidgetCreator qoGetWidgetCreator(int32_t type);
