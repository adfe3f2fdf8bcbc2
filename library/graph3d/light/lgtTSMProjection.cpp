// lgtTSMProjection: the light-space hull of the view frustum, its enclosing trapezoid and the trapezoid matrix.
#include "lgtTSMProjection.h"

#include "qmFrustum.h"

#include <cmath>

namespace {

// The trapezoid's transforms are chained in doubles, so that the rounding of eight products does not pile up in
// the map's corners; the finished matrix is stored in floats.
struct TsmMatrix
{
    double e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Row-vector 4 × 4 product (row r, column c at r × 4 + c): a point goes through first, then through then.
TsmMatrix TsmProduct(const TsmMatrix& first, const TsmMatrix& then)
{
    TsmMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += first.e[r * 4 + k] * then.e[k * 4 + c];
            out.e[r * 4 + c] = sum;
        }
    return out;
}

// The homogeneous image of the 2-D point (x, y, 0, 1).
void TsmTransform(const P2f& p, const TsmMatrix& m, double* out)
{
    for (int c = 0; c < 4; ++c)
        out[c] = double(p.x) * m.e[c] + double(p.y) * m.e[4 + c] + m.e[12 + c];
}

// The image with x and y divided by w unless w is 0.
void TsmPoint(const P2f& p, const TsmMatrix& m, double& x, double& y)
{
    double v[4];
    TsmTransform(p, m, v);
    const double w = v[3] != 0.0 ? v[3] : 1.0;
    x = v[0] / w;
    y = v[1] / w;
}

TsmMatrix TsmTranslation(double x, double y)
{
    TsmMatrix m;
    m.e[12] = x;
    m.e[13] = y;
    return m;
}

TsmMatrix TsmScale(double x, double y)
{
    TsmMatrix m;
    m.e[0] = x;
    m.e[5] = y;
    return m;
}

P2f TsmNormalized(const P2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

} // namespace

lgtTSMProjection::lgtTSMProjection()
{
    m_HullEdges.reserve(8);
    m_HullPoints.reserve(8);
}

lgtTSMProjection::~lgtTSMProjection() = default;

bool lgtTSMProjection::IsSupportingLine(const P2f& a, const P2f& b, const P2f* points, uint32_t count)
{
    uint32_t positive = 0;
    uint32_t other = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const P2f& p = points[i];
        if (p == a || p == b)
            continue;
        const float c = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
        if (c > 0.0f)
            ++positive;
        else
            ++other;
    }
    return positive == 0 || other == 0;
}

bool lgtTSMProjection::Intersect(const P2f& p0, const P2f& p1, const P2f& p2, const P2f& p3, P2f& out)
{
    const P2f d0 = p1 - p0;
    const P2f d1 = p3 - p2;
    const float determinant = d0.x * d1.y - d0.y * d1.x;
    if (!(std::fabs(determinant) >= 0.0001f))
        return false;
    const P2f w = p2 - p0;
    const float t = (w.x * d1.y - w.y * d1.x) / determinant;
    out = p0 + d0 * t;
    return true;
}

P2f lgtTSMProjection::Foot(const P2f& p, const P2f& a, const P2f& b)
{
    const P2f ab = b - a;
    const float length2 = ab.Dot(ab);
    if (length2 == 0.0f)
        return a;
    return a + ab * ((p - a).Dot(ab) / length2);
}

float lgtTSMProjection::DistanceToLine(const P2f& p, const P2f& a, const P2f& b)
{
    return (p - Foot(p, a, b)).Length();
}

P2f lgtTSMProjection::Project(const P3f& p, const qmMatrix& m)
{
    const qmMatrix& e = m;
    const float x = p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12];
    const float y = p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13];
    const float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
    if (w != 0.0f)
        return P2f(x / w, y / w);
    return P2f(x, y);
}

bool lgtTSMProjection::Compute(qmMatrix& out, const qmFrustum& frustum, float farDistance, const qmMatrix& lightView,
                               const qmMatrix& lightProjection)
{
    qmMatrix lightMatrix;
    lightMatrix.SetProduct(lightProjection, lightView);
    if (Build(out, frustum, farDistance, lightMatrix))
    {
        bool finite = true;
        for (int i = 0; i < 16; ++i)
            finite = finite && std::isfinite(out[i]);
        if (finite)
            return true;
    }
    out.SetIdentity();
    return false;
}

