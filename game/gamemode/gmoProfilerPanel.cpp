// gmoProfilerPanel: the in-game profiler panel: the profiler's report and its six navigation buttons.
#include "gmoProfilerPanel.h"

#include "gmoFindWidget.h"
#include "qgProfilerDisplay.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"

namespace {

void OnDrawReport(qoWidget*)
{
    qgProfilerDisplay::Draw(gmoProfilerPanel::REPORT_X, gmoProfilerPanel::REPORT_Y, 0);
}

bool OnUp(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::SelectPrevious();
    return true;
}

bool OnDown(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::SelectNext();
    return true;
}

bool OnBack(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::GoToParent();
    return true;
}

bool OnEnter(qoWidget*, int32_t, const qoMouseState*)
{
    qgProfilerDisplay::EnterSelected();
    return true;
}

bool OnReset(qoWidget*, int32_t, const qoMouseState*)
{
    gmoProfilerPanel::ResetAndStart();
    return true;
}

bool OnStop(qoWidget*, int32_t, const qoMouseState*)
{
    gmoProfilerPanel::Stop();
    return true;
}

} // namespace

gmoProfilerPanel::gmoProfilerPanel()
{
    s_Instance = this;
}

gmoProfilerPanel::~gmoProfilerPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoProfilerPanel::InitRoot()
{
    m_TabButtons.clear();
    if (qoWidget* root = gmoFindWidget("WID_PROFILERPANEL", "gmoProfilerPanel"))
    {
        root->CreateCallbackTable()->m_OnDraw = OnDrawReport;
        SetRootId(root->GetId());
    }
    const struct
    {
        const char* m_Name;
        bool (*m_Handler)(qoWidget*, int32_t, const qoMouseState*);
    } buttons[] = {{"PROFILER_UP", OnUp},       {"PROFILER_DOWN", OnDown},   {"PROFILER_BACK", OnBack},
                   {"PROFILER_ENTER", OnEnter}, {"PROFILER_RESET", OnReset}, {"PROFILER_STOP", OnStop}};
    for (const auto& button : buttons)
        if (qoWidget* widget = gmoFindWidget(button.m_Name, "gmoProfilerPanel"))
        {
            widget->CreateCallbackTable()->m_OnButtonDown = button.m_Handler;
            AddTabButton(widget);
        }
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
