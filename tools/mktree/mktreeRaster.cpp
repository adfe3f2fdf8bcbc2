// mktreeRaster: triangles with a depth buffer, textured from the atlas with an alpha test, lit per face by the
// trees' light.
#include "mktreeRaster.h"

#include "pfTreeRuntime.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws a tree into one square of a picture by a depth-tested software fill. mktreeDrawTree makes
// one Raster per call, so the depth buffer starts empty for each draw and is shared by branches,
// fronds and leaves, whose overlap is then settled by depth and not by drawing order. Each face or
// leaf is shaded once, its corners go through Raster::Project into picture space, and
// Raster::Triangle does the coverage, depth and alpha tests before it writes a pixel.
struct Vertex
{
    float x, y, depth, u, v;
};

// Holds references to the picture, projection and atlas, so these must outlive it. The depth
// buffer covers the m_Size square alone and is indexed from the square's own corner; m_X0 and m_Y0
// are added when the picture is written.
class Raster
{
public:
    // A larger depth is nearer, so the buffer starts close to the lowest float and the first
    // fragment of a pixel wins.
    Raster(mktreePicture& picture, const mktreeProjection& projection, const mktreePicture& atlas)
        : m_Picture(picture), m_Projection(projection), m_Atlas(atlas),
          m_Depth(size_t(projection.m_Size) * projection.m_Size, -3.4e38f)
    {
    }

    Vertex Project(const float* p, float u = 0.0f, float v = 0.0f) const
    {
        // A scale and offset without perspective, which is why Triangle may interpolate depth and
        // texture coordinates linearly. With m_V0 = 100 and m_VScale = -1, a point at height 40
        // lands on row 60, and a higher one on a smaller row.
        const mktreeProjection& q = m_Projection;
        return {(p[q.m_AxisU] - q.m_U0) * q.m_UScale, (p[q.m_AxisV] - q.m_V0) * q.m_VScale, p[q.m_AxisDepth], u, v};
    }

    // Fills the triangle; textured: the colour times the atlas texel, drawn where its alpha is above half.
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const float rgb[3], bool textured)
    {
        // Twice the signed area. The weights below are divided by it, sign included, so both
        // windings fill and no face is culled. A sliver near zero is dropped before that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f)
            return;
        const int size = int(m_Projection.m_Size);
        // The bounding box is clipped to the square. A triangle wholly to the left, with its
        // largest x at -5, gives x0 = 0 and x1 = -5, and the loop does not run.
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                // Coverage is tested at the pixel's centre, and a centre exactly on an edge counts
                // as inside, so neighbouring triangles leave no gap.
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f)
                    continue;
                const float depth = w0 * a.depth + w1 * b.depth + w2 * c.depth;
                float& kept = m_Depth[size_t(y) * size_t(size) + size_t(x)];
                // At equal depth the earlier fragment stays.
                if (depth <= kept)
                    continue;
                float r = rgb[0], g = rgb[1], bl = rgb[2];
                if (textured)
                {
                    const float u = w0 * a.u + w1 * b.u + w2 * c.u, v = w0 * a.v + w1 * b.v + w2 * c.v;
                    // Nearest texel, clamped and not wrapped. With an atlas 512 wide, u = 1 gives
                    // 512, which the min brings back to column 511.
                    const uint32_t tx =
                        std::min(m_Atlas.m_Width - 1, uint32_t(std::clamp(u, 0.0f, 1.0f) * float(m_Atlas.m_Width)));
                    const uint32_t ty =
                        std::min(m_Atlas.m_Height - 1, uint32_t(std::clamp(v, 0.0f, 1.0f) * float(m_Atlas.m_Height)));
                    const uint32_t t = m_Atlas.At(tx, ty);
                    if ((t >> 24) < 128)
                        continue;
                    r *= float((t >> 16) & 0xFF) / 255.0f;
                    g *= float((t >> 8) & 0xFF) / 255.0f;
                    bl *= float(t & 0xFF) / 255.0f;
                }
                // Stored after the alpha test, so that a cut-out texel does not hide what lies
                // behind it.
                kept = depth;
                m_Picture.At(m_Projection.m_X0 + uint32_t(x), m_Projection.m_Y0 + uint32_t(y)) =
                    mktreeARGB(r, g, bl, 255);
            }
    }