void lgtTSMProjection::BuildHull()
{
    for (uint32_t i = 0; i < 8; ++i)
        for (uint32_t j = 0; j < 8; ++j)
        {
            if (i == j)
                continue;
            const P2f& a = m_Points[i];
            const P2f& b = m_Points[j];
            if (!((b - a).Length() >= 0.0001f) || !IsSupportingLine(a, b, m_Points, 8))
                continue;
            bool listed = false;
            for (const Segment& edge : m_HullEdges)
                listed = listed || (edge.m_From == a && edge.m_To == b) || (edge.m_From == b && edge.m_To == a);
            if (listed)
                continue;
            m_HullEdges.push_back(Segment{a, b});
            for (const P2f& end : {a, b})
            {
                bool known = false;
                for (const P2f& point : m_HullPoints)
                    known = known || point == end;
                if (!known)
                    m_HullPoints.push_back(end);
            }
        }
}

void lgtTSMProjection::FindTopAndBase()
{
    const P2f& nearCentre = m_Points[8];
    const P2f& farCentre = m_Points[9];
    const P2f u = m_CentreDirection;
    const P2f across(-u.y, u.x);
    // The fallback: the lines through the corners that lie farthest along u (top) and along -u (base).
    for (uint32_t k = 0; k < 8; ++k)
    {
        bool farthestBack = true;
        bool farthestFront = true;
        for (uint32_t j = 0; j < 8; ++j)
        {
            farthestBack = farthestBack && m_Points[j].Dot(u) >= m_Points[k].Dot(u);
            farthestFront = farthestFront && m_Points[j].Dot(u) <= m_Points[k].Dot(u);
        }
        const P2f foot = Foot(m_Points[k], nearCentre, farCentre);
        if (farthestBack)
            m_BaseLine = Segment{foot, foot + across};
        if (farthestFront)
            m_TopLine = Segment{foot, foot + across};
    }
    // Then the hull points whose feet on the centre line lie farthest from the near-plane centre, on the
    // near side for the top line and on the far side for the base line.
    float bestTop = 0.0f;
    float bestBase = 0.0f;
    for (const P2f& h : m_HullPoints)
    {
        const P2f foot = Foot(h, nearCentre, farCentre);
        const float distance = (foot - nearCentre).Length();
        const P2f direction = (h - foot).Length() > 0.0f ? TsmNormalized(h - foot) : across;
        if ((foot - nearCentre).Dot(u) > 0.0f)
        {
            if (distance > bestTop)
            {
                bestTop = distance;
                m_TopLine = Segment{foot, foot + direction};
            }
        }
        else if (distance > bestBase)
        {
            bestBase = distance;
            m_BaseLine = Segment{foot, foot + direction};
        }
    }
}

