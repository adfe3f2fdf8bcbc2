// genModuleScript: the pending widget scripts: a script function bound to a widget name, run once by a click.
#include "genGeneralController.h"
#include "genModuleScript.h"
#include "qkCString.h"

void genModuleScript::BindWidgetScript(const qkString& widget, const qkString& function)
{
    m_WidgetScripts.push_back({widget, function});
}

bool genModuleScript::CheckWidget(const char* widget)
{
    const char* name = widget != nullptr ? widget : "";
    for (auto it = m_WidgetScripts.begin(); it != m_WidgetScripts.end(); ++it)
        if (qkStrICmp(it->first.c_str(), name) == 0)
        {
            // Forgotten first, so that the function may bind the widget again for the next click.
            const qkString function = it->second;
            m_WidgetScripts.erase(it);
            genGeneralController::ExecuteScriptFunction(function.c_str(), qkVString());
            return true;
        }
    return false;
}

void genModuleScript::CheckWidgetScript(const char* widget)
{
    if (genModuleScript* module = GetInstance())
        module->CheckWidget(widget);
}
