// gmoTerrainBrushStarters: a terrain brush made current and its mouse actions bound.
#include "gmoTerrainBrushStarters.h"

#include "genModuleEvent.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"

namespace {

// The modifiers of the input bindings are 0 Control, 1 Alt, 2 Shift and 3 none.
constexpr int32_t s_Shift = 2;

} // namespace

bool gmoStartTerrainBrushOn(tcBrushModule& brushes, genModuleEvent& events, int32_t brushId)
{
    brushes.StopBrush();
    if (brushes.SelectBrush(brushId) == nullptr)
        return false;
    brushes.SetActive(true);
    using E = genModuleEvent;
    events.BindAction("tcBrushModule::MouseMove", E::EVENT_MOVE, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MouseMove_Shift", E::EVENT_MOVE, s_Shift);
    events.BindAction("tcBrushModule::MousePaint", E::EVENT_CLICREPEATLEFT, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MouseClickLeft", E::EVENT_CLICDOWNLEFT, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MouseClickUpLeft", E::EVENT_CLICUPLEFT, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MouseClickLeft_Shift", E::EVENT_CLICDOWNLEFT, s_Shift);
    return true;
}

bool gmoStartTerrainBrush(int32_t brushId)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    tcBrushModule* brushes = terrain != nullptr ? terrain->GetBrushModule() : nullptr;
    genModuleEvent* events = genModuleEvent::Get();
    if (brushes == nullptr || events == nullptr)
        return false;
    return gmoStartTerrainBrushOn(*brushes, *events, brushId);
}
