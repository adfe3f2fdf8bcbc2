// pfTreeComputed: the tree generator: curved tapering stems, branches along their parents, fronds and leaves on
// the last levels, all from one seeded generator of its own.
#include "pfTreeComputed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr float Pi = 3.14159265358979f;

// The generator of the trees: SplitMix64, so that a tree depends on nothing but its seed.
class TreeRandom
{
public:
    explicit TreeRandom(uint64_t seed) : m_State(seed) {}
    // Unsigned wrap-around is part of the method. Each call moves the state on by one step, so
    // adding, dropping or reordering a draw changes everything grown after it from the same seed.
    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to 1 (1 excluded).
    float Unit() { return float(Next() >> 40) * (1.0f / 16777216.0f); }
    // -1 to 1.
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    uint64_t m_State;
};

struct Vec
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Normalize(Vec a, Vec fallback = {0.0f, 0.0f, 1.0f})
{
    // A vector too short to have a direction gives the fallback instead of dividing by nearly
    // zero; a length that is not a number does too.
    const float l = std::sqrt(Dot(a, a));
    return l > 1e-12f ? a * (1.0f / l) : fallback;
}
// Any unit vector at right angles to the unit vector a.
Vec Perpendicular(Vec a)
{
    // The helper axis must not be nearly parallel to a, or the cross product vanishes. An upright
    // a = (0, 0, 1) takes the x axis and gives (0, 1, 0).
    const Vec axis = std::fabs(a.z) < 0.9f ? Vec{0.0f, 0.0f, 1.0f} : Vec{1.0f, 0.0f, 0.0f};
    return Normalize(Cross(a, axis), {1.0f, 0.0f, 0.0f});
}
// Rotates v about the unit axis by the angle (radians).
Vec Rotate(Vec v, Vec axis, float angle)
{
    // Rodrigues' rotation formula; an axis that is not of unit length would also scale the result.
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

// One stem: its path of rings.
struct Stem
{
    int m_Depth = 0;
    int m_Child = 0;    // its number among its parent's branches
    int m_Ancestor = 0; // number of its level-1 ancestor (the wind group)
    // In unit space, before the scale to the asked height.
    float m_Length = 0.0f;
    // The five arrays run in parallel with one entry a ring, so a stem of n segments holds n + 1
    // of each.
    std::vector<Vec> m_Points;
    std::vector<Vec> m_Tangents;
    std::vector<Vec> m_Sides;
    std::vector<float> m_Radii;
    std::vector<float> m_Weights;
    uint8_t m_Wind = 0;
};

// The point, tangent, radius and wind weight of a stem at the share t of its length.
void StemAt(const Stem& s, float t, Vec& point, Vec& tangent, float& radius, float& weight)
{
    // The stem needs at least two rings. With 4 segments, t = 0.6 gives f = 2.4, so k = 2 and r =
    // 0.4; t = 1 gives k = 3 and r = 1, which ends on the last ring without reading past it.
    const int segments = int(s.m_Points.size()) - 1;
    const float f = std::clamp(t, 0.0f, 1.0f) * float(segments);
    const int k = std::min(int(f), segments - 1);
    const float r = f - float(k);
    point = s.m_Points[k] + (s.m_Points[k + 1] - s.m_Points[k]) * r;
    tangent = Normalize(s.m_Tangents[k] + (s.m_Tangents[k + 1] - s.m_Tangents[k]) * r);
    radius = s.m_Radii[k] + (s.m_Radii[k + 1] - s.m_Radii[k]) * r;
    weight = s.m_Weights[k] + (s.m_Weights[k + 1] - s.m_Weights[k]) * r;
}

// Fills the ring arrays by walking from the base one segment at a time. The caller must set
// m_Length and m_Depth first, since the step and the weights come from them, and must pass a unit
// direction and a level of at least one segment.
void BuildPath(Stem& s, const pfTreeStemLevel& level, Vec base, Vec direction, float radius, float baseWeight,
               TreeRandom& random)
{
    const int segments = level.m_Segments;
    // One random axis at right angles to the start serves the whole stem, so the curve by itself
    // bends steadily to one side.
    const Vec bendAxis = Rotate(Perpendicular(direction), direction, random.Unit() * 2.0f * Pi);
    // The curve is the stem's total in degrees: 30 over 6 segments turns 5 degrees at each.
    const float bend = level.m_Curve * Pi / 180.0f / float(segments);
    Vec point = base;
    Vec tangent = direction;
    Vec side = Perpendicular(direction);
    const float step = s.m_Length / float(segments);
    for (int k = 0; k <= segments; ++k)
    {
        const float t = float(k) / float(segments);
        s.m_Points.push_back(point);
        s.m_Tangents.push_back(tangent);
        // Parallel transport keeps the rings from twisting along the stem.
        side = Normalize(side - tangent * Dot(side, tangent), Perpendicular(tangent));
        s.m_Sides.push_back(side);
        // The radius falls in a straight line from the full value at the base to radius times
        // m_Taper at the tip.
        s.m_Radii.push_back(radius * (1.0f - (1.0f - level.m_Taper) * t));
        // The weight starts at the parent's value at the joint, so a branch does not tear off in
        // the wind. A trunk goes from 0 to 0.2; a branch that starts at 0.2 ends at 0.2 + 0.8 *
        // 0.6 = 0.68.
        s.m_Weights.push_back(std::min(1.0f, baseWeight + (1.0f - baseWeight) * t * (s.m_Depth == 0 ? 0.2f : 0.6f)));
        point = point + tangent * step;
        Vec turned = Rotate(tangent, bendAxis, bend);
        // A positive gravity pulls the direction down a little at each ring; if it cancels the
        // direction altogether, the bent one stays.
        turned = Normalize(turned - Vec{0.0f, 0.0f, level.m_Gravity / float(segments)}, turned);
        // A ring may not tilt back past the ring before it: a stem turns at most 30 degrees a segment, and so little
        // that the inner side of the bend still moves forward, which keeps every face turned outward.
        const float ringRadius = std::max(1e-9f, s.m_Radii.back());
        // A tilt by an angle moves the ring's inner edge back by radius times its sine, and this
        // keeps that within half a step. Step 0.1 with radius 0.2 allows asin(0.25), about 14.5
        // degrees.
        const float limit = std::min(Pi / 6.0f, std::asin(std::min(1.0f, 0.5f * step / ringRadius)));
        // Rounding can carry the dot product just past 1, where acos has no value.
        const float turn = std::acos(std::clamp(Dot(tangent, turned), -1.0f, 1.0f));
        if (turn > limit)
        {
            // The turn keeps its direction and loses only its excess. Opposite directions have no
            // cross product, so any perpendicular axis serves then.
            const Vec axis = Normalize(Cross(tangent, turned), Perpendicular(tangent));
            turned = Normalize(Rotate(tangent, axis, limit), tangent);
        }
        tangent = turned;
    }
}

void Push2(std::vector<float>& v, float a, float b)
{
    v.push_back(a);
    v.push_back(b);
}
void Push3(std::vector<float>& v, Vec a)
{
    v.push_back(a.x);
    v.push_back(a.y);
    v.push_back(a.z);
}

// Joins a band to the strip with two repeated indices, so that every band starts at an even place.
void Join(std::vector<uint16_t>& strip, uint16_t first)
{
    // The first band needs no link. Later, a strip ending in 7 and a band starting at 8 read 7 7 8
    // 8 9: triangles with a repeated index have no area and draw nothing. The caller still pushes
    // the band's first index itself, and each band must hold an even number of indices.
    if (strip.empty())
        return;
    const uint16_t last = strip.back();
    strip.push_back(last);
    strip.push_back(first);
}

// Writes the error as name:line: text and returns false, so that a caller can fail in a single
// return statement.
bool Fail(std::string& error, const std::string& name, int line, const char* text)
{
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), ":%d: ", line);
    error = name + buffer + text;
    return false;
}

