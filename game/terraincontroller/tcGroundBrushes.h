// tcGroundBrushes: the soil, tool, texture and passage brushes.
#pragma once

#include "P3f.h"
#include "tcBrush.h"

#include <cstdint>

class tcHeightBrush;

// Soil brushes (ids 21 to 26): the soil value is id - 20 (1 dry, 2 poor, 3 rich, 4 rock, 5 river, 6 swamp).
// Only the dry brush writes: its samples join the steep ROCK group, and a sample that changed group loses its
// splatting layer. The others lay their footprint out and change no sample.
class tcSoilBrush : public tcBrush
{
public:
    explicit tcSoilBrush(tcBrushModule* module) : tcBrush(KIND_SOIL, module) {}
    void Load(int32_t id, qkINI& settings) override;
    bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain) override;
    int32_t GetSoilValue() const { return m_Soil; }

private:
    int32_t m_Soil = 0;
};

// Tool brushes (ids 51 to 54): a height brush and a soil brush, named by "HeightBrush" and "SoilBrush",
// under one footprint; a name that finds no brush of its group leaves that half out.
class tcToolBrush : public tcBrush
{
public:
    explicit tcToolBrush(tcBrushModule* module) : tcBrush(KIND_TOOL, module) {}
    void Load(int32_t id, qkINI& settings) override;
    void ClearData() override;
    void Layout(const P2f& cursor, const P2f& previous, float size) override;
    void PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds) override;
    bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain) override;
    void SetSize(float size) override;
    tcHeightBrush* GetHeightBrush() const { return m_Height; }
    tcSoilBrush* GetSoilBrush() const { return m_Soil; }

private:
    tcHeightBrush* m_Height = nullptr;
    tcSoilBrush* m_Soil = nullptr;
};

// The texture brush (id 55): paints a splatting layer of its group where the samples belong to that group; the
// editor's terrain palette sets the group, layer, variant and the two flags. The polygon mask does not apply.
class tcTextureBrush : public tcBrush
{
public:
    explicit tcTextureBrush(tcBrushModule* module) : tcBrush(KIND_TEXTURE, module) {}
    // The base layout, then, with automatic orientation, the mapping the ground under the cursor faces and the
    // layer of that mapping.
    void Layout(const P2f& cursor, const P2f& previous, float size) override;
    void PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds) override;
    bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain) override;
    // The mapping (0 to 6) whose axis the normal is most parallel to, for the two mapping angle pairs; ties keep
    // the lower index.
    static int32_t ChooseMapping(const P3f& normal, const float a[2], const float b[2]);

    uint8_t m_Group = 0;
    int32_t m_LayerIndex = 0;
    int32_t m_VariantBit = 0;
    uint8_t m_RandomVariant = 0;
    uint8_t m_AutoOrientation = 0;
    P3f m_CursorNormal{0.0f, 0.0f, 1.0f};
    int32_t m_MappingOrientation = 0;
};

// Passage brushes (ids 57, 58): the slope override of their samples becomes id - 56 (1 impassable, 2
// passable), and the slope map follows. The polygon mask does not apply.
class tcPassageBrush : public tcBrush
{
public:
    explicit tcPassageBrush(tcBrushModule* module) : tcBrush(KIND_PASSAGE, module) {}
    void Load(int32_t id, qkINI& settings) override;
    bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain) override;
    uint8_t GetOverride() const { return m_Override; }

private:
    uint8_t m_Override = 0;
};
