// qoWidgetEnums: the name tables of the widget type and justification enumerations.
#include "qoWidgetEnums.h"

#include "qkEnum.h"

namespace {

// Each entry is "NAME = value", and the null pointer ends the list. The values are written out by
// hand, so a type added to the enumeration in the header needs its line here too. The last two
// names share 0xFFFF, so that number alone does not tell which was meant.
const char* const s_TypeNames[] = {"E_QO_WIDGET = 0",
                                   "E_QO_WIDGET_BUTTON = 1",
                                   "E_QO_WIDGET_EDIT_TEXT = 2",
                                   "E_QO_WIDGET_PROGRESS_BAR = 3",
                                   "E_QO_WIDGET_GROUP = 4",
                                   "E_QO_WIDGET_HSCROLL_BAR = 5",
                                   "E_QO_WIDGET_VSCROLL_BAR = 6",
                                   "E_QO_WIDGET_LIST_BOX = 7",
                                   "E_QO_WIDGET_COMBO_BOX = 8",
                                   "E_QO_WIDGET_GRAPHIC_CURVE = 9",
                                   "E_QO_WIDGET_RENDER_VIEW = 10",
                                   "E_QO_WIDGET_ANIMATION = 11",
                                   "E_QO_WIDGET_MAX_TYPES = 0xFFFF",
                                   "E_QO_WIDGET_TYPE_INVALID = 0xFFFF",
                                   nullptr};
// The values are sums of side bits: 12 is top plus bottom, which centres vertically, and 15 sets
// all four. 0 and 1 have different names but place text alike, since qoWidget::PlaceText falls
// back to left and top when no bit of a pair is set.
const char* const s_JustificationNames[] = {"E_QO_FONT_NO_JUSTIFICATION = 0",
                                            "E_QO_FONT_TOP_LEFT = 1",
                                            "E_QO_FONT_TOP_RIGHT = 2",
                                            "E_QO_FONT_CENTER_X = 3",
                                            "E_QO_FONT_BOTTOM_LEFT = 8",
                                            "E_QO_FONT_BOTTOM_RIGHT = 10",
                                            "E_QO_FONT_CENTER_X_BOTTOM = 11",
                                            "E_QO_FONT_CENTER_Y_LEFT = 12",
                                            "E_QO_FONT_CENTER_Y_RIGHT = 14",
                                            "E_QO_FONT_CENTER = 15",
                                            nullptr};

} // namespace

// Each use pairs an enumeration type from the header with its own table above.
qkDEFINE_ENUM_DESCRIPTOR(E_QO_WIDGET, "", s_TypeNames) qkDEFINE_ENUM_DESCRIPTOR(E_QO_FONT_, "", s_JustificationNames)
