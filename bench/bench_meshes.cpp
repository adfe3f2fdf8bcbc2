// Benchmark of the mesh deformers, the mesh unpacking and the picking hulls, each beside a plain peer: skinning
// 500 meshes of 500 vertices and 4 influences and a 4-target morph against plain loops over flat arrays of the
// same data, unpacking against zlib's inflate of the same vertex bytes, and 50 hulls of 2,000 triangles against a
// plain Moeller-Trumbore loop.
#include "mshMorph.h"
#include "mshMorphData.h"
#include "mshPickingHull.h"
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "qgMeshPacker.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qmRay.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One skinning pass covers 500 x 500 = 250,000 vertices. The plain loop finds its data by
// arithmetic on these counts alone, so the flat arrays must be filled mesh by mesh in exactly
// these sizes.
constexpr int s_Meshes = 500;
constexpr int s_Vertices = 500;
constexpr int s_Bones = 24;
constexpr int s_Influences = 4;

// Builds a triangle soup in which no two triangles share a vertex. Indices are cast to 16 bits, so
// the count must not exceed 65,536; the largest mesh here has 60,000.
boost::shared_ptr<qgTriMeshdata> RandomMesh(std::mt19937& engine, int vertices)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    boost::shared_ptr<qgTriMeshdata> mesh = qkSHARED_NEW(23, qgTriMeshdata);
    for (int v = 0; v < vertices; ++v)
    {
        mesh->m_Positions.push_back(P3f(unit(engine) * 5, unit(engine) * 5, unit(engine) * 5));
        // The fixed z of 1 keeps the vector from having zero length before it is normalised.
        mesh->m_Normals.push_back(P3f(unit(engine), unit(engine), 1.0f).Normalized());
        mesh->m_TexCoords[0].push_back(P2f(unit(engine), unit(engine)));
        mesh->m_Colors.push_back(0xFF000000u | uint32_t(engine() & 0xFFFFFF));
    }
    // Only whole triangles are indexed: with 500 vertices the last one starts at 495, giving 166
    // triangles and leaving vertices 498 and 499 unused.
    for (int v = 0; v + 2 < vertices; v += 3)
        for (int c = 0; c < 3; ++c)
            mesh->m_Indices.push_back(uint16_t(v + c));
    return mesh;
}

// The skins and, beside them, the same data as flat arrays for the plain peer.
struct SkinScene
{
    std::vector<std::unique_ptr<mshSkinMdl>> m_Skins;
    std::vector<std::unique_ptr<mshSkinInstance>> m_Instances;
    // One set of bones shared by all the instances, which are given its address, so the scene has
    // to stay where it was built.
    qkVector<qmMatrix> m_Bones;
    // Three floats per vertex, except the weights, which have four per vertex, one for each
    // influence.
    std::vector<float> m_Positions, m_Normals, m_Weights, m_OutPositions, m_OutNormals;
    // Four bone numbers per vertex, each 0 to 23 and counted within the palette of the vertex's
    // own mesh.
    std::vector<uint32_t> m_BoneOf;
    // Sixteen floats per matrix, 24 matrices per mesh, mesh after mesh: 500 x 24 x 16 = 192,000
    // floats.
    std::vector<float> m_Palette;