private:
    mktreePicture& m_Picture;
    const mktreeProjection& m_Projection;
    const mktreePicture& m_Atlas;
    std::vector<float> m_Depth;
};

} // namespace

void mktreeDrawTree(pfTreeRuntime& tree, const mktreePicture& atlas, const stTreeLight& light, const float bark[3],
                    const mktreeProjection& projection, bool silhouette, mktreePicture& picture)
{
    Raster raster(picture, projection, atlas);
    const float dark[3] = {0.12f, 0.16f, 0.12f};
    pfTreeRuntime::SGeometry g;
    tree.GetGeometry(g, pfTreeRuntime::AllGeometry, 0, 0, 0);
    // Branches and fronds: the level-0 strips, odd triangles read with their first corners swapped.
    for (int part = 0; part < 2; ++part)
    {
        const pfTreeRuntime::SIndexed& s = part == 0 ? g.m_Branches : g.m_Fronds;
        if (s.m_StripCount == 0)
            continue;
        const float* material = part == 0 ? tree.GetBranchMaterial() : tree.GetFrondMaterial();
        const uint16_t* strip = s.m_Strips[0];
        // Written as k + 2 < length because the length is unsigned: length - 2 would wrap for a
        // strip shorter than two.
        for (uint32_t k = 0; k + 2 < s.m_StripLengths[0]; ++k)
        {
            const uint16_t i[3] = {strip[k], strip[k + 1], strip[k + 2]};
            // A repeated index makes a triangle without area.
            if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2])
                continue;
            float n[3] = {0.0f, 0.0f, 0.0f};
            for (uint16_t index : i)
                for (int a = 0; a < 3; ++a)
                    n[a] += s.m_Normals[3 * index + a];
            // The face's normal: the mean of its corners', of unit length as theirs are.
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (length > 0.0f)
                for (float& a : n)
                    a /= length;
            float rgb[3];
            if (silhouette)
                std::copy(dark, dark + 3, rgb);
            else
            {
                // The bark's or the atlas texel's colour times the light on the material.
                light.Shade(material, n, rgb);
                // Branches are drawn untextured, so the bark colour goes in here; fronds get
                // theirs from the atlas in Triangle.
                if (part == 0)
                    for (int a = 0; a < 3; ++a)
                        rgb[a] *= bark[a];
            }
            Vertex v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = raster.Project(s.m_Coords + 3 * i[c], s.m_TexCoords0[2 * i[c]], s.m_TexCoords0[2 * i[c] + 1]);
            raster.Triangle(v[0], v[1], v[2], rgb, part == 1);
        }
    }
    // Leaves: each a quad of its cluster's corners, turned to the view.
    const pfTreeRuntime::SLeaf& leaves = g.m_Leaves0;
    if (!leaves.m_IsActive)
        return;
    for (uint32_t j = 0; j < leaves.m_LeafCount; ++j)
    {
        // Per leaf: three floats of centre, four floats for each corner offset, of which three are
        // read, and eight of texture coordinates.
        const float* centre = leaves.m_CenterCoords + 3 * j;
        const float* offsets = leaves.CornerOffsets(j);
        const float* uv = leaves.m_TexCoords + 8 * j;
        Vertex v[4];
        for (int c = 0; c < 4; ++c)
        {
            const float p[3] = {centre[0] + offsets[4 * c] * leaves.m_SizeAdjustment,
                                centre[1] + offsets[4 * c + 1] * leaves.m_SizeAdjustment,
                                centre[2] + offsets[4 * c + 2] * leaves.m_SizeAdjustment};
            v[c] = raster.Project(p, uv[2 * c], uv[2 * c + 1]);
            // The four corners take the centre's depth, so a leaf lies in front of or behind
            // another as a whole.
            v[c].depth = centre[projection.m_AxisDepth];
        }
        float rgb[3];
        if (silhouette)
            std::copy(dark, dark + 3, rgb);
        else
            light.Shade(tree.GetLeafMaterial(), leaves.m_Normals + 3 * j, rgb);
        // The quad is split along the diagonal from corner 0 to 2. Leaves stay textured in a
        // silhouette too, because the atlas alpha cuts their outline.
        raster.Triangle(v[0], v[1], v[2], rgb, true);
        raster.Triangle(v[0], v[2], v[3], rgb, true);
    }
}
