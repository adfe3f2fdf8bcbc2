// genFuncScriptTime: the game time and the countdown of the objectives box, for the scripts.
#include "genFuncScriptTime.h"

#include "genModuleScript.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <cstdint>
#include <cstdio>

namespace {

// The countdown's box; null when the interface has none (the count still changes).
qoWidget* ChronoBox()
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString("BOX_OBJECTIVES_CHRONO")) : nullptr;
}

} // namespace

void genGetGameTimeNative(qscStackEntry* P)
{
    // The low 32 bits, as the script's s32 holds them: past 2^31 ms the value is negative.
    *static_cast<int32_t*>(P[-1]) = int32_t(uint32_t(uint64_t(genModuleScript::GetGameTime())));
}

void genSetChronoNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    const int32_t count = *static_cast<const int32_t*>(P[-2]);
    script->SetChrono(count < 0 ? 0 : count);
    if (qoWidget* box = ChronoBox())
        box->SetVisibleAndEnable(true);
}

void genUpdateChronoNative(qscStackEntry*)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    if (script->GetChrono() > 0)
        script->SetChrono(script->GetChrono() - 1);
    if (qoWidget* box = ChronoBox())
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", script->GetChrono());
        box->SetText(qkToWideString(qkString(text)));
    }
}

void genStopChronoNative(qscStackEntry*)
{
    if (qoWidget* box = ChronoBox())
    {
        box->SetVisibleAndEnable(false);
        box->SetText(qkUniString());
    }
}
