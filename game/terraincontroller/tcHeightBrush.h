// tcHeightBrush: the brushes that raise, lower, level, smooth and roughen the ground, or print an image on it.
#pragma once

#include "qmArray2.h"
#include "tcBrush.h"

#include <cstdint>

class qgImageClass;

// Twenty-one shapes, chosen by the brush id, or a grey image of the brush's settings; each sample of the
// footprint changes by its cell function from u, v, the squared distance from the centre and the amount k.
class tcHeightBrush : public tcBrush
{
public:
    enum Shape : int32_t
    {
        SHAPE_DOME = 0,
        SHAPE_CONE,
        SHAPE_PEAK,
        SHAPE_LOWER,
        SHAPE_LEVEL,
        SHAPE_SMOOTH,
        SHAPE_ROUGHEN,
        SHAPE_IMAGE_RELATIVE,
        SHAPE_IMAGE_ABSOLUTE,
    };
    // The largest side of a brush image.
    static constexpr uint32_t MAX_IMAGE_SIDE = 4096;

    explicit tcHeightBrush(tcBrushModule* module) : tcBrush(KIND_HEIGHT, module) {}

    // The base keys, "ImageAbsolute", "ImageZDecal", "ImageZScale", "ImageAbsoluteSize" and "UseImage"; the
    // image, when one is named, replaces the id's shape.
    void Load(int32_t id, qkINI& settings) override;
    void ClearData() override;
    void PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds) override;
    bool Apply(const tcBrushStroke& stroke, tcTerrainController& terrain) override;

    // (multiplier - 1) x 0.1, and its inverse.
    float GetStrength() const { return (m_Multiplier - 1.0f) * 0.1f; }
    void SetStrength(float strength) { m_Multiplier = strength * 10.0f + 1.0f; }
    float GetMultiplier() const { return m_Multiplier; }
    // The effect speed the palettes show and set is the strength.
    bool HasSpeed() const override { return true; }
    float GetSpeed() const override { return GetStrength(); }
    void SetSpeed(float speed) override { SetStrength(speed); }

    // The image of the file found in the virtual file table; nothing changes when it is missing or refused.
    bool LoadImage(const char* fileName);
    // The image from a decoded picture: one sample per pixel, (first byte) x "ImageZScale" + "ImageZDecal".
    // Refused (false, reported) unless its bits per pixel are 8, 16, 24 or 32 and its sides 1 to 4096.
    bool SetImage(const qgImageClass& image);
    bool HasImage() const { return m_Image.GetData() != nullptr; }
    const qmArray2<uint16_t>& GetImage() const { return m_Image; }
    Shape GetShape() const { return m_Shape; }
    // The shape of a brush id without an image.
    static Shape ShapeOfId(int32_t id);

    // Applies the shape to the grid of heights (the stroke's footprint rectangle, columns outer): the one loop
    // of Apply, given the grid so that the tests and the benchmarks can run it on their own.
    void ApplyToGrid(const tcBrushStroke& stroke, qmArray2<uint16_t>& heights, float cellSize, float heightScale) const;

private:
    float m_Multiplier = 6.0f;
    Shape m_Shape = SHAPE_DOME;
    bool m_ImageAbsolute = false;
    int32_t m_ImageZDecal = 0;
    int32_t m_ImageZScale = 1;
    float m_ImageAbsoluteSize = 10000.0f;
    qmArray2<uint16_t> m_Image;
};
