// P4f: the four-float vector (x, y, z, w) of the math helpers, also used for quaternions and planes.
#pragma once

#include "qkStreamIO.h"

// Four consecutive 32-bit floats and nothing else. As a quaternion w is the scalar part; as a plane the
// four values are (a, b, c, d). The property system wraps this same type as its four-float variable. A new
// vector is (0, 0, 0, 0).
struct P4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr P4f() = default;
    constexpr P4f(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    void Copy(const P4f& other) { *this = other; }

    // Moves the 16 bytes as one element; true when exactly one element moved.
    bool Serialize(qkStreamIO& stream) { return stream.Serialize(&x, 16, 1) == 1; }

    constexpr P4f operator+(const P4f& o) const { return P4f(x + o.x, y + o.y, z + o.z, w + o.w); }
    constexpr P4f operator-(const P4f& o) const { return P4f(x - o.x, y - o.y, z - o.z, w - o.w); }
    constexpr P4f operator-() const { return P4f(-x, -y, -z, -w); }
    constexpr P4f operator*(float s) const { return P4f(x * s, y * s, z * s, w * s); }
    constexpr bool operator==(const P4f& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    constexpr float Dot(const P4f& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};
