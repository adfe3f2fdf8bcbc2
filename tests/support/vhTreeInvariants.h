// vhTreeInvariants: the promises of a computed tree, checked by the tree tests and the description fuzz target,
// and random tree descriptions to check them on.
#pragma once

#include "pfTreeRuntime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

// Checks a computed tree at `steps` levels of detail from 1 to 0; returns "" or the first broken promise.
inline std::string vhCheckTreeInvariants(pfTreeRuntime& tree, int steps = 20)
{
    char text[1024];
    float box[6];
    tree.GetBoundingBox(box);
    // The box holds the three minima, then the three maxima. The tolerance grows with the height:
    // a tree 999 high may overstep by 1.
    const float slack = 1e-3f * (1.0f + std::fabs(box[5] - box[2]));
    // Written as a negated comparison so that a NaN coordinate counts as outside; the weight and
    // alpha checks below do the same.
    auto inBox = [&](const float* p) {
        for (int a = 0; a < 3; ++a)
            if (!(p[a] >= box[a] - slack && p[a] <= box[3 + a] + slack))
                return false;
        return true;
    };
    pfTreeRuntime::SGeometry g;
    // Strips: every level a prefix of level 0, indices below the vertex count, faces outward, wind in range.
    for (int part = 0; part < 2; ++part)
    {
        const uint32_t levels = part == 0 ? tree.GetNumBranchLodLevels() : tree.GetNumFrondLodLevels();
        tree.GetGeometry(g, part == 0 ? pfTreeRuntime::BranchGeometry : pfTreeRuntime::FrondGeometry, 0, 0);
        // A copy of the record, because g is filled again for every level below. Its pointers are
        // still read after those calls, so level 0's arrays have to stay valid.
        const pfTreeRuntime::SIndexed level0 = part == 0 ? g.m_Branches : g.m_Fronds;
        // Strip indices are 16-bit, so this keeps every vertex within their reach.
        if (level0.m_VertexCount > 65535)
            return "more than 65535 vertices in a part";
        for (uint32_t v = 0; v < level0.m_VertexCount; ++v)
        {
            if (!inBox(level0.m_Coords + 3 * v))
                return "a vertex outside the box";
            if (level0.m_WindMatrixIndices[v] > 3)
                return "a wind index above 3";
            if (!(level0.m_WindWeights[v] >= 0.0f && level0.m_WindWeights[v] <= 1.0f))
                return "a wind weight outside 0 to 1";
        }
        // A part may be empty, as a tree without fronds is; it then has no levels to compare.
        if (level0.m_StripCount == 0)
            continue;
        // Starting from level 0's own length lets level 0 pass the first round, which compares it
        // with itself.
        uint32_t previous = level0.m_StripLengths[0];
        for (uint32_t i = 0; i < levels; ++i)
        {
            tree.GetGeometry(g, part == 0 ? pfTreeRuntime::BranchGeometry : pfTreeRuntime::FrondGeometry, int(i),
                             int(i));
            const pfTreeRuntime::SIndexed& s = part == 0 ? g.m_Branches : g.m_Fronds;
            if (s.m_StripCount != 1 || s.m_DiscreteLodLevel != int(i))
                return "a level without its one strip";
            const uint32_t length = s.m_StripLengths[0];
            // Lengths may stay equal or shrink, but never below one triangle. This also bounds the
            // memcmp that follows: no level reads beyond the end of level 0's strip.
            if (length > previous || length < 3)
                return "a level's strip longer than the level before, or too short";
            previous = length;
            if (std::memcmp(s.m_Strips[0], level0.m_Strips[0], length * sizeof(uint16_t)) != 0)
                return "a level's strip is not a prefix of level 0's";
        }
        const uint16_t* strip = level0.m_Strips[0];
        const uint32_t length = level0.m_StripLengths[0];
        // Runs before the triangles are looked at, since they use these indices to read
        // coordinates and normals.
        for (uint32_t k = 0; k < length; ++k)
            if (strip[k] >= level0.m_VertexCount)
                return "an index beyond the vertex count";
        // Written as k + 2 < length because length - 2 would wrap for a short unsigned length.
        // Triangle 2 reads entries 2, 3, 4; triangle 3 reads 4, 3, 5, which restores its winding.
        for (uint32_t k = 0; k + 2 < length; ++k)
        {
            // Triangle k of a strip: odd triangles are read with their first two corners swapped.
            const uint16_t a = strip[k + (k & 1)], b = strip[k + 1 - (k & 1)], c = strip[k + 2];
            // A triangle with a repeated corner has no area and so no side to face.
            if (a == b || b == c || a == c)
                continue;
            const float* pa = level0.m_Coords + 3 * a;
            const float* pb = level0.m_Coords + 3 * b;
            const float* pc = level0.m_Coords + 3 * c;
            const float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
            const float w[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
            // The cross product points to the side the winding faces, and its length is twice the
            // triangle's area.
            const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            const float area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // Skips slivers whose direction is mostly rounding error. The limit follows the square
            // of the height: about 0.1 for a tree 1000 high.
            if (area < 1e-7f * (1.0f + (box[5] - box[2]) * (box[5] - box[2])))
                continue;
            // The three corner normals are summed, so one that leans away does not fail the
            // triangle by itself. A NaN sum does fail.
            float dot = 0.0f;
            for (int ax = 0; ax < 3; ++ax)
                dot += n[ax] *
                       (level0.m_Normals[3 * a + ax] + level0.m_Normals[3 * b + ax] + level0.m_Normals[3 * c + ax]);
            if (!(dot > 0.0f))
            {
                std::snprintf(text, sizeof(text),
                              "triangle %u (%u %u %u) of the %s strip faces inward (%g %g %g / %g %g %g / %g %g %g) n "
                              "%g %g %g na %g %g %g",
                              k, a, b, c, part == 0 ? "branch" : "frond", pa[0], pa[1], pa[2], pb[0], pb[1], pb[2],
                              pc[0], pc[1], pc[2], n[0], n[1], n[2], level0.m_Normals[3 * a],
                              level0.m_Normals[3 * a + 1], level0.m_Normals[3 * a + 2]);
                return text;
            }
        }
    }
    // Leaves: inside the box, wind in range, clusters below the cluster count, 16 floats a cluster.
    uint32_t tableCount = 0;
    tree.GetLeafBillboardTable(tableCount);
    // The count is in floats, so 12 clusters make 192. An empty table passes here, but then any
    // active leaf fails the cluster check below.
    if (tableCount % 16 != 0 || tableCount > 16 * 12)
        return "a leaf table that is not 16 floats a cluster for at most 12 clusters";
    for (uint32_t i = 0; i < tree.GetNumLeafLodLevels(); ++i)
    {
        tree.GetGeometry(g, pfTreeRuntime::LeafGeometry, -1, -1, int(i));
        const pfTreeRuntime::SLeaf& s = g.m_Leaves0;
        if (!s.m_IsActive)
            continue;
        for (uint32_t j = 0; j < s.m_LeafCount; ++j)
        {
            if (!inBox(s.m_CenterCoords + 3 * j))
                return "a leaf outside the box";
            if (s.m_WindMatrixIndices[j] > 3 || !(s.m_WindWeights[j] >= 0.0f && s.m_WindWeights[j] <= 1.0f))
                return "a leaf's wind outside its range";
            // Testing only the cluster's first float is enough, because the table is known to be a
            // multiple of 16. Cluster 2 starts at 32 and so needs a table of 48.
            if (16u * s.m_ClusterIndices[j] >= tableCount)
                return "a leaf of a cluster beyond the table";
        }
    }
    // Levels of detail: billboards only below the start, levels in range, alpha values in range.
    pfTreeRuntime::SetDropToBillboard(true);
    for (int step = 0; step < steps; ++step)
    {
        // Both ends are included: 20 steps go from 1 to 0 in nineteenths. A single step checks
        // only level 1 and avoids dividing by zero.
        const float lod = steps > 1 ? 1.0f - float(step) / float(steps - 1) : 1.0f;
        tree.SetLodLevel(lod);
        tree.GetGeometry(g);
        // The level count is cast to int so that a negative level is compared as negative. Such a
        // level passes if the geometry reports the same one.
        const int branch = tree.GetDiscreteBranchLodLevel();
        if (branch >= int(tree.GetNumBranchLodLevels()) || branch != g.m_Branches.m_DiscreteLodLevel)
            return "a branch level out of range";
        // Either leaf set may be inactive, and its level and alpha value are only checked when it
        // is active.
        for (const pfTreeRuntime::SLeaf* s : {&g.m_Leaves0, &g.m_Leaves1})
            if (s->m_IsActive &&
                (s->m_DiscreteLodLevel < 0 || s->m_DiscreteLodLevel >= int(tree.GetNumLeafLodLevels()) ||
                 !(s->m_AlphaTestValue >= 0.0f && s->m_AlphaTestValue <= 255.0f)))
                return "a leaf set out of range";
        if (tree.GetBranchTriangleCount() < 0 || tree.GetLeafTriangleCount() < 0 || tree.GetFrondTriangleCount() < 0)
            return "a negative triangle count";
    }
    // Leaves a tree that passed at full detail. After a broken promise in the loop it stays at the
    // level that failed.
    tree.SetLodLevel(1.0f);
    return "";
}

// The same tree's data byte for byte: two computations compared.
inline bool vhSameTreeBytes(pfTreeRuntime& a, pfTreeRuntime& b)
{
    pfTreeRuntime::SGeometry ga, gb;
    // Only level 0 of each part is compared; the lengths of the coarser levels play no part.
    a.GetGeometry(ga, pfTreeRuntime::AllGeometry, 0, 0, 0);
    b.GetGeometry(gb, pfTreeRuntime::AllGeometry, 0, 0, 0);
    float ba[6], bb[6];
    a.GetBoundingBox(ba);
    b.GetBoundingBox(bb);
    // Bytes are compared, not values: 0.0 and -0.0 count as different.
    if (std::memcmp(ba, bb, sizeof(ba)) != 0)
        return false;
    for (int part = 0; part < 2; ++part)
    {
        const auto& x = part == 0 ? ga.m_Branches : ga.m_Fronds;
        const auto& y = part == 0 ? gb.m_Branches : gb.m_Fronds;
        // The counts must agree first, because they set how many bytes are read from both trees.
        if (x.m_VertexCount != y.m_VertexCount || x.m_StripCount != y.m_StripCount)
            return false;
        const uint32_t n = x.m_VertexCount;
        // Arrays are touched only when there are vertices, since an empty part may have none to
        // point to. The sizes are bytes a vertex: 12 for three floats, 8 for two, 1 for the wind
        // index.
        if (n > 0 &&
            (std::memcmp(x.m_Coords, y.m_Coords, 12u * n) != 0 || std::memcmp(x.m_Normals, y.m_Normals, 12u * n) != 0 ||
             std::memcmp(x.m_TexCoords0, y.m_TexCoords0, 8u * n) != 0 ||
             std::memcmp(x.m_TexCoords1, y.m_TexCoords1, 8u * n) != 0 ||
             std::memcmp(x.m_WindMatrixIndices, y.m_WindMatrixIndices, n) != 0 ||
             std::memcmp(x.m_WindWeights, y.m_WindWeights, 4u * n) != 0))
            return false;
        if (x.m_StripCount == 1 && (x.m_StripLengths[0] != y.m_StripLengths[0] ||
                                    std::memcmp(x.m_Strips[0], y.m_Strips[0], 2u * x.m_StripLengths[0]) != 0))
            return false;
    }
    const auto& la = ga.m_Leaves0;
    const auto& lb = gb.m_Leaves0;
    if (la.m_LeafCount != lb.m_LeafCount)
        return false;
    const uint32_t n = la.m_LeafCount;
    // Two trees without leaves are equal here. Otherwise centres, normals, texture coordinates and
    // cluster indices decide.
    return n == 0 || (std::memcmp(la.m_CenterCoords, lb.m_CenterCoords, 12u * n) == 0 &&
                      std::memcmp(la.m_Normals, lb.m_Normals, 12u * n) == 0 &&
                      std::memcmp(la.m_TexCoords, lb.m_TexCoords, 32u * n) == 0 &&
                      std::memcmp(la.m_ClusterIndices, lb.m_ClusterIndices, n) == 0);
}

// A random description that keeps every bound: one to four levels, leaves, and now and then fronds.
inline std::string vhRandomTreeDescription(uint32_t seed)
{
    // The generator's raw numbers are used directly, as the standard fixes them for a seed but
    // leaves the results of its distributions to each library.
    std::mt19937 random(seed);
    // Draws one of 10000 even steps from lo, stopping short of hi: 0 to 0.5 gives at most 0.49995.
    auto uni = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 10000u) / 10000.0f; };
    // Both ends can be drawn, and hi must not be below lo.
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    std::string t = "VHTREE 1\n[tree]\n";
    char line[200];
    std::snprintf(line, sizeof(line), "size %g\nbranch_lod_levels %d\nfrond_lod_levels %d\nleaf_lod_levels %d\n",
                  double(uni(100.0f, 3000.0f)), pick(1, 6), pick(1, 6), pick(1, 6));
    t += line;
    std::snprintf(line, sizeof(line), "billboard_start %g\n", double(uni(0.0f, 0.5f)));
    t += line;
    const int levels = pick(1, 4);
    // The number of stems on the level last written, and the vertices of all levels so far. Both
    // feed the budget that keeps the branch part within 16-bit indices.
    uint64_t stems = 1, vertices = 0;
    for (int i = 0; i < levels; ++i)
    {
        // The first level is the single trunk and has no branch count; the second may branch more
        // widely than those after it.
        int segments = pick(1, 10), sides = pick(3, 10), branches = i == 0 ? 0 : pick(1, i == 1 ? 16 : 6);
        // A stem takes (segments + 1) * (sides + 1) vertices, 121 at 10 and 10. With full counts,
        // levels of 1, 16 and 96 stems use 13673; 4 branches on the next would reach 60137, so it
        // gets 3.
        while (i > 0 && branches > 1 &&
               vertices + stems * uint64_t(branches) * uint64_t(segments + 1) * uint64_t(sides + 1) > 60000)
            --branches;
        // Should one branch a stem still be too many, the stems themselves get coarser, down to 1
        // segment and 3 sides.
        while (vertices + stems * uint64_t(i == 0 ? 1 : branches) * uint64_t(segments + 1) * uint64_t(sides + 1) >
                   60000 &&
               (segments > 1 || sides > 3))
        {
            segments = segments > 1 ? segments - 1 : segments;
            sides = sides > 3 ? sides - 1 : sides;
        }
        // Uses the reduced branch count, and comes before the sum below, which needs this level's
        // stems.
        if (i > 0)
            stems *= uint64_t(branches);
        vertices += stems * uint64_t(segments + 1) * uint64_t(sides + 1);
        std::snprintf(line, sizeof(line),
                      "[level]\nlength %g\nlength_variance %g\nradius %g\ntaper %g\ncurve %g\ngravity %g\n",
                      double(uni(0.2f, 1.0f)), double(uni(0.0f, 0.5f)), double(uni(0.01f, 0.6f)),
                      double(uni(0.05f, 1.0f)), double(uni(-90.0f, 90.0f)), double(uni(-1.0f, 1.0f)));
        t += line;
        std::snprintf(line, sizeof(line), "start %g\nangle %g\nangle_variance %g\nsegments %d\nsides %d\nbranches %d\n",
                      double(uni(0.0f, 0.9f)), double(uni(0.0f, 150.0f)), double(uni(0.0f, 30.0f)), segments, sides,
                      branches);
        t += line;
    }
    // At least one cluster for the leaves to use, and at most the 12 that vhCheckTreeInvariants
    // accepts.
    const int clusters = pick(1, 12);
    // The levels entry never exceeds the number of [level] sections written above. A leaf count of
    // 0 is possible.
    std::snprintf(line, sizeof(line), "[leaves]\ncount %d\nlevels %d\nsize %g\nsize_variance %g\n", pick(0, 8000),
                  pick(1, levels), double(uni(0.005f, 0.1f)), double(uni(0.0f, 0.5f)));
    t += line;
    for (int c = 0; c < clusters; ++c)
    {
        // The first two values stay below 0.5 and the next two start there, so the second pair is
        // always the larger.
        std::snprintf(line, sizeof(line), "cluster %g %g %g %g %g %g\n", double(uni(0, 0.5f)), double(uni(0, 0.5f)),
                      double(uni(0.5f, 1)), double(uni(0.5f, 1)), double(uni(0.2f, 2)), double(uni(0.2f, 2)));
        t += line;
    }
    // About one seed in three gets fronds, so both kinds of tree turn up.
    if (random() % 3 == 0)
    {
        std::snprintf(line, sizeof(line), "[fronds]\ncount %d\nlevels %d\nsize %g\ncluster 0 0 0.25 0.5 0.5 1\n",
                      pick(1, 2000), pick(1, levels), double(uni(0.01f, 0.2f)));
        t += line;
    }
    return t;
}
