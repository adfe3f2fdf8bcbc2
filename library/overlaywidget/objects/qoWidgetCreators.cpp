// qoWidgetCreators: the controls' creators of the widget factory.
#include "qoWidgetCreators.h"

#include "qkMem.h"
#include "qoInterpolationManager.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetProgressBar.h"
#include "qoWidgetType.h"

namespace {

template <class T> qoWidget* Create()
{
    return qkNEW(qoInterpolationManager::s_MemCategory, T);
}

} // namespace

void qoRegisterWidgetCreators()
{
    qoSetWidgetCreator(qoWidget::Type_Button, Create<qoWidgetButton>);
    qoSetWidgetCreator(qoWidget::Type_Progress, Create<qoWidgetProgressBar>);
    qoSetWidgetCreator(qoWidget::Type_List, Create<qoWidgetListBox>);
    qoSetWidgetCreator(qoWidget::Type_Animation, Create<qoWidgetAnimation>);
}
