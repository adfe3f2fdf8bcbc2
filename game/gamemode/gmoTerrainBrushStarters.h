// gmoTerrainBrushStarters: the game mode's entries that start a terrain or texture brush and bind its mouse actions.
#pragma once

#include <cstdint>

class genModuleEvent;
class tcBrushModule;

// Stops the current brush, selects the brush of the id, marks the brush module active and binds the brush's
// mouse actions: moving (also with SHIFT), painting while the left button repeats, and the left button's
// press (also with SHIFT) and release. False when the brush does not exist (nothing is bound then) or when the
// brush or input module is missing.
bool gmoStartTerrainBrush(int32_t brushId);
// The same on the given modules (the editor's palettes and the tests name them).
bool gmoStartTerrainBrushOn(tcBrushModule& brushes, genModuleEvent& events, int32_t brushId);

// The texture brush's id.
constexpr int32_t gmoTextureBrushId = 55;

// What the terrain panel marks: the texture family (0 DEFAULT, 1 ROCK), how many textured layers the terrain
// shader lists for it, and the chosen texture (a texture index, section x 2 + texture 0 or 1, or with mix the
// section whose two textures are painted together).
struct gmoTerrainPanelMarks
{
    int32_t m_Family = 0;
    uint32_t m_FamilyLayers = 0;
    int32_t m_Texture = 0;
    bool m_Mix = false;
};
gmoTerrainPanelMarks& gmoGetTerrainPanelMarks();

// Marks the texture index, restores the default bindings, stops the brush, makes the texture brush current
// and active on the marked family, the index's section and texture (no mix) and binds its moving, painting and
// left press. False when the texture brush or a module is missing.
bool gmoSelectTerrainTexture(int32_t texture);
bool gmoSelectTerrainTextureOn(tcBrushModule& brushes, genModuleEvent& events, int32_t texture);
// The same with both textures of the section (mix).
bool gmoSelectTerrainTextureMix(int32_t section);
bool gmoSelectTerrainTextureMixOn(tcBrushModule& brushes, genModuleEvent& events, int32_t section);
// Marks the family (0 DEFAULT, 1 ROCK) and the number of its layers, clears the chosen texture (index 0, no
// mix) and starts the texture brush on it as gmoSelectTerrainTexture does.
bool gmoSetTerrainTextureFamily(int32_t family);
bool gmoSetTerrainTextureFamilyOn(tcBrushModule& brushes, genModuleEvent& events, int32_t family);
