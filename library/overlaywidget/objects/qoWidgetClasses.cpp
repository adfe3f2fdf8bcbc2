// qoWidgetClasses: the widget classes' registration, in the order the control sets need (the base first).
#include "qoWidgetClasses.h"

#include "qoCommonWidget.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetComboBox.h"
#include "qoWidgetCreators.h"
#include "qoWidgetEditText.h"
#include "qoWidgetGroup.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetListBox.h"
#include "qoWidgetProgressBar.h"
#include "qoWidgetRenderView.h"
#include "qoWidgetVScrollBar.h"

// Makes the widget types creatable and then has each class build its published properties, one
// after another.
void qoRegisterWidgetClasses()
{
    qoRegisterWidgetCreators();
    qoCommonWidget::RegisterProperties();
    qoGraphicObject::GetPropertySet();
    // The button, combo box and video widget sets begin with the widget's entries, taken over by
    // qoCopyWidgetProperties, so this set has to exist before theirs. A new widget class therefore
    // belongs below this line.
    qoWidget::RegisterProperties();
    qoWidgetButton::RegisterProperties();
    qoWidgetEditText::RegisterProperties();
    qoWidgetComboBox::RegisterProperties();
    qoWidgetGroup::RegisterProperties();
    qoWidgetHScrollBar::RegisterProperties();
    qoWidgetListBox::RegisterProperties();
    qoWidgetProgressBar::RegisterProperties();
    qoWidgetRenderView::RegisterProperties();
    qoWidgetVScrollBar::RegisterProperties();
    qoWidgetAnimation::RegisterProperties();
}
