// tcBrush: the base of every terrain brush: its footprint under the cursor, sample coordinates and sizes.
#pragma once

#include "P2f.h"
#include "qkString.h"
#include "tcBrushStroke.h"

#include <cmath>
#include <cstdint>

class qkINI;
class tcBrushModule;
class tcTerrainController;

// A square footprint centred on the cursor, aligned with the map or turned to follow the stroke, laid over the
// grid of height samples; each sample inside it has coordinates (u, v) in the unit square. The brush kind
// decides what a stroke does to the samples. The brush module owns the brushes, one per brush id.
class tcBrush
{
public:
    enum Kind : int32_t
    {
        KIND_HEIGHT = 0,
        KIND_SOIL = 1,
        KIND_FOREST = 2,
        KIND_TOOL = 3,
        KIND_TEXTURE = 4,
        KIND_CLEAR_FOREST = 5,
        KIND_PASSAGE = 6,
    };
    static constexpr float MIN_SIZE = 1.0f;
    static constexpr float MAX_SIZE = 4096.0f;
    static constexpr float DEFAULT_SIZE = 50.0f;
    // The cursor colour of the ground brushes (packed bytes blue, green, red, alpha).
    static constexpr uint32_t GROUND_COLOUR = 0xFF00C800u;

    tcBrush(int32_t kind, tcBrushModule* module);
    virtual ~tcBrush() = default;
    tcBrush(const tcBrush&) = delete;
    tcBrush& operator=(const tcBrush&) = delete;

    // Takes the id and reads "Name" and "AxisAligned" from the id's section, then the class's keys.
    virtual void Load(int32_t id, qkINI& settings);
    // Drops what Load read beyond the keys (images, tree lists, brush references).
    virtual void ClearData() {}
    // Lays the footprint out for the cursor and the previous cursor; a size of 0 takes the brush's own size
    // times the base scale, pulsing slightly while painting.
    virtual void Layout(const P2f& cursor, const P2f& previous, float size);
    // The stroke's frame from the tool's side: the footprint, the amount for a frame of that many milliseconds and,
    // for the forest brushes, the trees chosen. The world part is Apply.
    virtual void PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds);
    // The ground's part of a stroke (on every machine): the samples the stroke's footprint covers change by
    // the brush's rule. The affected rectangle comes back in the footprint; false when nothing could change.
    virtual bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain);
    // A single click's stroke (a forest brush's one tree); false when the click does nothing.
    virtual bool PrepareClick(tcBrushStroke& stroke);
    // Layout with both points at the origin and a size of 0.
    void ApplyOnce();
    virtual uint32_t GetColour(bool preview) const;
    virtual bool ShowsBigMarker(bool preview) const;
    // The effect speed (0 to 1) of a brush that has one; the others have none and keep nothing.
    virtual bool HasSpeed() const { return false; }
    virtual float GetSpeed() const { return 0.0f; }
    virtual void SetSpeed(float) {}
    virtual float GetSize() const { return m_Size; }
    virtual void SetSize(float size);

    int32_t GetKind() const { return m_Kind; }
    int32_t GetId() const { return m_Id; }
    const qkString& GetName() const { return m_Name; }
    bool IsAxisAligned() const { return m_AxisAligned; }
    float GetPhase() const { return m_Phase; }
    float GetBaseScale() const { return m_BaseScale; }
    float GetCurrentSize() const { return m_Footprint.m_Size; }
    const tcBrushFootprint& GetFootprint() const { return m_Footprint; }
    tcBrushModule* GetModule() const { return m_Module; }

    // The footprint of the cursor, previous cursor, side and alignment, with its rectangle clamped to a grid of
    // that many samples of that cell size.
    static tcBrushFootprint MakeFootprint(const P2f& cursor, const P2f& previous, float side, bool axisAligned,
                                          float cellSize, uint32_t columns, uint32_t rows);
    // The rectangle of the footprint's four corners on the grid, clamped.
    static void ComputeRectangle(tcBrushFootprint& footprint, float cellSize, uint32_t columns, uint32_t rows);
    // The rectangle of a footprint received from elsewhere, checked: false when its numbers are not finite, its
    // side is outside (0, 4096 x 100 x 16] or it covers no sample.
    static bool CheckFootprint(tcBrushFootprint& footprint, float cellSize, uint32_t columns, uint32_t rows);

    // Calls visit(column, row, X, Y, u, v, r2) for every sample of the rectangle inside the footprint, columns
    // outer and rows inner; with a mask, samples that it does not pass are skipped.
    template <class Visit>
    static void ForEachSample(const tcBrushFootprint& footprint, float cellSize, const tcBrushMask* mask, Visit&& visit)
    {
        const float s2 = footprint.m_Size * footprint.m_Size;
        if (!(s2 > 0.0f))
            return;
        const float inv = 1.0f / s2;
        // A mask that is off or open passes everything: it is not asked per sample.
        if (mask != nullptr && (!mask->m_On || !mask->m_Closed))
            mask = nullptr;
        for (int32_t column = footprint.m_MinColumn; column <= footprint.m_MaxColumn; ++column)
        {
            const float x = float(column) * cellSize;
            const float dx = x - footprint.m_Origin.x;
            for (int32_t row = footprint.m_MinRow; row <= footprint.m_MaxRow; ++row)
            {
                const float y = float(row) * cellSize;
                const float dy = y - footprint.m_Origin.y;
                const float u = (dx * footprint.m_EdgeA.x + dy * footprint.m_EdgeA.y) * inv;
                const float v = (dx * footprint.m_EdgeB.x + dy * footprint.m_EdgeB.y) * inv;
                if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
                    continue;
                if (mask != nullptr && !mask->Passes(x, y))
                    continue;
                const float r2 = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
                visit(column, row, x, y, u, v, r2);
            }
        }
    }

protected:
    int32_t m_Kind;
    int32_t m_Id = -1;
    qkString m_Name;
    float m_Phase = 0.0f;
    float m_BaseScale;
    float m_Size = DEFAULT_SIZE;
    bool m_AxisAligned = true;
    tcBrushFootprint m_Footprint;
    tcBrushModule* m_Module;
};
