// tcForestBrush: the brushes that plant trees, bushes and rocks, and the brush that clears them.
#pragma once

#include "qkVector.h"
#include "tcBrush.h"
#include "tcBrushHooks.h"

#include <cstdint>

// A forest brush (ids 27 to 50) holds tree prototypes, read from the current forest set file, and while the
// mouse paints scatters them at random in its circle at "Speed" trees per second, never too near another
// tree, on a building, next to a road or outside the polygon mask. A Shift-click plants the selected
// prototype at the cursor. The tool chooses the trees (from the process-wide stream); the world edit plants
// them on every machine.
class tcForestBrush : public tcBrush
{
public:
    // The most candidate points of one frame.
    static constexpr int32_t MAX_ATTEMPTS = 50;
    // Cursor colours (packed bytes blue, green, red, alpha) while previewing.
    static constexpr uint32_t PREVIEW_COLOUR = 0x960000C8u;

    explicit tcForestBrush(tcBrushModule* module) : tcBrush(KIND_FOREST, module) {}

    // The base keys, then "Speed".
    void Load(int32_t id, qkINI& settings) override;
    // The prototypes of the keys "Tree0", "Tree1", ... of the brush's section, up to the first missing key;
    // names that find no prototype are skipped.
    void LoadTrees(qkINI& forestSet);
    void ClearData() override;
    // Adds the frame's planting credit and, once above 1, chooses up to the credit's whole part of trees in at
    // most 50 attempts; the credit then goes back to 0.
    void PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds) override;
    // The selected prototype at the cursor, unless the spot is blocked or masked out.
    bool PrepareClick(tcBrushStroke& stroke) override;
    uint32_t GetColour(bool preview) const override;
    bool ShowsBigMarker(bool preview) const override { return !preview; }

    const tcBrushTreeKind* GetSelectedPrototype() const;
    void SelectNext();
    void SelectPrevious();
    int32_t GetSelectedIndex() const { return m_Selected; }
    const qkVector<tcBrushTreeKind>& GetPrototypes() const { return m_Prototypes; }
    void AddPrototype(const tcBrushTreeKind& kind) { m_Prototypes.push_back(kind); }
    float GetDensity() const { return m_Density; }
    void SetDensity(float density) { m_Density = density; }

    // The planting credit in trees, shared by every forest brush.
    static float GetCredit() { return s_Credit * 0.001f; }
    static void SetCredit(float credit) { s_Credit = credit * 1000.0f; }

private:
    // The point clamped to the map.
    static P2f ClampToMap(const P2f& point);
    // Not free when a tree chosen earlier in the frame lies within the two radii.
    static bool IsClearOfChosen(const tcBrushStroke& stroke, const P2f& point, float radius,
                                const qkVector<float>& radii);

    qkVector<tcBrushTreeKind> m_Prototypes;
    float m_Density = 1.0f;
    int32_t m_Selected = 0;
    // In thousandths of a tree.
    static float s_Credit;
};

// The clear-forest brush (id 56): every tree of every forest under its circle goes, at no cost; the polygon
// mask does not apply. It never shows the big cursor marker.
class tcClearForestBrush : public tcBrush
{
public:
    static constexpr uint32_t COLOUR = 0xFFB4B400u;
    explicit tcClearForestBrush(tcBrushModule* module) : tcBrush(KIND_CLEAR_FOREST, module) {}
    uint32_t GetColour(bool) const override { return COLOUR; }
    bool ShowsBigMarker(bool) const override { return false; }
};
