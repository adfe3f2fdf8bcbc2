// cTerrainPaletteShared: what the terrain palette's source files share: the modules it reaches and its one instance.
#pragma once

#include <cstdint>

class cTerrainPalette;
class pfDesktopComboBox;
class tcBrushModule;
class tcTerrainController;

namespace cTerrainPaletteShared {

// The side of an icon of the button rows.
constexpr int32_t s_IconSide = 42;

tcTerrainController* Terrain();
tcBrushModule* Brushes();
// The input module's default bindings put back.
void RestoreBindings();
// The palette the hotkeys and the reset's progress reach (the one instance), or null.
cTerrainPalette* GetCurrentPalette();
void SetCurrentPalette(cTerrainPalette* palette);
// The first texture-set section of a textures sub-category (100-105): 0, 6, 12, 18 of DEFAULT, 0, 6 of ROCK.
int32_t FirstSectionOf(int32_t subCategory);
// The presets' names from the brush module.
void RefillPresets(pfDesktopComboBox& combo);
// The terrain shader's progress of a reset, written as "%0.0f%%" into the palette's text 1138.
void ShowResetProgress(float percent);

} // namespace cTerrainPaletteShared