    SkinScene()
    {
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        m_Bones.resize(s_Bones);
        for (qmMatrix& bone : m_Bones)
        {
            bone.RotationAxis(P3f(unit(engine), unit(engine), 1.0f), unit(engine));
            bone.SetTranslation(P3f(unit(engine), unit(engine), unit(engine)));
        }
        for (int m = 0; m < s_Meshes; ++m)
        {
            auto skin = std::make_unique<mshSkinMdl>();
            skin->GetBones().resize(s_Bones);
            boost::shared_ptr<qgTriMeshdata> mesh = RandomMesh(engine, s_Vertices);
            for (int v = 0; v < s_Vertices; ++v)
            {
                mshInfluenceList list;
                for (int k = 0; k < s_Influences; ++k)
                {
                    mshSkinInfluence influence;
                    influence.m_Bone = uint32_t(engine() % s_Bones);
                    // Four equal weights add up to 1, so the blend needs no division afterwards.
                    // The same bone may be drawn twice for a vertex; its shares then simply add
                    // up.
                    influence.m_Weight = 0.25f;
                    list.push_back(influence);
                    m_BoneOf.push_back(influence.m_Bone);
                    m_Weights.push_back(influence.m_Weight);
                }
                skin->GetInfluences().push_back(list);
                const P3f& p = mesh->m_Positions[size_t(v)];
                const P3f& n = mesh->m_Normals[size_t(v)];
                m_Positions.insert(m_Positions.end(), {p.x, p.y, p.z});
                m_Normals.insert(m_Normals.end(), {n.x, n.y, n.z});
            }
            skin->SetSource(mesh);
            auto instance = std::make_unique<mshSkinInstance>();
            instance->Setup(*skin);
            instance->SetBoneSource(&m_Bones);
            // The matrices are computed once, here, after the bone source is set and before the
            // palettes are copied below. The timed loops measure the vertex work and not this
            // step.
            instance->ComputeBoneMatrices(qmMatrix());
            // Moving the unique_ptr leaves the skin at its address, so the instance set up on it
            // above is not affected.
            m_Skins.push_back(std::move(skin));
            m_Instances.push_back(std::move(instance));
        }
        // Each mesh has its own palette, as each skin instance has.
        for (const auto& instance : m_Instances)
            for (const qmMatrix& m : instance->GetPalette())
                m_Palette.insert(m_Palette.end(), m.GetElements(), m.GetElements() + 16);
        m_OutPositions.resize(m_Positions.size());
        m_OutNormals.resize(m_Normals.size());
    }
};

// The scene is built on the first call and shared by both skinning benchmarks. They fetch it
// before their timed loop, so its construction is not measured, and repeated runs of a benchmark
// don't rebuild it.
SkinScene& Skins()
{
    static SkinScene s_Scene;
    return s_Scene;
}

void BM_mshSkinMdl_Apply(benchmark::State& state)
{
    SkinScene& scene = Skins();
    for (auto _ : state)
    {
        for (auto& skin : scene.m_Skins)
        {
            // Nothing in the scene changes between passes, so each skin is marked dirty to have
            // Apply do the work again.
            skin->MarkDirty();
            skin->Apply();
        }
        benchmark::DoNotOptimize(scene.m_Skins[0]->GetOutput()->m_Positions.data());
    }
    state.SetItemsProcessed(state.iterations() * s_Meshes * s_Vertices);
}
BENCHMARK(BM_mshSkinMdl_Apply)->Unit(benchmark::kMillisecond);

// The same blend over flat arrays: bone numbers looked up in the mesh's palette, one flat array of them all.
void BM_PlainSkinLoop(benchmark::State& state)
{
    SkinScene& scene = Skins();
    const size_t vertices = scene.m_Positions.size() / 3;
    for (auto _ : state)
    {
        for (size_t v = 0; v < vertices; ++v)
        {
            // The integer division finds the mesh of the vertex: v = 1234 lies in mesh 2, whose
            // palette starts at float 2 x 24 x 16 = 768.
            const float* palette = scene.m_Palette.data() + (v / s_Vertices) * s_Bones * 16;
            const float* p = &scene.m_Positions[3 * v];
            float x = 0, y = 0, z = 0;
            for (int k = 0; k < s_Influences; ++k)
            {
                const float* m = palette + 16 * scene.m_BoneOf[4 * v + size_t(k)];
                const float w = scene.m_Weights[4 * v + size_t(k)];
                // The position is a row vector with an implied fourth component of 1, so elements
                // 12 to 14 are the translation. It is weighted with the rest, and weights adding
                // up to 1 keep it at full strength.
                x += w * (p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12]);
                y += w * (p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13]);
                z += w * (p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]);
            }
            scene.m_OutPositions[3 * v] = x;
            scene.m_OutPositions[3 * v + 1] = y;
            scene.m_OutPositions[3 * v + 2] = z;
            const float* n = &scene.m_Normals[3 * v];
            // The normal is turned by the vertex's first bone alone, with no weight and no
            // translation, and is then brought back to unit length.
            const float* m = palette + 16 * scene.m_BoneOf[4 * v];
            const float nx = n[0] * m[0] + n[1] * m[4] + n[2] * m[8];
            const float ny = n[0] * m[1] + n[1] * m[5] + n[2] * m[9];
            const float nz = n[0] * m[2] + n[1] * m[6] + n[2] * m[10];
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // A normal of zero length stays zero instead of being divided by zero.
            const float scale = length > 0 ? 1.0f / length : 0.0f;
            scene.m_OutNormals[3 * v] = nx * scale;
            scene.m_OutNormals[3 * v + 1] = ny * scale;
            scene.m_OutNormals[3 * v + 2] = nz * scale;
        }
        benchmark::DoNotOptimize(scene.m_OutPositions.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(vertices));
}
BENCHMARK(BM_PlainSkinLoop)->Unit(benchmark::kMillisecond);

