// qoWidgetEnums: the widget type and text justification enumerations the property grid shows.
#pragma once

#include <cstdint>

class qkEnum;

// The widget type ids by name.
enum E_QO_WIDGET : uint32_t
{
    E_QO_WIDGET_WIDGET = 0, // the plain widget (named "E_QO_WIDGET" in the name table)
    E_QO_WIDGET_BUTTON = 1,
    E_QO_WIDGET_EDIT_TEXT = 2,
    E_QO_WIDGET_PROGRESS_BAR = 3,
    E_QO_WIDGET_GROUP = 4,
    E_QO_WIDGET_HSCROLL_BAR = 5,
    E_QO_WIDGET_VSCROLL_BAR = 6,
    E_QO_WIDGET_LIST_BOX = 7,
    E_QO_WIDGET_COMBO_BOX = 8,
    E_QO_WIDGET_GRAPHIC_CURVE = 9,
    E_QO_WIDGET_RENDER_VIEW = 10,
    E_QO_WIDGET_ANIMATION = 11,
    E_QO_WIDGET_MAX_TYPES = 0xFFFF,
    E_QO_WIDGET_TYPE_INVALID = 0xFFFF,
};

// The justification bits (1 left, 2 right, 4 top, 8 bottom; both of a pair centre) by name.
enum E_QO_FONT_ : uint32_t
{
    E_QO_FONT_NO_JUSTIFICATION = 0,
    E_QO_FONT_TOP_LEFT = 1,
    E_QO_FONT_TOP_RIGHT = 2,
    E_QO_FONT_CENTER_X = 3,
    E_QO_FONT_BOTTOM_LEFT = 8,
    E_QO_FONT_BOTTOM_RIGHT = 10,
    E_QO_FONT_CENTER_X_BOTTOM = 11,
    E_QO_FONT_CENTER_Y_LEFT = 12,
    E_QO_FONT_CENTER_Y_RIGHT = 14,
    E_QO_FONT_CENTER = 15,
};

qkEnum* qkGetEnumDescriptor(const E_QO_WIDGET*);
qkEnum* qkGetEnumDescriptor(const E_QO_FONT_*);
