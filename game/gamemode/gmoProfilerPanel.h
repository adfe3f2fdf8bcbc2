// gmoProfilerPanel: the in-game profiler panel: the profiler's report and its six navigation buttons.
#pragma once

#include "gmoInterfacePanel.h"

// "WID_PROFILERPANEL" draws the profiler's report at (40, 110); "PROFILER_UP" and "PROFILER_DOWN" move the
// report's cursor (wrapping), "PROFILER_BACK" shows the parent node, "PROFILER_ENTER" the node under the cursor,
// "PROFILER_RESET" restarts the profiler afresh and "PROFILER_STOP" stops it (both at the next frame). The main
// panel makes it, hidden; its "Activate Profiler" command shows or hides it.
class gmoProfilerPanel : public gmoInterfacePanel
{
public:
    static constexpr float REPORT_X = 40.0f;
    static constexpr float REPORT_Y = 110.0f;

    gmoProfilerPanel();
    ~gmoProfilerPanel() override;

    static gmoProfilerPanel* Get() { return s_Instance; }

    // Finds and binds the root and the six buttons, then the base's InitRoot (hidden).
    bool InitRoot() override;
    // The profiler's counters cleared and the profiler started at the next frame.
    static void ResetAndStart();
    // The profiler stopped at the next frame.
    static void Stop();

private:
    static inline gmoProfilerPanel* s_Instance = nullptr;
};
