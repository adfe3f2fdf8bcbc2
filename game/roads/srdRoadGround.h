// srdRoadGround: what the roads ask of the ground they lie on.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

// The terrain's heights and height field, and the ground carpets laid on it, as the roads use them: profiles
// are sampled from the heights, crossroads lower the height field under them and keep their pavement
// corners clear of carpets. The terrain publishes its implementation when it starts and withdraws it when it
// stops; while none is published the ground is flat at height 0, holds no carpet and cannot be lowered.
class srdRoadGround
{
public:
    virtual ~srdRoadGround() = default;

    // The terrain's world height under a ground position.
    virtual float GetHeight(float x, float y) const = 0;

    // The height field: samples (column, row) at world (column × cell size, row × cell size), raw heights
    // that give world heights times the height scale.
    virtual float GetCellSize() const = 0;
    virtual float GetHeightScale() const = 0;
    virtual int32_t GetSamplesX() const = 0;
    virtual int32_t GetSamplesY() const = 0;
    virtual uint16_t GetRawHeight(int32_t column, int32_t row) const = 0;
    virtual void SetRawHeight(int32_t column, int32_t row, uint16_t raw) = 0;
    // The water level of the map.
    virtual float GetWaterHeight() const = 0;
    // Heights of the sample rectangle (both corners inclusive) changed.
    virtual void OnHeightsChanged(int32_t column0, int32_t row0, int32_t column1, int32_t row1) = 0;

    // Appends the positions of the carpets whose area meets the rectangle (xmin, ymin, xmax, ymax).
    virtual void GetCarpetPositionsInRect(float xmin, float ymin, float xmax, float ymax,
                                          qkVector<P2f>& positions) const = 0;

    // The published ground, or null.
    static srdRoadGround* Get();
    static void Publish(srdRoadGround* ground);
};