// Multiplies a row vector by the matrix, whose translation stands in elements 12 to 14; the fourth
// column is not read. Directions leave the translation out. The results go through temporaries
// because x, y and z are inputs of all three sums.
void Transform(const float* m, float& x, float& y, float& z, bool point)
{
    const float tx = x * m[0] + y * m[4] + z * m[8] + (point ? m[12] : 0.0f);
    const float ty = x * m[1] + y * m[5] + z * m[9] + (point ? m[13] : 0.0f);
    const float tz = x * m[2] + y * m[6] + z * m[10] + (point ? m[14] : 0.0f);
    x = tx;
    y = ty;
    z = tz;
}

void TransformAll(const float* m, std::vector<float>& v, bool point)
{
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        Transform(m, v[i], v[i + 1], v[i + 2], point);
        if (!point)
        {
            // Scaling in the matrix would change the length of a normal, so it is made a unit
            // vector again.
            const Vec n = Normalize({v[i], v[i + 1], v[i + 2]});
            v[i] = n.x;
            v[i + 1] = n.y;
            v[i + 2] = n.z;
        }
    }
}

// The box must already hold values, either inverted extremes or earlier points. The margin grows
// it on every side of the point.
void Widen(float box[6], const float* p, float margin)
{
    for (int a = 0; a < 3; ++a)
    {
        box[a] = std::min(box[a], p[a] - margin);
        box[3 + a] = std::max(box[3 + a], p[a] + margin);
    }
}

} // namespace

