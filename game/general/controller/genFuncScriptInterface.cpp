// genFuncScriptInterface: the script functions that show, hide, place and lock the interface's widgets.
#include "genFuncScriptInterface.h"

#include "entForestModule.h"
#include "genFuncScriptArgs.h"
#include "genModuleScript.h"
#include "gmoStartGameBox.h"
#include "ovw2ndViewportModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qkCString.h"
#include "qkReportError.h"
#include "qoWidget.h"

#include <algorithm>
#include <cmath>

namespace {

// The change is made on a copy, so the name handed in keeps its case for the caller.
qkString Upper(const qkString& name)
{
    qkString upper = name;
    upper.MakeUpper();
    return upper;
}

// Shared by the two render view natives. The second viewport belongs to the overlay controller, so
// without either of them the request is dropped and not remembered.
void SetSecondViewportEnabled(bool enabled)
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        if (ovw2ndViewportModule* view = overlay->GetSecondViewport())
            view->SetEnabled(enabled);
}

// A marker restarts the blinking's clock (shown) or stops the blinking (hidden); a script widget is shown and
// enabled and listed, or hidden and disabled and taken out of the list.
void SetScriptWidgetShown(const qkString& name, bool shown)
{
    // Markers are sorted out first because their visibility is not touched here: "finger_tuto_2"
    // only acts on the script module's blinking and leaves before the widget lookup, even when
    // there is no script module.
    if (genIsTutorialMarker(name.c_str()))
    {
        if (genModuleScript* script = genModuleScript::GetInstance())
            shown ? script->RestartTutorialBlinkClock() : script->StopTutorialBlink();
        return;
    }
    qoWidget* widget = genFindScriptWidget(name.c_str());
    // A name that is not a script widget is ignored silently, so a script can name a widget the
    // current interface lacks.
    if (widget == nullptr)
        return;
    widget->SetVisibleAndEnable(shown);
    // The list has to follow the visibility: a widget added on show must be taken out again on
    // hide, or it would still count as shown by a script.
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        shown ? overlay->AddHideOnLoadWidget(widget) : overlay->RemoveHideOnLoadWidget(widget);
}

} // namespace

// The listing test and the lookup use the same upper-cased text, so "Box_Menu" in a script is
// searched as "BOX_MENU". The listing test comes first and keeps scripts from reaching widgets the
// manager has but does not list. A null name is treated as an empty one.
qoWidget* genFindScriptWidget(const char* name)
{
    const ovwOverlayWidgetManager* manager = ovwOverlayWidgetManager::Get();
    const qkString upper = Upper(qkString(name != nullptr ? name : ""));
    if (manager == nullptr || !manager->IsScriptWidget(upper.c_str()))
        return nullptr;
    return manager->FindWidget(upper);
}

bool genIsTutorialMarker(const char* name)
{
    // The whole name is compared, so "FINGER_TUTO_4" or a longer name starting like a marker is an
    // ordinary widget name. Null compares as an empty text and matches none.
    for (const char* marker : {"FINGER_TUTO_0", "FINGER_TUTO_1", "FINGER_TUTO_2", "FINGER_TUTO_3"})
        if (qkStrICmp(name != nullptr ? name : "", marker) == 0)
            return true;
    return false;
}

void genShowWidgetNative(qscStackEntry* P)
{
    SetScriptWidgetShown(genArgString(P, -2), true);
}

void genHideWidgetNative(qscStackEntry* P)
{
    SetScriptWidgetShown(genArgString(P, -2), false);
}

void genSetPosWidgetNormNative(qscStackEntry* P)
{
    // Arguments are read downwards from P: the first, here the name, is at -2, x is at -3 and y at
    // -4.
    const float x = genArgFloat(P, -3);
    const float y = genArgFloat(P, -4);
    // Both values are tested before the widget is looked up, so a pair with one bad half moves
    // nothing at all.
    if (!std::isfinite(x) || !std::isfinite(y))
    {
        qkREPORT(qkERR_WARNING,
                 "SetPosWidgetNorm: the place (%g, %g) is not a pair of finite numbers; the widget "
                 "stays",
                 double(x), double(y));
        return;
    }
    qoWidget* widget = genFindScriptWidget(genArgString(P, -2).c_str());
    const qoWidgetManager* manager = qoWidgetManager::Get();
    // The fractions are scaled by the current screen size: x = 0.5 on a screen 1024 wide gives
    // 512. Values outside 0 to 1 are not clamped and place the widget beyond that span.
    if (widget != nullptr && manager != nullptr)
        widget->SetRelativePosition(x * manager->GetScreenWidth(), y * manager->GetScreenHeight());
}

void genSetPosWidgetTargetNative(qscStackEntry* P)
{
    const qkString& name = genArgString(P, -2);
    qoWidget* widget = genFindScriptWidget(name.c_str());
    qoWidget* target = genFindScriptWidget(genArgString(P, -3).c_str());
    // Both names must resolve, a marker's too, although a marker's own widget is not moved below.
    if (widget == nullptr || target == nullptr)
        return;
    // With a marker the target is handed to the blinking and the mode argument is not read.
    if (genIsTutorialMarker(name.c_str()))
    {
        if (genModuleScript* script = genModuleScript::GetInstance())
            script->StartTutorialBlink(target);
        return;
    }
    const float tx = target->GetX();
    const float ty = target->GetY();
    const float tw = target->GetWidth();
    const float th = target->GetHeight();
    const float w = widget->GetWidth();
    const float h = widget->GetHeight();
    float x = 0.0f;
    float y = 0.0f;
    // For a target at (100, 200) sized 50 x 20 and a widget sized 30 x 10, mode 0 gives (70, 190),
    // 1 gives (150, 190), 2 gives (150, 220), 3 gives (70, 220) and 4 gives (125, 210).
    switch (genArgInt(P, -4))
    {
    case 0:
        x = tx - w;
        y = ty - h;
        break;
    case 1:
        x = tx + tw;
        y = ty - h;
        break;
    case 2:
        x = tx + tw;
        y = ty + th;
        break;
    case 3:
        x = tx - w;
        y = ty + th;
        break;
    case 4:
        x = tx + tw / 2.0f;
        y = ty + th / 2.0f;
        break;
    default:
        // Returning, not breaking, keeps the widget where it stands; a break would move it to the
        // initial (0, 0).
        return;
    }
    widget->SetPositionAndUpdate(x, y);
}

void genBlocAllInterfaceExceptWidgetNative(qscStackEntry* P)
{
    qoWidget* widget = genFindScriptWidget(genArgString(P, -2).c_str());
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    // Each call appends, so several widgets can stay usable at once; genStopBlocAllInterfaceNative
    // drops them all together.
    if (widget != nullptr && overlay != nullptr)
        overlay->GetModalWidgets().push_back(widget);
}

void genStopBlocAllInterfaceNative(qscStackEntry*)
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        overlay->GetModalWidgets().clear();
}

void genActivateRenderViewNative(qscStackEntry*)
{
    SetSecondViewportEnabled(true);
}

void genDeactivateRenderViewNative(qscStackEntry*)
{
    SetSecondViewportEnabled(false);
}

void genDeactivateTerritoryMapOnStartNative(qscStackEntry*)
{
    // Only a flag of the existing box is written, so the call has no effect when there is no box
    // yet.
    if (gmoStartGameBox* box = gmoStartGameBox::Get())
        box->m_TerritoryFirst = false;
}

void genKillAllTreesNative(qscStackEntry*)
{
    if (entForestModule* forests = entForestModule::Get())
        forests->RemoveAllForests();
}
