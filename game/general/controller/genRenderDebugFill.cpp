// genRenderDebugFill: the simulation's on-screen messages and debug drawings, drawn by the render engine.
#include "genCameraCommands.h"

#include "entBase.h"
#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgScreenMessages.h"
#include "qgShape3D.h"
#include "qkString.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simRuleHooks.h"

namespace {

// The engine's debug font, or null without an engine or a font.
qgFontDx* DebugFont()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? engine->GetDebugFont() : nullptr;
}

void ShowScreenMessage(const char* text, int32_t milliseconds)
{
    if (qgScreenMessages* messages = qgScreenMessages::Get(); messages != nullptr && text != nullptr)
        messages->Add(qkString(text), milliseconds);
}

void DrawDebugSphere(float x, float y, float z, float radius, uint32_t colour)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShape3D().DrawSphere(P3f(x, y, z), radius, colour, false);
}

void DrawDebugText(int32_t x, int32_t y, const char* text, uint32_t colour)
{
    if (qgFontDx* font = DebugFont(); font != nullptr && text != nullptr)
        font->DrawTxt(float(x), float(y), 0.0f, colour, text, 0);
}

// The label stands at the building's screen position raised by that many pixels, in white; nothing when the
// building is behind the camera.
void DrawLabelAtBuilding(entBase* building, const char* text, int32_t raise)
{
    qgFontDx* font = DebugFont();
    const qgEngineDx* engine = qgEngineDx::Get();
    const genCameraModule* cameras = genCameraModule::Get();
    if (font == nullptr || cameras == nullptr || building == nullptr || text == nullptr)
        return;
    float x = 0.0f, y = 0.0f;
    if (cameras->ProjectToScreen(building->GetPosition(), float(engine->GetWidth()), float(engine->GetHeight()), x, y))
        font->DrawTxt(x, y - float(raise), 0.0f, 0xFFFFFFFFu, text, 0);
}

} // namespace

void genFillRenderDebugHooks()
{
    simGetCityHooks().m_ShowScreenMessage = ShowScreenMessage;
    simGetRuleHooks().m_DrawDebugSphere = DrawDebugSphere;
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_DrawDebugText = DrawDebugText;
    citizens.m_DrawLabelAtBuilding = DrawLabelAtBuilding;
}

void genEmptyRenderDebugHooks()
{
    simGetCityHooks().m_ShowScreenMessage = nullptr;
    simGetRuleHooks().m_DrawDebugSphere = nullptr;
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_DrawDebugText = nullptr;
    citizens.m_DrawLabelAtBuilding = nullptr;
}
