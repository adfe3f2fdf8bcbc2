// P2f: the 2-D float vector (x, y) of the math helpers.
#pragma once

#include <cmath>

// Two consecutive 32-bit floats and nothing else, so that arrays of points can be handed on as float pairs;
// the property system wraps this same type as its two-float variable. A new vector is (0, 0).
struct P2f
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr P2f() = default;
    constexpr P2f(float ax, float ay) : x(ax), y(ay) {}

    constexpr P2f operator+(const P2f& o) const { return P2f(x + o.x, y + o.y); }
    constexpr P2f operator-(const P2f& o) const { return P2f(x - o.x, y - o.y); }
    constexpr P2f operator-() const { return P2f(-x, -y); }
    constexpr P2f operator*(float s) const { return P2f(x * s, y * s); }
    P2f& operator+=(const P2f& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    P2f& operator-=(const P2f& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const P2f& o) const { return x == o.x && y == o.y; }

    constexpr float Dot(const P2f& o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};
