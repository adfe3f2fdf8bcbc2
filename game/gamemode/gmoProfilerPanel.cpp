// gmoProfilerPanel: the in-game profiler panel: the profiler's report and its six navigation buttons.
#include "gmoProfilerPanel.h"

#include "gmoFindWidget.h"
#include "qgProfilerDisplay.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"

namespace {

// Connects the panel's widgets to qgProfilerDisplay, which draws the report and is told of each
// navigation step. InitRoot finds the widgets by name and gives the root a draw callback and the
// six buttons a press callback. These are free functions that go through static calls, so they
// need no panel instance.
void PrfOnDrawReport(qoWidget*)
{
    qgProfilerDisplay::Draw(gmoProfilerPanel::REPORT_X, gmoProfilerPanel::REPORT_Y, 0);
}

bool PrfOnUp(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::SelectPrevious();
    return true;
}

bool PrfOnDown(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::SelectNext();
    return true;
}

bool PrfOnBack(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::GoToParent();
    return true;
}

bool PrfOnEnter(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::EnterSelected();
    return true;
}

bool PrfOnReset(qoWidget*, int32_t, const qoMouseState*)
{
    gmoProfilerPanel::ResetAndStart();
    return true;
}

bool PrfOnStop(qoWidget*, int32_t, const qoMouseState*)
{
    gmoProfilerPanel::Stop();
    return true;
}

} // namespace

gmoProfilerPanel::gmoProfilerPanel()
{
    // The panel constructed last is the one Get returns.
    s_Instance = this;
}

gmoProfilerPanel::~gmoProfilerPanel()
{
    // A panel destroyed after a newer one was made must not clear the newer one's registration.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoProfilerPanel::InitRoot()
{
    // Emptied first, so that a second InitRoot does not add the buttons twice.
    m_TabButtons.clear();
    if (qoWidget* root = gmoFindWidget("WID_PROFILERPANEL", "gmoProfilerPanel"))
    {
        root->CreateCallbackTable()->m_OnDraw = PrfOnDrawReport;
        SetRootId(root->GetId());
    }
    const struct
    {
        const char* m_Name;
        bool (*m_Handler)(qoWidget*, int32_t, const qoMouseState*);
    } buttons[] = {{"PROFILER_UP", PrfOnUp},       {"PROFILER_DOWN", PrfOnDown},   {"PROFILER_BACK", PrfOnBack},
                   {"PROFILER_ENTER", PrfOnEnter}, {"PROFILER_RESET", PrfOnReset}, {"PROFILER_STOP", PrfOnStop}};
    // A button missing from the layout is skipped and the others are still bound.
    for (const auto& button : buttons)
        if (qoWidget* widget = gmoFindWidget(button.m_Name, "gmoProfilerPanel"))
        {
            widget->CreateCallbackTable()->m_OnButtonDown = button.m_Handler;
            AddTabButton(widget);
        }
    // The base runs last, when the root id and the tab buttons are set.
    return gmoInterfacePanel::InitRoot();
}

void gmoProfilerPanel::ResetAndStart()
{
    // The display's start takes effect at the next frame's end: the counters cleared, the profiler on.
    qgProfilerDisplay::RequestStart();
}

void gmoProfilerPanel::Stop()
{
    qgProfilerDisplay::RequestStop();
}
