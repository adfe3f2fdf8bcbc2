// qpPoint: the 2- to 4-component point values "P2f" to "P4u32" of the property system.
#pragma once

#include <cstdint>

// N components of one type, first to last (x, y, then z and w), with no padding, so that a point is one
// item of 4 x N bytes in a stream.
template <class T, uint32_t N> struct qpPoint
{
    static constexpr uint32_t s_Count = N;
    using Component = T;

    T m_V[N] = {};

    T& operator[](uint32_t i) { return m_V[i]; }
    const T& operator[](uint32_t i) const { return m_V[i]; }
};

using qpP2f = qpPoint<float, 2>;
using qpP3f = qpPoint<float, 3>;
using qpP4f = qpPoint<float, 4>;
using qpP2s32 = qpPoint<int32_t, 2>;
using qpP3s32 = qpPoint<int32_t, 3>;
using qpP4s32 = qpPoint<int32_t, 4>;
using qpP2u32 = qpPoint<uint32_t, 2>;
using qpP3u32 = qpPoint<uint32_t, 3>;
using qpP4u32 = qpPoint<uint32_t, 4>;

static_assert(sizeof(qpP3f) == 12 && sizeof(qpP4u32) == 16, "points are packed components");
