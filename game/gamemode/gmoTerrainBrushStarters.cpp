// gmoTerrainBrushStarters: a terrain or texture brush made current and its mouse actions bound.
#include "gmoTerrainBrushStarters.h"

#include "genModuleEvent.h"
#include "tcBrushModule.h"
#include "tcGroundBrushes.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

namespace {

// The modifiers of the input bindings are 0 Control, 1 Alt, 2 Shift and 3 none.
constexpr int32_t s_Shift = 2;

// Gathers the two modules the texture entries need and succeeds only when both exist. The brush
// module is reached through the terrain controller, so without a terrain there is none. After a
// failure either pointer may be null, so a caller must test the result before using them.
bool Modules(tcBrushModule*& brushes, genModuleEvent*& events)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    brushes = terrain != nullptr ? terrain->GetBrushModule() : nullptr;
    events = genModuleEvent::Get();
    return brushes != nullptr && events != nullptr;
}

// The texture brush on the marked family, a section and a texture of it, or both textures.
bool StartTextureBrush(tcBrushModule& brushes, genModuleEvent& events, int32_t section, int32_t texture, bool mix)
{
    // The defaults are restored before the three BindAction calls below, since a reset after them
    // would undo what they bind.
    events.RestoreDefaultBindings();
    brushes.StopBrush();
    tcBrush* brush = brushes.SelectBrush(gmoTextureBrushId);
    // The kind is tested as well as the pointer because the cast below is unchecked: a brush of
    // another kind must not be written to as a tcTextureBrush. By this point the bindings are
    // already reset and the former brush stopped, even when the result is false.
    if (brush == nullptr || brush->GetKind() != tcBrush::KIND_TEXTURE)
        return false;
    brushes.SetActive(true);
    auto* textures = static_cast<tcTextureBrush*>(brush);
    // The narrowing loses nothing while the marked family is 0 or 1, which
    // gmoSetTerrainTextureFamilyOn ensures when it writes it.
    textures->m_Group = uint8_t(gmoGetTerrainPanelMarks().m_Family);
    textures->m_LayerIndex = section;
    textures->m_VariantBit = texture;
    textures->m_RandomVariant = mix ? 1 : 0;
    using E = genModuleEvent;
    events.BindAction("tcBrushModule::MouseMove", E::EVENT_MOVE, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MousePaint", E::EVENT_CLICREPEATLEFT, E::MODIFIER_NONE);
    events.BindAction("tcBrushModule::MouseClickLeft", E::EVENT_CLICDOWNLEFT, E::MODIFIER_NONE);
    return true;
}

} // namespace

gmoTerrainPanelMarks& gmoGetTerrainPanelMarks()
{
    // One instance serves the whole process, created on the first call. It is handed out by
    // reference, so what one entry marks is what the next one reads.
    static gmoTerrainPanelMarks marks;
    return marks;
}

bool gmoSelectTerrainTextureOn(tcBrushModule& brushes, genModuleEvent& events, int32_t texture)
{
    if (texture < 0)
        return false;
    // The marks are written before the brush starts and are not put back if it fails, so after a
    // false result they still name the requested texture.
    gmoGetTerrainPanelMarks().m_Texture = texture;
    gmoGetTerrainPanelMarks().m_Mix = false;
    // A texture index holds two textures per section: index 5 gives section 5 / 2 = 2 and texture
    // 5 % 2 = 1. The refusal of negative numbers above keeps both results in range.
    return StartTextureBrush(brushes, events, texture / 2, texture % 2, false);
}

bool gmoSelectTerrainTexture(int32_t texture)
{
    tcBrushModule* brushes = nullptr;
    genModuleEvent* events = nullptr;
    // The dereferences rely on the short circuit: they are reached only once Modules has found
    // both pointers.
    return Modules(brushes, events) && gmoSelectTerrainTextureOn(*brushes, *events, texture);
}

bool gmoSelectTerrainTextureMixOn(tcBrushModule& brushes, genModuleEvent& events, int32_t section)
{
    if (section < 0)
        return false;
    // With mix on, m_Texture holds a section and not a texture index, so the two fields must be
    // written and read together. A 3 means section 3 here, but section 1, texture 1 without mix.
    gmoGetTerrainPanelMarks().m_Texture = section;
    gmoGetTerrainPanelMarks().m_Mix = true;
    return StartTextureBrush(brushes, events, section, 0, true);
}

bool gmoSelectTerrainTextureMix(int32_t section)
{
    tcBrushModule* brushes = nullptr;
    genModuleEvent* events = nullptr;
    return Modules(brushes, events) && gmoSelectTerrainTextureMixOn(*brushes, *events, section);
}

bool gmoSetTerrainTextureFamilyOn(tcBrushModule& brushes, genModuleEvent& events, int32_t family)
{
    gmoTerrainPanelMarks& marks = gmoGetTerrainPanelMarks();
    // Values other than 1 fall back to family 0, so a family of 7 is marked as 0.
    marks.m_Family = family == 1 ? 1 : 0;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    // The layers are counted for the family as corrected above, not for the raw argument. Without
    // a terrain or its shader module the count is 0, and the brush is still started.
    marks.m_FamilyLayers = shader != nullptr ? shader->CountTexturedLayersInGroup(marks.m_Family) : 0;
    // The family has to be marked before this call, because StartTextureBrush reads it from the
    // marks. The result tells only whether the brush started; the family and its count stay marked
    // either way.
    return gmoSelectTerrainTextureOn(brushes, events, 0);
}

bool gmoSetTerrainTextureFamily(int32_t family)
{
    tcBrushModule* brushes = nullptr;
    genModuleEvent* events = nullptr;
    return Modules(brushes, events) && gmoSetTerrainTextureFamilyOn(*brushes, *events, family);
}

bool gmoStartTerrainBrushOn(tcBrushModule& brushes, genModuleEvent& events, int32_t brushId)
{
    // The current brush is stopped before the new one is looked up, so an unknown id still ends
    // it. Unlike the texture brush's start, this one does not restore the default bindings first.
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
