// qmGpcTestSupport: building clipper polygons, measuring results and Boost.Geometry peers for the tests.
#pragma once

#include "qmPolygonLibGpc.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using qmTestPoint = boost::geometry::model::d2::point_xy<double>;
using qmTestBoostPolygon = boost::geometry::model::polygon<qmTestPoint>;
using qmTestBoostMulti = boost::geometry::model::multi_polygon<qmTestBoostPolygon>;

// A clipper polygon that frees itself.
class qmTestGpcPolygon
{
public:
    qmTestGpcPolygon() = default;
    // Copying is deleted because two wrappers would then hold the same contour arrays, and each
    // destructor would free them.
    qmTestGpcPolygon(const qmTestGpcPolygon&) = delete;
    qmTestGpcPolygon& operator=(const qmTestGpcPolygon&) = delete;
    ~qmTestGpcPolygon() { qmGpcFreePolygon(&m_Polygon); }

    // Returns the wrapper itself, so that an outer contour and its holes can be added in one
    // chained expression. A non-zero hole marks the contour as one that qmTestArea subtracts.
    qmTestGpcPolygon& Add(const std::vector<qmGpcVertex>& contour, int32_t hole = 0)
    {
        // The list borrows the vector's storage instead of copying it; the cast is needed because
        // m_Vertices points to non-const vertices.
        qmGpcVertexList list = {int32_t(contour.size()), const_cast<qmGpcVertex*>(contour.data())};
        qmGpcAddContour(&m_Polygon, &list, hole);
        return *this;
    }
    // Gives the address of the wrapped polygon, so that the wrapper can be passed where a
    // qmGpcPolygon* is wanted. The address of the wrapper itself needs std::addressof.
    qmGpcPolygon* operator&() { return &m_Polygon; }
    qmGpcPolygon& Get() { return m_Polygon; }

private:
    qmGpcPolygon m_Polygon = {0, nullptr, nullptr};
};

// Strips that free themselves.
class qmTestGpcTristrip
{
public:
    qmTestGpcTristrip() = default;
    qmTestGpcTristrip(const qmTestGpcTristrip&) = delete;
    qmTestGpcTristrip& operator=(const qmTestGpcTristrip&) = delete;
    ~qmTestGpcTristrip() { qmGpcFreeTristrip(&m_Strips); }
    qmGpcTristrip* operator&() { return &m_Strips; }
    qmGpcTristrip& Get() { return m_Strips; }

private:
    qmGpcTristrip m_Strips = {0, nullptr};
};

inline std::vector<qmGpcVertex> qmTestRectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Shoelace formula: half the absolute sum of the edges' cross products, so the direction of the
// contour does not matter. The rectangle from (0, 0) to (2, 3) sums 0 + 6 + 6 + 0 = 12 and gives
// 6. An empty contour skips the loop, and with it the modulo by zero, and gives 0.
inline double qmTestContourArea(const qmGpcVertexList& contour)
{
    double s = 0.0;
    for (int32_t i = 0; i < contour.m_Count; ++i)
    {
        const qmGpcVertex& a = contour.m_Vertices[i];
        const qmGpcVertex& b = contour.m_Vertices[(i + 1) % contour.m_Count];
        s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(s) * 0.5;
}

// The area of a clipper result: outer contours count, holes are taken away.
inline double qmTestArea(const qmGpcPolygon& polygon)
{
    double area = 0.0;
    for (int32_t c = 0; c < polygon.m_ContourCount; ++c)
        area += (polygon.m_Hole[c] ? -1.0 : 1.0) * qmTestContourArea(polygon.m_Contour[c]);
    return area;
}

// Every three consecutive vertices form a triangle, so a strip of n vertices has n − 2 of them.
// Their winding alternates along a strip, hence the absolute value per triangle: signed areas
// would cancel.
inline double qmTestArea(const qmGpcTristrip& strips)
{
    double area = 0.0;
    for (int32_t s = 0; s < strips.m_StripCount; ++s)
    {
        const qmGpcVertexList& strip = strips.m_Strip[s];
        for (int32_t k = 0; k + 2 < strip.m_Count; ++k)
        {
            const qmGpcVertex& a = strip.m_Vertices[k];
            const qmGpcVertex& b = strip.m_Vertices[k + 1];
            const qmGpcVertex& c = strip.m_Vertices[k + 2];
            area +=
                std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) * 0.5;
        }
    }
    return area;
}

// A random star-shaped, hence simple, contour around a centre: one vertex per sector of the full turn, so
// that no two neighbours lie half a turn or more apart.
inline std::vector<qmGpcVertex> qmTestStar(std::mt19937& engine, float cx, float cy, float radius, int count)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<qmGpcVertex> contour;
    for (int i = 0; i < count; ++i)
    {
        // The random part moves a vertex by up to half a sector, which keeps the angles rising.
        // With count 4, neighbours lie between 45 and 135 degrees apart; count must be at least 3.
        const float angle = (float(i) + 0.5f * unit(engine)) / float(count) * 6.2831853f;
        const float r = radius * (0.2f + 0.8f * unit(engine));
        contour.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return contour;
}

inline qmTestBoostPolygon qmTestToBoost(const std::vector<qmGpcVertex>& outer,
                                        const std::vector<qmGpcVertex>* hole = nullptr)
{
    qmTestBoostPolygon polygon;
    for (const qmGpcVertex& v : outer)
        boost::geometry::append(polygon.outer(), qmTestPoint(v.x, v.y));
    if (hole)
    {
        polygon.inners().resize(1);
        for (const qmGpcVertex& v : *hole)
            boost::geometry::append(polygon.inners()[0], qmTestPoint(v.x, v.y));
    }
    // The vertices are appended without a closing point and in the caller's order. Boost's default
    // polygon is closed and clockwise, so correct() closes the rings and turns them the right way;
    // otherwise a counter-clockwise outline would have a negative area.
    boost::geometry::correct(polygon);
    return polygon;
}
