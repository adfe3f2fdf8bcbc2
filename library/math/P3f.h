// P3f: the 3-D float vector (x, y, z) of the math helpers.
#pragma once

#include <cmath>

// Three consecutive 32-bit floats and nothing else: points, directions and the axes of a matrix; the
// property system wraps this same type as its three-float variable. A new vector is (0, 0, 0).
struct P3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr P3f() = default;
    constexpr P3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // Takes the first three floats of the operand (a vector, or the X axis of a matrix).
    void Copy(const float* source)
    {
        x = source[0];
        y = source[1];
        z = source[2];
    }

    constexpr P3f operator+(const P3f& o) const { return P3f(x + o.x, y + o.y, z + o.z); }
    constexpr P3f operator-(const P3f& o) const { return P3f(x - o.x, y - o.y, z - o.z); }
    constexpr P3f operator-() const { return P3f(-x, -y, -z); }
    constexpr P3f operator*(float s) const { return P3f(x * s, y * s, z * s); }
    P3f& operator+=(const P3f& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    P3f& operator-=(const P3f& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const P3f& o) const { return x == o.x && y == o.y && z == o.z; }

    constexpr float Dot(const P3f& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr P3f Cross(const P3f& o) const { return P3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return x * x + y * y + z * z; }
    // The unit vector of the same direction; a zero vector stays zero.
    P3f Normalized() const
    {
        const float length = Length();
        return length > 0.0f ? P3f(x / length, y / length, z / length) : P3f();
    }
};
