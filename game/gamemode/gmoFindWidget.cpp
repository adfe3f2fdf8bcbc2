// gmoFindWidget: the widget lookup of the screens and panels, which tells of a missing widget once.
#include "gmoFindWidget.h"

#include "qkReportError.h"
#include "qkString.h"
#include "qoWidgetManager.h"
#include "wdMessageCodes.h"

#include <set>
#include <string>

namespace {

std::set<std::string>& ToldNames()
{
    static std::set<std::string> s_Told;
    return s_Told;
}

} // namespace

qoWidget* gmoFindWidget(const char* name, const char* owner)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    qoWidget* widget = widgets != nullptr && name != nullptr ? widgets->FindWidget(qkString(name), true) : nullptr;
    if (widget == nullptr && widgets != nullptr && name != nullptr && ToldNames().insert(name).second)
        qkREPORT(wdMSG_WARNING, "[%s] the overlay has no widget \"%s\": it is left out", owner, name);
    return widget;
}

void gmoForgetMissingWidgets()
{
    ToldNames().clear();
}
