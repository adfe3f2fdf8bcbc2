// entTestGround: a ground for the placement and forest tests whose shape and water level a test changes.
#pragma once

#include "srdTestGround.h"

#include <functional>

// The shape is made before the ground samples it.
struct entTestGroundShape
{
    std::function<float(float, float)> m_Shape;
};

// A height field of samples × samples cells of 800, of the shape (flat at the given height to begin with), with
// its water at a level the test sets.
class entTestGround : public entTestGroundShape, public srdTestGround
{
public:
    entTestGround(int32_t samples, float flatHeight)
        : entTestGroundShape{[flatHeight](float, float) { return flatHeight; }},
          srdTestGround(samples, 800.0f, 1.0f, [this](float x, float y) { return m_Shape(x, y); })
    {
    }
    float GetWaterHeight() const override { return m_Water; }
    float m_Water = 0.0f;
};