// 32-bit FNV-1a: each byte is mixed in before the multiplication, so the order of the bytes
// counts. Empty data gives the starting value.
uint32_t pfTreeHash(const void* data, size_t size)
{
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Grows stems in unit space, scales them into vertices and strips, adds fronds and leaves, then
// applies the transform and measures the box. Equal arguments give an equal tree. The description
// needs at least one level, and clusters wherever fronds or leaves are counted. A null transform
// means none. After a failure out may be partly filled.
bool pfGrowTree(const pfTreeDescription& d, uint32_t seed, float height, const float* transform, uint32_t matrixStart,
                uint32_t matrixCount, bool textureFlip, const std::string& name, pfTreeComputed& out,
                std::string& error)
{
    // This wipes out before d is read, so d must not be the description held inside out.
    out = pfTreeComputed();
    out.m_Description = d;
    std::copy(&d.m_Materials[0][0], &d.m_Materials[0][0] + 39, &out.m_Materials[0][0]);
    // Written as a negated comparison so that a height that is not a number is refused too.
    if (!(height > 0.0f) || !std::isfinite(height) || height > 1.0e7f)
        return Fail(error, name, d.m_TreeLine, "the tree size must be above 0 and finite");
    if (transform != nullptr)
        for (int i = 0; i < 16; ++i)
            if (!std::isfinite(transform[i]))
                return Fail(error, name, d.m_TreeLine, "the transform is not finite");

    // Bounds first, from the counts alone, so that nothing too large is ever allocated.
    const int levels = int(d.m_Levels.size());
    // Counts rings times ring vertices: a trunk of 8 segments and 6 sides takes 9 * 7 = 63, and 10
    // branches of 4 segments and 4 sides add 10 * 5 * 5 = 250. The limit is what lets the strips
    // use 16-bit indices below.
    uint64_t stems = 1, vertices = 0;
    for (int i = 0; i < levels; ++i)
    {
        const pfTreeStemLevel& l = d.m_Levels[i];
        if (i > 0)
            stems *= uint64_t(l.m_Branches);
        vertices += stems * uint64_t(l.m_Segments + 1) * uint64_t(l.m_Sides + 1);
        if (vertices > pfTreeLimits::MaxVertices)
            return Fail(error, name, l.m_Line, "the branches take more than 65535 vertices");
    }
    if (uint64_t(d.m_Fronds.m_Count) * 4 > pfTreeLimits::MaxVertices)
        return Fail(error, name, d.m_Fronds.m_Line, "the fronds take more than 65535 vertices");

    TreeRandom random((uint64_t(seed) << 32) ^ 0x5EEDF00Dull ^ seed);
    // A count of 0 becomes 1, so that the remainder in windOf is defined. With start 4 and count
    // 3, groups 0 to 4 get matrices 4, 5, 6, 4, 5; the numbers must fit in 8 bits.
    const uint32_t windCount = std::max(1u, matrixCount);
    auto windOf = [&](int group) { return uint8_t(matrixStart + uint32_t(group) % windCount); };

    // Stems in unit space (the trunk's level is a share of a height of 1), level by level.
    std::vector<Stem> all;
    {
        Stem trunk;
        const pfTreeStemLevel& l = d.m_Levels[0];
        trunk.m_Length = l.m_Length * (1.0f + l.m_LengthVariance * random.Signed());
        // Braces evaluate from left to right, which fixes the order of the two draws. The trunk
        // leans slightly off the upright z axis.
        const Vec up = Normalize({0.02f * random.Signed(), 0.02f * random.Signed(), 1.0f});
        BuildPath(trunk, l, {}, up, l.m_Radius, 0.0f, random);
        trunk.m_Wind = windOf(0);
        all.push_back(std::move(trunk));
    }
    size_t levelBegin = 0;
    for (int depth = 1; depth < levels; ++depth)
    {
        const pfTreeStemLevel& l = d.m_Levels[depth];
        // The end is fixed before any branch is added, so new stems do not become parents within
        // their own level.
        const size_t levelEnd = all.size();
        for (size_t p = levelBegin; p < levelEnd; ++p)
            for (int k = 0; k < l.m_Branches; ++k)
            {
                // The jitter lies between 0.2 and 0.8, so each branch stays in its own slot. With
                // 4 branches and a start of 0.2, branch 1 falls between 0.44 and 0.56 of the
                // parent.
                const float jitter = 0.5f + 0.3f * random.Signed();
                const float t = l.m_Start + (1.0f - l.m_Start) * (float(k) + jitter) / float(l.m_Branches);
                Vec point, tangent;
                float radius = 0.0f, weight = 0.0f;
                // The parent is looked up by index each time, since push_back may move the
                // vector's contents.
                StemAt(all[p], t, point, tangent, radius, weight);
                // Successive branches turn by the golden angle, about 137.5 degrees, which spreads
                // them around the parent without lining up.
                const float azimuth = float(k) * 2.39996323f + 0.3f * random.Signed();
                const Vec out0 = Rotate(Perpendicular(tangent), tangent, azimuth);
                const float angle = (l.m_Angle + l.m_AngleVariance * random.Signed()) * Pi / 180.0f;
                // Turning about this axis tilts the branch from the parent's tangent towards out0:
                // 0 degrees runs along the parent, 90 stands straight out.
                const Vec axis = Normalize(Cross(tangent, out0), Perpendicular(tangent));
                Stem s;
                s.m_Depth = depth;
                s.m_Child = k;
                // Deeper stems inherit the number, so a whole limb moves with one wind matrix.
                s.m_Ancestor = depth == 1 ? k : all[p].m_Ancestor;
                // The last factor shortens branches towards the parent's tip: 0.9 at t = 0.2, 0.5
                // at t = 1.
                s.m_Length =
                    all[p].m_Length * l.m_Length * (1.0f + l.m_LengthVariance * random.Signed()) * (1.0f - 0.5f * t);
                // A branch is never thicker at its base than its parent is at the joint.
                const float r = std::min(radius, all[p].m_Radii[0] * l.m_Radius);
                BuildPath(s, l, point, Rotate(tangent, axis, angle), r, weight, random);
                s.m_Wind = windOf(s.m_Ancestor);
                all.push_back(std::move(s));
            }
        levelBegin = levelEnd;
    }
    // Levels of detail drop the finest stems first and thin each level evenly: by depth, then by branch number.
    std::stable_sort(all.begin(), all.end(), [](const Stem& a, const Stem& b) {
        return a.m_Depth != b.m_Depth ? a.m_Depth < b.m_Depth : a.m_Child < b.m_Child;
    });

    // The unit tree's top gives the scale to the asked height.
    float top = 0.0f, bottom = 0.0f;
    // Each ring counts as a sphere of its radius, which covers it at any tilt. Fronds and leaves
    // do not count towards the height.
    for (const Stem& s : all)
        for (size_t k = 0; k < s.m_Points.size(); ++k)
        {
            top = std::max(top, s.m_Points[k].z + s.m_Radii[k]);
            bottom = std::min(bottom, s.m_Points[k].z - s.m_Radii[k]);
        }
    const float scale = height / std::max(1e-6f, top - bottom);
    out.m_Height = height;

    // Branches: rings of sides + 1 vertices (the seam repeated for the texture), one band a segment.
    pfTreePart& b = out.m_Branches;
    std::vector<uint32_t> stemEnds;
    for (const Stem& s : all)
    {
        const int sides = d.m_Levels[s.m_Depth].m_Sides;
        // Dividing the length by the base circumference keeps the texture's proportions: radius
        // 0.1 and length 1 give about 1.59 repeats along the stem.
        const float circumference = 2.0f * Pi * std::max(1e-6f, s.m_Radii[0]);
        const uint32_t first = b.VertexCount();
        for (size_t k = 0; k < s.m_Points.size(); ++k)
        {
            const Vec t = s.m_Tangents[k];
            const Vec side = s.m_Sides[k];
            const Vec bi = Cross(t, side);
            const float along = float(k) / float(s.m_Points.size() - 1) * s.m_Length / circumference;
            for (int j = 0; j <= sides; ++j)
            {
                const float a = 2.0f * Pi * float(j) / float(sides);
                const Vec n = Normalize(side * std::cos(a) + bi * std::sin(a));
                Push3(b.m_Coords, (s.m_Points[k] + n * s.m_Radii[k]) * scale);
                Push3(b.m_Normals, n);
                Push2(b.m_TexCoords0, float(j) / float(sides), textureFlip ? along : 1.0f - along);
                b.m_WindIndices.push_back(s.m_Wind);
                b.m_WindWeights.push_back(s.m_Weights[k]);
            }
        }
        // A band takes two indices for each ring vertex, so its count is even, as Join needs.
        const uint32_t ring = uint32_t(sides + 1);
        for (size_t k = 0; k + 1 < s.m_Points.size(); ++k)
        {
            const uint32_t lower = first + uint32_t(k) * ring, upper = lower + ring;
            Join(b.m_Strip, uint16_t(upper));
            // Upper ring first: every face is counter-clockwise seen from outside, drawn under clockwise culling.
            for (uint32_t j = 0; j < ring; ++j)
            {
                b.m_Strip.push_back(uint16_t(upper + j));
                b.m_Strip.push_back(uint16_t(lower + j));
            }
        }
        // Running totals: the strip up to this place draws this stem and all before it.
        stemEnds.push_back(uint32_t(b.m_Strip.size()));
    }
    const uint32_t stemCount = uint32_t(all.size());
    for (int i = 0; i < d.m_BranchLodLevels; ++i)
    {
        // Rounds up, so that coarse levels keep a little more: 10 stems over 3 levels keep 10, 7
        // and 4.
        const uint32_t keep =
            std::max(1u, uint32_t((uint64_t(stemCount) * uint64_t(d.m_BranchLodLevels - i) + d.m_BranchLodLevels - 1) /
                                  uint64_t(d.m_BranchLodLevels)));
        b.m_LevelLengths.push_back(stemEnds[std::min(keep, stemCount) - 1]);
    }

    // The stems that carry foliage: those of the last levels that exist.
    int deepest = 0;
    // Taken from the stems themselves, since a level with no branches leaves nothing at its depth.
    for (const Stem& s : all)
        deepest = std::max(deepest, s.m_Depth);
    // Collects pointers into all, which must not change afterwards, with running totals of length
    // for pick. For deepest 3 and lastLevels 2 it takes depths 2 and 3. A lastLevels below 1 would
    // leave the list empty, which pick cannot handle.
    auto carriers = [&](int lastLevels, std::vector<const Stem*>& list, std::vector<float>& cumulative) {
        float total = 0.0f;
        for (const Stem& s : all)
            if (s.m_Depth > deepest - lastLevels)
            {
                list.push_back(&s);
                total += s.m_Length;
                cumulative.push_back(total);
            }
    };
    // Chooses in proportion to length: totals 1 and 4 give the second stem three times the first
    // one's chance. The final minimum covers a product that rounds up to the total.
    auto pick = [&](const std::vector<float>& cumulative) {
        const float x = random.Unit() * cumulative.back();
        const size_t i = size_t(std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin());
        return std::min(i, cumulative.size() - 1);
    };

    // Fronds: a flat quad a frond, leaning out from its stem.
    pfTreePart& f = out.m_Fronds;
    if (d.m_Fronds.m_Count > 0)
    {
        std::vector<const Stem*> list;
        std::vector<float> cumulative;
        carriers(d.m_Fronds.m_Levels, list, cumulative);
        for (int i = 0; i < d.m_Fronds.m_Count; ++i)
        {
            const Stem& s = *list[pick(cumulative)];
            Vec point, tangent;
            float radius = 0.0f, weight = 0.0f;
            StemAt(s, 0.2f + 0.8f * random.Unit(), point, tangent, radius, weight);
            const pfTreeCluster& c = d.m_Fronds.m_Clusters[random.Next() % d.m_Fronds.m_Clusters.size()];
            const Vec outward = Rotate(Perpendicular(tangent), tangent, random.Unit() * 2.0f * Pi);
            // Tangent and outward are unit vectors at right angles, so the frond leans 45 degrees
            // off its stem.
            const Vec dir = Normalize(tangent + outward);
            const Vec side = Normalize(Cross(dir, Perpendicular(dir)), Perpendicular(dir));
            const float length = d.m_Fronds.m_Size * (1.0f + d.m_Fronds.m_SizeVariance * random.Signed()) * c.m_Height;
            // Keeps the cluster's ratio of width to height, whatever the size drawn.
            const float half = 0.5f * length * c.m_Width / c.m_Height;
            // Two units meet here: points on stems are in unit space and take scale, while frond
            // lengths are shares of the tree's height and take height.
            const Vec base = point * scale;
            const Vec tip = base + dir * (length * height);
            const Vec n = Normalize(Cross(dir, side));
            // The corners go base, tip, base, tip, the order a strip needs; the texture pairs
            // below follow the same order.
            const Vec corners[4] = {base - side * (half * height), tip - side * (half * height),
                                    base + side * (half * height), tip + side * (half * height)};
            const float uv[4][2] = {{c.m_U0, c.m_V1}, {c.m_U0, c.m_V0}, {c.m_U1, c.m_V1}, {c.m_U1, c.m_V0}};
            const uint32_t first = f.VertexCount();
            for (int k = 0; k < 4; ++k)
            {
                Push3(f.m_Coords, corners[k]);
                Push3(f.m_Normals, n);
                Push2(f.m_TexCoords0, uv[k][0], textureFlip ? uv[k][1] : 1.0f - uv[k][1]);
                f.m_WindIndices.push_back(s.m_Wind);
                // Corners 1 and 3 are the tip, which sways a little more than the base.
                f.m_WindWeights.push_back(std::min(1.0f, weight + 0.1f * float(k & 1)));
            }
            Join(f.m_Strip, uint16_t(first));
            for (uint32_t k = 0; k < 4; ++k)
                f.m_Strip.push_back(uint16_t(first + k));
        }
        const uint32_t fronds = uint32_t(d.m_Fronds.m_Count);
        for (int i = 0; i < d.m_FrondLodLevels; ++i)
        {
            const uint32_t keep =
                std::max(1u, uint32_t((uint64_t(fronds) * uint64_t(d.m_FrondLodLevels - i) + d.m_FrondLodLevels - 1) /
                                      uint64_t(d.m_FrondLodLevels)));
            // The first frond takes 4 indices and each later one 6 with its join: 3 fronds make
            // 16, which is 3 * 6 - 2.
            f.m_LevelLengths.push_back(keep * 6 - 2);
        }
    }

    // Leaves: centres near the carrying stems, each a quad of its cluster turned to the camera.
    const float leafSize = d.m_Leaves.m_Size * height;
    float leafReach = 0.0f;
    for (const pfTreeCluster& c : d.m_Leaves.m_Clusters)
    {
        const float w = c.m_Width * leafSize * (1.0f + d.m_Leaves.m_SizeVariance * random.Signed());
        const float h = c.m_Height * leafSize * (1.0f + d.m_Leaves.m_SizeVariance * random.Signed());
        out.m_ClusterSizes.push_back(w);
        out.m_ClusterSizes.push_back(h);
        // Half the quad's diagonal is the farthest a corner gets from the centre, however the leaf
        // is turned.
        leafReach = std::max(leafReach, 0.5f * std::sqrt(w * w + h * h));
    }
    if (d.m_Leaves.m_Count > 0)
    {
        std::vector<const Stem*> list;
        std::vector<float> cumulative;
        carriers(d.m_Leaves.m_Levels, list, cumulative);
        for (int i = 0; i < d.m_Leaves.m_Count; ++i)
        {
            const Stem& s = *list[pick(cumulative)];
            Vec point, tangent;
            float radius = 0.0f, weight = 0.0f;
            StemAt(s, 0.25f + 0.75f * random.Unit(), point, tangent, radius, weight);
            const Vec outward = Rotate(Perpendicular(tangent), tangent, random.Unit() * 2.0f * Pi);
            // Starts at the stem's surface and moves out by up to half a leaf size.
            const Vec centre = point * scale + outward * (radius * scale + 0.5f * leafSize * random.Unit());
            Push3(out.m_LeafCenters, centre);
            // The upward share tilts the normal: outward (1, 0, 0) becomes about (0.89, 0, 0.45).
            Push3(out.m_LeafNormals, Normalize(outward + Vec{0.0f, 0.0f, 0.5f}));
            // The index is stored in 8 bits, so at most 256 clusters can be told apart.
            const uint8_t cluster = uint8_t(random.Next() % d.m_Leaves.m_Clusters.size());
            const pfTreeCluster& c = d.m_Leaves.m_Clusters[cluster];
            const float v0 = textureFlip ? c.m_V0 : 1.0f - c.m_V0, v1 = textureFlip ? c.m_V1 : 1.0f - c.m_V1;
            const float uv[8] = {c.m_U0, v0, c.m_U1, v0, c.m_U1, v1, c.m_U0, v1};
            out.m_LeafTexCoords.insert(out.m_LeafTexCoords.end(), uv, uv + 8);
            out.m_LeafWindIndices.push_back(s.m_Wind);
            out.m_LeafWindWeights.push_back(std::min(1.0f, weight + 0.1f));
            out.m_LeafClusters.push_back(cluster);
        }
    }
    // Leaf levels keep a prefix of the leaves (they are in random order) and grow to cover the same crown.
    const uint32_t leaves = uint32_t(d.m_Leaves.m_Count);
    float largest = 1.0f;
    for (int i = 0; i < d.m_LeafLodLevels; ++i)
    {
        // Rounds down but keeps one leaf: 100 leaves over 3 levels keep 100, 66 and 33. The last
        // grows by sqrt(100 / 33), about 1.74, so the total leaf area stays the same.
        const uint32_t keep = leaves == 0 ? 0
                                          : std::max(1u, uint32_t(uint64_t(leaves) * uint64_t(d.m_LeafLodLevels - i) /
                                                                  uint64_t(d.m_LeafLodLevels)));
        out.m_LeafCounts.push_back(keep);
        const float adjust = keep == 0 ? 1.0f : std::sqrt(float(leaves) / float(keep));
        out.m_LeafSizeAdjustments.push_back(adjust);
        largest = std::max(largest, adjust);
    }

    // Applied before the box and the shadow coordinates are taken, so both describe the
    // transformed tree.
    if (transform != nullptr)
    {
        for (pfTreePart* part : {&b, &f})
        {
            TransformAll(transform, part->m_Coords, true);
            TransformAll(transform, part->m_Normals, false);
        }
        TransformAll(transform, out.m_LeafCenters, true);
        TransformAll(transform, out.m_LeafNormals, false);
    }

    // The box holds every vertex and every leaf at its largest level.
    float* box = out.m_Box;
    // The box starts inside out at the largest float values, so the first point sets both ends of
    // each axis.
    box[0] = box[1] = box[2] = 3.4028235e38f;
    box[3] = box[4] = box[5] = -3.4028235e38f;
    for (const pfTreePart* part : {&b, &f})
        for (size_t i = 0; i + 2 < part->m_Coords.size(); i += 3)
            Widen(box, &part->m_Coords[i], 0.0f);
    for (size_t i = 0; i + 2 < out.m_LeafCenters.size(); i += 3)
        Widen(box, &out.m_LeafCenters[i], leafReach * largest);
    // Coordinates that overflowed to infinity show up in the box, so this one test covers them.
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(box[i]))
            return Fail(error, name, d.m_TreeLine, "the grown tree is not finite");

    // Self-shadow coordinates: the tree seen from above, over its box.
    const float sx = std::max(1e-6f, box[3] - box[0]), sy = std::max(1e-6f, box[4] - box[1]);
    for (pfTreePart* part : {&b, &f})
        for (size_t i = 0; i + 2 < part->m_Coords.size(); i += 3)
        {
            const float u = (part->m_Coords[i] - box[0]) / sx, v = (part->m_Coords[i + 1] - box[1]) / sy;
            Push2(part->m_TexCoords1, u, textureFlip ? v : 1.0f - v);
        }
    return true;
}
