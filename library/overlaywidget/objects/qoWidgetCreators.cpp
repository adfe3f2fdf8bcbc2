// qoWidgetCreators: the controls' creators of the widget factory.
#include "qoWidgetCreators.h"

#include "qkMem.h"
#include "qoGraphicCurve.h"
#include "qoInterpolationManager.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetComboBox.h"
#include "qoWidgetEditText.h"
#include "qoWidgetGroup.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetListBox.h"
#include "qoWidgetProgressBar.h"
#include "qoWidgetRenderView.h"
#include "qoWidgetType.h"
#include "qoWidgetVScrollBar.h"

namespace {

// Supplies the widget factory with one creator function per control class. The Create template
// turns into a separate plain function for each class, which allocates a default-constructed
// control in the interpolation manager's memory category and hands it back as a qoWidget pointer.
// The registration function below then ties each type number to its function.
template <class T> qoWidget* Create()
{
    return qkNEW(qoInterpolationManager::s_MemCategory, T);
}

} // namespace

// The type on each line must be the one the class's constructor gives itself, as qoWidgetGroup
// does with Type_Group.
void qoRegisterWidgetCreators()
{
    qoSetWidgetCreator(qoWidget::Type_Button, Create<qoWidgetButton>);
    qoSetWidgetCreator(qoWidget::Type_Progress, Create<qoWidgetProgressBar>);
    qoSetWidgetCreator(qoWidget::Type_List, Create<qoWidgetListBox>);
    qoSetWidgetCreator(qoWidget::Type_Animation, Create<qoWidgetAnimation>);
    qoSetWidgetCreator(qoWidget::Type_Edit, Create<qoWidgetEditText>);
    qoSetWidgetCreator(qoWidget::Type_Group, Create<qoWidgetGroup>);
    qoSetWidgetCreator(qoWidget::Type_HScroll, Create<qoWidgetHScrollBar>);
    qoSetWidgetCreator(qoWidget::Type_VScroll, Create<qoWidgetVScrollBar>);
    qoSetWidgetCreator(qoWidget::Type_Combo, Create<qoWidgetComboBox>);
    qoSetWidgetCreator(qoWidget::Type_Curve, Create<qoGraphicCurve>);
    qoSetWidgetCreator(qoWidget::Type_RenderView, Create<qoWidgetRenderView>);
}