bool lgtTSMProjection::Build(qmMatrix& out, const qmFrustum& frustum, float farDistance, const qmMatrix& lightMatrix)
{
    m_HullEdges.clear();
    m_HullPoints.clear();
    const P3f& eye = frustum.m_Eye;
    const P3f& d = frustum.m_Direction;
    const float nearDistance = frustum.m_Near;
    // The four edges of the frustum run along the crossings of its opposite side planes.
    const P3f edges[4] = {frustum.m_Side[0].Cross(frustum.m_Side[2]), frustum.m_Side[0].Cross(frustum.m_Side[3]),
                          frustum.m_Side[1].Cross(frustum.m_Side[2]), frustum.m_Side[1].Cross(frustum.m_Side[3])};
    for (int i = 0; i < 4; ++i)
    {
        const P3f& c = edges[i];
        const float along = c.Dot(d);
        m_Points[i] = Project(eye + c * (nearDistance / along), lightMatrix);
        m_Points[4 + i] = Project(eye + c * (farDistance / along), lightMatrix);
    }
    const P3f nearCentre = eye + d * nearDistance;
    const P3f farCentre = eye + d * farDistance;
    m_Points[8] = Project(nearCentre, lightMatrix);
    m_Points[9] = Project(farCentre, lightMatrix);
    m_Focus = Project(nearCentre + (farCentre - nearCentre) * 0.2f, lightMatrix);
    for (const P2f& p : m_Points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;

    BuildHull();
    m_CentreDirection = TsmNormalized(m_Points[8] - m_Points[9]);
    FindTopAndBase();

    const float lambda = (m_TopLine.m_From - m_BaseLine.m_From).Length();
    const float delta = DistanceToLine(m_Focus, m_TopLine.m_From, m_TopLine.m_To);
    const float denominator = lambda - 2.0f * delta + 0.06f * lambda;
    if (denominator == 0.0f)
        return false;
    const float eta = lambda * delta * 0.94f / denominator;
    m_ProjectionCentre = m_Points[8] - TsmNormalized(m_Focus - m_Points[8]) * (ProjectionDistanceFactor * eta);

    // The side lines through the projection centre: the first and the last supporting one in hull order.
    const P2f& q = m_ProjectionCentre;
    uint32_t sides = 0;
    for (const P2f& h : m_HullPoints)
    {
        if (!IsSupportingLine(q, h, m_HullPoints.data(), uint32_t(m_HullPoints.size())))
            continue;
        (sides == 0 ? m_Side1 : m_Side2) = Segment{q, h};
        ++sides;
    }
    if (sides < 2)
        return false;

    P2f t1, t2, b1, b2;
    if (!Intersect(q, m_Side1.m_To, m_TopLine.m_From, m_TopLine.m_To, t1) ||
        !Intersect(q, m_Side2.m_To, m_TopLine.m_From, m_TopLine.m_To, t2) ||
        !Intersect(q, m_Side1.m_To, m_BaseLine.m_From, m_BaseLine.m_To, b1) ||
        !Intersect(q, m_Side2.m_To, m_BaseLine.m_From, m_BaseLine.m_To, b2))
        return false;
    const P2f middle = (t1 + t2) * 0.5f;
    t1 = middle + (t1 - middle) * TopEdgeScale;
    t2 = middle + (t2 - middle) * TopEdgeScale;
    P2f apex;
    if (!Intersect(b2, t2, b1, t1, apex))
        return false;
    const float z = (t2.y - t1.y) * (b1.x - t1.x) - (b1.y - t1.y) * (t2.x - t1.x);
    if (z > 0.0f)
    {
        std::swap(t1, t2);
        std::swap(b1, b2);
    }

    // T1 moves the top edge's midpoint to the origin; R turns the top edge onto +x.
    TsmMatrix m = TsmTranslation(-(double(t1.x) + t2.x) * 0.5, -(double(t1.y) + t2.y) * 0.5);
    const double edgeX = double(t1.x) - t2.x;
    const double edgeY = double(t1.y) - t2.y;
    const double edgeLength = std::sqrt(edgeX * edgeX + edgeY * edgeY);
    TsmMatrix rotation;
    rotation.e[0] = edgeX / edgeLength;
    rotation.e[1] = -edgeY / edgeLength;
    rotation.e[4] = edgeY / edgeLength;
    rotation.e[5] = edgeX / edgeLength;
    m = TsmProduct(m, rotation);
    // T2 moves the apex to the origin.
    double x = 0.0;
    double y = 0.0;
    TsmPoint(apex, m, x, y);
    m = TsmProduct(m, TsmTranslation(-x, -y));
    // H shears the top edge's midpoint onto the y axis.
    TsmPoint((t1 + t2) * 0.5f, m, x, y);
    TsmMatrix shear;
    shear.e[4] = -x / y;
    m = TsmProduct(m, shear);
    // S1 scales t1 to (1, 1).
    TsmPoint(t1, m, x, y);
    m = TsmProduct(m, TsmScale(1.0 / x, 1.0 / y));
    // N: x' = x, y' = y + w, z' = z, w' = y.
    TsmMatrix projective;
    for (double& e : projective.e)
        e = 0.0;
    projective.e[0] = 1.0;
    projective.e[5] = 1.0;
    projective.e[7] = 1.0;
    projective.e[10] = 1.0;
    projective.e[13] = 1.0;
    m = TsmProduct(m, projective);
    // T3 centres the trapezoid's image on y = 0; S2 sends its base edge to y = -1.
    double top = 0.0;
    double base = 0.0;
    TsmPoint(t1, m, x, top);
    TsmPoint(b2, m, x, base);
    m = TsmProduct(m, TsmTranslation(0.0, -(top + base) * 0.5));
    double b2Now[4];
    TsmTransform(b2, m, b2Now);
    m = TsmProduct(m, TsmScale(1.0, -b2Now[3] / b2Now[1]));
    for (int i = 0; i < 16; ++i)
        out[i] = float(m.e[i]);
    return true;
}
