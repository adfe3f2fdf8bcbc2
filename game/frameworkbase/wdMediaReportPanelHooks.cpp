// wdMediaReportPanelHooks: the program's one table of the media report panel's calls into the reports.
#include "wdMediaReportPanelHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdMediaReportPanelHooks& s_ListedMediaReportPanelHooks = wdGetMediaReportPanelHooks();

} // namespace

wdMediaReportPanelHooks& wdGetMediaReportPanelHooks()
{
    static wdMediaReportPanelHooks s_Hooks;
    return s_Hooks;
}