// A morph of four targets over one mesh of the same vertex count as the skins together, positions, normals and
// colours flagged, all four weighted.
struct MorphScene
{
    std::unique_ptr<mshMorph> m_Morph;
    // The base has three floats per vertex; the deltas repeat that layout four times, target after
    // target, so target t starts at t times the length of the base.
    std::vector<float> m_Base, m_Deltas, m_Out;
    std::vector<float> m_BaseNormals, m_NormalDeltas, m_OutNormals;
    std::vector<float> m_BaseColors, m_ColorDeltas, m_ColorSums;
    std::vector<uint32_t> m_OutColors;

    MorphScene()
    {
        // Small enough for the 16-bit indices of RandomMesh, whose highest index here is 59,999.
        const int vertices = 60000;
        std::mt19937 engine(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_meshes_morph";
        std::filesystem::create_directories(folder);
        boost::shared_ptr<qgTriMeshdata> base = RandomMesh(engine, vertices);
        // The morph is loaded from a path, so the base, the targets and the header first go to
        // disk. The file object is local to the lambda and is destroyed before the next step uses
        // the folder.
        auto write = [&](const std::string& name, qgTriMeshdata& mesh) {
            qkFile file((folder / name).string().c_str(), "wb");
            file.SetMode(qkSTREAM_MODE_WRITE);
            mesh.Serialize(file);
        };
        write("base.trdt", *base);
        mshMorphData header;
        header.m_BaseName = "base.trdt";
        for (int t = 0; t < 4; ++t)
        {
            qgTriMeshdata target = *base;
            target.m_Indices = base->m_Indices;
            for (P3f& p : target.m_Positions)
                p = p + P3f(unit(engine), unit(engine), unit(engine));
            // Only x is bent, by up to 0.2, before the normal is made unit length again.
            for (P3f& n : target.m_Normals)
                n = (n + P3f(unit(engine), 0, 0) * 0.2f).Normalized();
            // Flips fixed bits of the three colour channels and leaves alpha alone: 0xFF000000
            // becomes 0xFF102030. Each target starts from a fresh copy of the base, so all four
            // end up with the same colours.
            for (uint32_t& c : target.m_Colors)
                c ^= 0x00102030u;
            const std::string name = "t" + std::to_string(t) + ".trdt";
            write(name, target);
            header.m_TargetNames.push_back(qkString(name.c_str()));
        }
        {
            // The inner block ends the life of this file object before the morph opens the same
            // path.
            qkFile file((folder / "m.mrph").string().c_str(), "wb");
            file.SetMode(qkSTREAM_MODE_WRITE);
            header.SerializeHeader(file);
        }
        m_Morph = std::make_unique<mshMorph>((folder / "m.mrph").string().c_str());
        // The folder goes as soon as the morph is constructed, so everything read from the files
        // has to be in memory by then.
        std::filesystem::remove_all(folder);
        m_Morph->SetSource(base);
        // Given in percent here; the plain loop uses the same four as fractions, 0.25 to 1, and
        // both lists must change together.
        const qkVector<float> percents = {25.0f, 50.0f, 75.0f, 100.0f};
        m_Morph->SetWeights(&percents);
        // The flat deltas are copied from the morph's own data rather than worked out again, so
        // both blends add the same numbers.
        const mshMorphData& data = *m_Morph->GetMorphData();
        for (const P3f& p : base->m_Positions)
            m_Base.insert(m_Base.end(), {p.x, p.y, p.z});
        for (const P3f& n : base->m_Normals)
            m_BaseNormals.insert(m_BaseNormals.end(), {n.x, n.y, n.z});
        for (int t = 0; t < 4; ++t)
        {
            for (const P3f& d : data.m_Targets[size_t(t)].m_Positions)
                m_Deltas.insert(m_Deltas.end(), {d.x, d.y, d.z});
            for (const P3f& d : data.m_Targets[size_t(t)].m_Normals)
                m_NormalDeltas.insert(m_NormalDeltas.end(), {d.x, d.y, d.z});
        }
        for (const P4f& c : data.m_BaseColors)
            m_BaseColors.insert(m_BaseColors.end(), {c.x, c.y, c.z, c.w});
        for (int t = 0; t < 4; ++t)
            for (const P4f& c : data.m_ColorDeltas[size_t(t)])
                m_ColorDeltas.insert(m_ColorDeltas.end(), {c.x, c.y, c.z, c.w});
        // The output buffers get their full size here, so the plain loop writes into them without
        // allocating.
        m_Out.resize(m_Base.size());
        m_OutNormals.resize(m_BaseNormals.size());
        m_ColorSums.resize(m_BaseColors.size());
        m_OutColors.resize(m_BaseColors.size() / 4);
    }
};

MorphScene& Morph()
{
    static MorphScene s_Scene;
    return s_Scene;
}

void BM_mshMorph_Apply(benchmark::State& state)
{
    MorphScene& scene = Morph();
    for (auto _ : state)
    {
        // The weights stay the same from pass to pass, so the mark is what asks for a new blend.
        scene.m_Morph->MarkDirty();
        scene.m_Morph->Apply();
        benchmark::DoNotOptimize(scene.m_Morph->GetOutput()->m_Positions.data());
    }
}
BENCHMARK(BM_mshMorph_Apply)->Unit(benchmark::kMillisecond);

// The same blend of positions, normals and colours over flat arrays.
void BM_PlainMorphLoop(benchmark::State& state)
{
    MorphScene& scene = Morph();
    const float weights[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const size_t floats = scene.m_Base.size();
    for (auto _ : state)
    {
        // Each pass starts again from the base; without the copies the deltas of earlier passes
        // would pile up in the output.
        std::copy(scene.m_Base.begin(), scene.m_Base.end(), scene.m_Out.begin());
        std::copy(scene.m_BaseNormals.begin(), scene.m_BaseNormals.end(), scene.m_OutNormals.begin());
        for (int t = 0; t < 4; ++t)
        {
            const float* d = &scene.m_Deltas[size_t(t) * floats];
            const float* nd = &scene.m_NormalDeltas[size_t(t) * floats];
            for (size_t i = 0; i < floats; ++i)
            {
                scene.m_Out[i] += weights[t] * d[i];
                scene.m_OutNormals[i] += weights[t] * nd[i];
            }
        }
        const size_t channels = scene.m_BaseColors.size();
        // The colours are summed as floats and clamped only when packed, so a sum may leave the
        // range 0 to 1 between two targets without losing anything.
        std::copy(scene.m_BaseColors.begin(), scene.m_BaseColors.end(), scene.m_ColorSums.begin());
        for (int t = 0; t < 4; ++t)
        {
            const float* cd = &scene.m_ColorDeltas[size_t(t) * channels];
            for (size_t i = 0; i < channels; ++i)
                scene.m_ColorSums[i] += weights[t] * cd[i];
        }
        for (size_t v = 0; v < scene.m_OutColors.size(); ++v)
        {
            const float* c = &scene.m_ColorSums[4 * v];
            // With 255.99 a full channel of 1.0 truncates to 255 and 0.5 to 127. A factor of 256
            // would turn 1.0 into 256 and spill into the neighbouring channel.
            auto channel = [](float f) { return uint32_t(std::min(std::max(f, 0.0f), 1.0f) * 255.99f); };
            scene.m_OutColors[v] = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
        }
        // Normals are made unit length once, after all four targets are added, since scaling
        // between targets would change the weight of the later ones.
        for (size_t i = 0; i < floats; i += 3)
        {
            float* n = &scene.m_OutNormals[i];
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const float scale = length > 0 ? 1.0f / length : 0.0f;
            n[0] *= scale;
            n[1] *= scale;
            n[2] *= scale;
        }
        benchmark::DoNotOptimize(scene.m_Out.data());
    }
}
BENCHMARK(BM_PlainMorphLoop)->Unit(benchmark::kMillisecond);

// Unpacking a mesh of 60,000 vertices against inflating the same streams' raw bytes.
struct PackScene
{
    qgMeshPacker m_Packer;
    std::vector<unsigned char> m_Deflated;
    size_t m_RawBytes = 0;

    PackScene()
    {
        std::mt19937 engine(5);
        boost::shared_ptr<qgTriMeshdata> mesh = RandomMesh(engine, 60000);
        // The three streams are equal but each is 720,000 bytes long, far beyond the 32 KB that
        // deflate can look back, so zlib gains nothing from the repetition.
        mesh->m_Binormals = mesh->m_Normals;
        mesh->m_Tangents = mesh->m_Normals;
        m_Packer.Pack(*mesh);
        std::vector<unsigned char> raw;
        auto append = [&](const void* data, size_t bytes) {
            raw.insert(raw.end(), static_cast<const unsigned char*>(data),
                       static_cast<const unsigned char*>(data) + bytes);
        };
        // The strides are three floats, two floats and one 32-bit colour. The streams come to 60
        // bytes per vertex, 3,600,000 in all; the indices are left out.
        append(mesh->m_Positions.data(), mesh->m_Positions.size() * 12);
        append(mesh->m_Normals.data(), mesh->m_Normals.size() * 12);
        append(mesh->m_Binormals.data(), mesh->m_Binormals.size() * 12);
        append(mesh->m_Tangents.data(), mesh->m_Tangents.size() * 12);
        append(mesh->m_TexCoords[0].data(), mesh->m_TexCoords[0].size() * 8);
        append(mesh->m_Colors.data(), mesh->m_Colors.size() * 4);
        m_RawBytes = raw.size();
        // compressBound gives the worst case, so the output always fits. compress2 then overwrites
        // size with the real length, and the second resize trims the buffer so that its size can
        // be passed to uncompress.
        uLongf size = compressBound(uLong(raw.size()));
        m_Deflated.resize(size);
        compress2(m_Deflated.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION);
        m_Deflated.resize(size);
    }
};

PackScene& Pack()
{
    static PackScene s_Scene;
    return s_Scene;
}

void BM_qgMeshPacker_Unpack(benchmark::State& state)
{
    PackScene& scene = Pack();
    qgTriMeshdata out;
    for (auto _ : state)
    {
        scene.m_Packer.Unpack(out);
        benchmark::DoNotOptimize(out.m_Positions.data());
    }
    // Both unpacking benchmarks report the same raw byte count, so their rates can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * int64_t(scene.m_RawBytes));
}
BENCHMARK(BM_qgMeshPacker_Unpack)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state)
{
    PackScene& scene = Pack();
    std::vector<unsigned char> out(scene.m_RawBytes);
    for (auto _ : state)
    {
        // uncompress reads the capacity from size and writes the length back into it, so it is set
        // anew on each pass.
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, scene.m_Deflated.data(), uLong(scene.m_Deflated.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(scene.m_RawBytes));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// 50 hulls of 2,000 triangles, each asked for the nearest two-sided hit of one ray.
struct HullScene
{
    std::vector<std::unique_ptr<mshPickingHull>> m_Hulls;
    std::vector<float> m_Flat; // v0, e1, e2 per triangle, hull after hull
    std::vector<qmRay> m_Rays;

    HullScene()
    {
        std::mt19937 engine(3);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int h = 0; h < 50; ++h)
        {
            // 6,000 unshared vertices make the 2,000 triangles of a hull.
            boost::shared_ptr<qgTriMeshdata> mesh = RandomMesh(engine, 6000);
            auto hull = std::make_unique<mshPickingHull>(mesh->m_Positions, *mesh);
            for (uint32_t t = 0; t < hull->GetTriangleCount(); ++t)
            {
                // Taken from the hull itself, so the plain loop tests the same vertices and edges,
                // nine floats per triangle.
                const qmTriangleEdges& e = hull->GetTriangle(t);
                m_Flat.insert(m_Flat.end(), {e.m_Vertex.x, e.m_Vertex.y, e.m_Vertex.z, e.m_Edge1.x, e.m_Edge1.y,
                                             e.m_Edge1.z, e.m_Edge2.x, e.m_Edge2.y, e.m_Edge2.z});
            }
            m_Hulls.push_back(std::move(hull));
            // One ray per hull, under the same index. It starts at z = 10, above vertices that
            // stay within 5 of the origin on each axis, and drifts at most 1.5 sideways in x by z
            // = -5, so it passes through the middle of the soup.
            m_Rays.push_back(qmRay(P3f(unit(engine), unit(engine), 10), P3f(unit(engine) * 0.1f, 0.05f, -1)));
        }
    }
};

HullScene& Hulls()
{
    static HullScene s_Scene;
    return s_Scene;
}

void BM_mshPickingHull_IntersectRay(benchmark::State& state)
{
    HullScene& scene = Hulls();
    for (auto _ : state)
    {
        int hits = 0;
        for (size_t h = 0; h < scene.m_Hulls.size(); ++h)
        {
            P3f hit, normal;
            hits += scene.m_Hulls[h]->IntersectRay(hit, normal, scene.m_Rays[h], true, true) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    // Counted in triangles: 900,000 floats / 9 = 100,000 per pass over the 50 hulls.
    state.SetItemsProcessed(state.iterations() * int64_t(scene.m_Flat.size() / 9));
}
BENCHMARK(BM_mshPickingHull_IntersectRay)->Unit(benchmark::kMicrosecond);

// Moeller-Trumbore over the flat records, both facings, nearest distance kept.
void BM_PlainMollerTrumbore(benchmark::State& state)
{
    HullScene& scene = Hulls();
    // Assumes that all hulls have the same number of triangles: 900,000 / 9 / 50 = 2,000. The
    // record index below depends on it.
    const size_t perHull = scene.m_Flat.size() / 9 / scene.m_Hulls.size();
    for (auto _ : state)
    {
        int hits = 0;
        for (size_t h = 0; h < scene.m_Hulls.size(); ++h)
        {
            const qmRay& ray = scene.m_Rays[h];
            const float o[3] = {ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z};
            const float d[3] = {ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z};
            // Doubles as the mark for no hit: the ray counts as a hit only if some triangle lowers
            // it.
            float best = 3.4e38f;
            for (size_t t = 0; t < perHull; ++t)
            {
                const float* r = &scene.m_Flat[9 * (h * perHull + t)];
                const float* e1 = r + 3;
                const float* e2 = r + 6;
                const float p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                                    d[0] * e2[1] - d[1] * e2[0]};
                const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
                // A determinant near zero means the ray runs parallel to the triangle's plane, and
                // dividing by it would be meaningless. Testing the absolute value lets triangles
                // of either facing through.
                if (std::fabs(det) < 1.1920929e-7f)
                    continue;
                const float inv = 1.0f / det;
                const float s[3] = {o[0] - r[0], o[1] - r[1], o[2] - r[2]};
                const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
                // u and v are the hit point's shares along the two edges. Each must be at least 0
                // and their sum at most 1: u = 0.7 with v = 0.4 gives 1.1, which is past the third
                // edge.
                if (u < 0 || u > 1)
                    continue;
                const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                                    s[0] * e1[1] - s[1] * e1[0]};
                const float v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
                if (v < 0 || u + v > 1)
                    continue;
                // The distance is measured in lengths of the ray's direction, which is enough to
                // compare hits on the same ray.
                const float along = std::fabs((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv);
                if (along < best)
                    best = along;
            }
            hits += best < 3.4e38f ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.m_Flat.size() / 9));
}
BENCHMARK(BM_PlainMollerTrumbore)->Unit(benchmark::kMicrosecond);

} // namespace

// Runs the registered benchmarks; a scene is built only when the first benchmark that needs it
// runs, so a filtered run skips the others.
BENCHMARK_MAIN();
