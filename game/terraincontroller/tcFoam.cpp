// tcFoam: the shore foam's build from the shoreline cells, its draw with the turning light, and its mesh block.
#include "tcFoam.h"

#include "cVirtualTable.h"
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "shdPass.h"
#include "shdShader.h"
#include "tcTerrainController.h"
#include "wdSituation.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Builds a flat strip of foam along the shoreline and draws it as two sliding texture layers under
// a turning light. Rebuild samples the ground in a grid, keeps the cells that hold both land and
// water and finds where their edges cross the shore; BuildFromCells then links the crossings,
// offsets them towards the water, joins them into segments and fills the vertex buffer. These
// steps hand their results on through m_Cells, m_Points, m_Segments and m_Vertices, so their order
// is fixed. Draw needs the finished mesh, and Serialize stores it, building it first if a save
// finds none.
constexpr uint32_t s_TriangleList = 4;
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
// Render and stage states of the foam's pass that the render types do not name.
constexpr uint32_t s_ColourVertex = 141, s_DiffuseSource = 145, s_SpecularEnable = 29, s_Ambient = 139;
[[maybe_unused]] constexpr uint32_t s_ColourArg1 = 2, s_ColourArg2 = 3, s_AlphaOp = 4, s_AlphaArg1 = 5, s_AlphaArg2 = 6;
constexpr uint32_t s_TexCoordIndex = 11, s_TransformFlags = 24;
constexpr uint32_t s_ArgDiffuse = 0, s_ArgCurrent = 1, s_ArgTexture = 2;
constexpr uint32_t s_OpModulate = 4, s_OpAdd = 7;
constexpr uint32_t s_TextureTransform0 = 16;

// Exact keys of one point or of two.
struct Key3
{
    float m_V[3];
    // Compares bits, not values: 0.0 and -0.0 differ. Points match only when they were computed in
    // exactly the same way.
    bool operator==(const Key3& o) const { return std::memcmp(m_V, o.m_V, sizeof(m_V)) == 0; }
};
struct Key6
{
    float m_V[6];
    bool operator==(const Key6& o) const { return std::memcmp(m_V, o.m_V, sizeof(m_V)) == 0; }
};
template <class K> struct KeyHash
{
    // FNV-1a style hash over the key's bytes. Equality goes by the same bytes, so equal keys hash
    // alike.
    size_t operator()(const K& key) const
    {
        uint64_t h = 1469598103934665603ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(key.m_V);
        for (size_t i = 0; i < sizeof(key.m_V); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return size_t(h);
    }
};
Key3 KeyOf(const P3f& p)
{
    return Key3{{p.x, p.y, p.z}};
}
Key6 KeyOf(const P3f& a, const P3f& b)
{
    return Key6{{a.x, a.y, a.z, b.x, b.y, b.z}};
}

P3f Normalised(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of being divided by zero, so coinciding points add no
    // direction to the sums in Offset.
    return length > 0.0f ? P3f(v.x / length, v.y / length, v.z / length) : P3f(0.0f, 0.0f, 0.0f);
}
float Dot(const P3f& a, const P3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Distance(const P3f& a, const P3f& b)
{
    const P3f d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(Dot(d, d));
}

// The edges of a cell as (first corner, second corner), in slot order.
constexpr int s_Edges[4][2] = {{0, 1}, {2, 1}, {3, 2}, {3, 0}};

float Clock()
{
    qkClock* clock = qkGlobals::GetClock();
    // Without a clock the time stays 0 and the foam is drawn standing still.
    return clock != nullptr ? float(clock->GetTime()) : 0.0f;
}

bool HasPixelShaders()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader11;
}

} // namespace

tcFoam::tcFoam()
{
    // The shader bank's default object is a plain shader of passes; the foam's one pass is built on it.
    m_Pass = qkNEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    const bool shaders = HasPixelShaders();
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    // Additive blending: the foam brightens what lies behind it by its colour times its alpha, so
    // the strip fades out where the vertex alpha reaches 0.
    pass->SetBlend(pfD3DBLEND_SRCALPHA, pfD3DBLEND_ONE);
    // Depth is not written, so the transparent strip does not hide what is drawn after it.
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(s_ColourVertex, 1);
    // With lighting on, the diffuse colour must come from the vertex, not the material, or the
    // fade stored in the vertex alpha would be lost.
    pass->SetRenderState(s_DiffuseSource, 1);
    pass->SetRenderState(s_SpecularEnable, 0);
    pass->SetColorOp(0, pfD3DTOP_SELECTARG1, s_ArgTexture, s_ArgCurrent);
    pass->SetAlphaOp(0, pfD3DTOP_SELECTARG1, s_ArgDiffuse, s_ArgCurrent);
    pass->SetTextureStageState(0, s_TexCoordIndex, 0);
    // Two coordinates go through the stage's texture matrix, which Draw sets to slide the layer.
    // Stage 1 does the same with the same first coordinate set but another matrix.
    pass->SetTextureStageState(0, s_TransformFlags, 2);
    pass->SetColorOp(1, s_OpAdd, s_ArgTexture, s_ArgCurrent);
    pass->SetAlphaOp(1, pfD3DTOP_SELECTARG1, s_ArgCurrent, s_ArgCurrent);
    pass->SetTextureStageState(1, s_TexCoordIndex, 0);
    pass->SetTextureStageState(1, s_TransformFlags, 2);
    pass->SetColorOp(2, s_OpModulate, s_ArgCurrent, s_ArgDiffuse);
    // With pixel shaders a third texture read, through the second coordinate set, multiplies the
    // fade by the texture's alpha. Without them the vertex alpha is multiplied by itself: 0.5
    // becomes 0.25, while 0 and 1 stay. Draw must bind the matching number of stages.
    if (shaders)
    {
        pass->SetAlphaOp(2, s_OpModulate, s_ArgTexture, s_ArgCurrent);
        pass->SetTextureStageState(2, s_TexCoordIndex, 1);
    }
    else
        pass->SetAlphaOp(2, s_OpModulate, s_ArgCurrent, s_ArgDiffuse);
    m_Pass->AddPass(pass);
    (void)s_ColourArg1, (void)s_ColourArg2, (void)s_AlphaArg1, (void)s_AlphaArg2;

    qgEngineDx* engine = qgEngineDx::Get();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* colour = files != nullptr ? files->Find("Foam.tga") : nullptr;
    const qkString* alpha = files != nullptr ? files->Find("FoamAlpha.tga") : nullptr;
    // Both images are needed. If one is not found the texture stays empty and Draw clears the
    // stages instead.
    if (engine != nullptr && colour != nullptr && alpha != nullptr)
    {
        boost::shared_ptr<qgTextureDx> texture;
        engine->GetTextureCtrl().LoadTextureWithAlphaMap(texture, *colour, *alpha, 0);
        m_Texture.Set(texture);
    }
}

tcFoam::~tcFoam()
{
    ReleaseMesh();
    if (m_Light != nullptr)
        qkDELETE(m_Light);
    if (m_Pass != nullptr)
        qkDELETE(m_Pass);
    m_Texture.Set(boost::shared_ptr<qgTextureDx>());
}

const qgVBDx* tcFoam::GetMesh() const
{
    return m_Mesh.Get().get();
}

qgTextureDx* tcFoam::GetTexture() const
{
    return m_Texture.Get().get();
}

void tcFoam::ReleaseMesh()
{
    // The buffer is handed back to the engine's control when there is an engine; the handle is
    // dropped in either case.
    if (m_Mesh.Get())
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_Mesh.Get());
    m_Mesh.Set(boost::shared_ptr<qgVBDx>());
}

void tcFoam::Rebuild()
{
    m_Cells.clear();
    m_Points.clear();
    m_Segments.clear();
    m_Vertices.clear();
    FindCells();
    FindCrossings();
    // The cells are moved out and back in. From here on the terrain is not read, so BuildFromCells
    // can also run on cells supplied by a caller.
    BuildFromCells(std::move(m_Cells));
}

void tcFoam::BuildFromCells(std::vector<Cell> cells)
{
    m_Cells = std::move(cells);
    m_Points.clear();
    m_Segments.clear();
    m_Vertices.clear();
    LinkPoints();
    Offset();
    MakeSegments();
    MakeMesh();
}

void tcFoam::FindCells()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return;
    const float w = terrain->GetWaterHeight();
    const float sx = terrain->GetWorldSizeX(), sy = terrain->GetWorldSizeY();
    // x runs over the world's size in x and y over its size in y, so that no shore of a map that is not
    // square is lost or sampled past its edge. The steps are counted, not summed in float: on a world too large a
    // float sum stops growing and the walk would never end; a world of more than MAX_STEPS steps a side (a damaged
    // situation; the largest map has a few hundred) gets no foam.
    const double stepsX = std::ceil((double(sx) - GRID) / GRID), stepsY = std::ceil((double(sy) - GRID) / GRID);
    // Written as negated comparisons so that a NaN size ends here too. A world no longer than one
    // GRID on a side has no cells.
    if (!(stepsX > 0.0) || !(stepsY > 0.0))
        return;
    if (!(stepsX <= MAX_STEPS) || !(stepsY <= MAX_STEPS))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[tcFoam] the world of %g x %g is too large for the foam; it has none", double(sx),
                 double(sy));
        return;
    }
    // The last cell ends inside the world: a side of 10.5 GRID gives ceil(9.5) = 10 columns, whose
    // far edge lies at 10 GRID.
    for (uint32_t row = 0; row < uint32_t(stepsY); ++row)
        for (uint32_t column = 0; column < uint32_t(stepsX); ++column)
        {
            const float x = float(column) * GRID, y = float(row) * GRID;
            Cell cell;
            const P3f corners[4] = {P3f(x, y, 0), P3f(x + GRID, y, 0), P3f(x + GRID, y + GRID, 0), P3f(x, y + GRID, 0)};
            int above = 0;
            for (int i = 0; i < 4; ++i)
            {
                cell.m_Corners[i] = corners[i];
                terrain->SnapToGround(cell.m_Corners[i]);
                // A corner exactly at the water height counts as water; FindCrossings uses the
                // same strict test.
                cell.m_Above[i] = cell.m_Corners[i].z > w;
                above += cell.m_Above[i] ? 1 : 0;
            }
            // With 0 or 4 corners above the water no shore is seen between the corners, so the
            // cell is dropped.
            if (above >= 1 && above <= 3)
                m_Cells.push_back(cell);
        }
}

void tcFoam::FindCrossings()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return;
    const float w = terrain->GetWaterHeight();
    for (Cell& cell : m_Cells)
        for (int s = 0; s < 4; ++s)
        {
            // Two neighbouring cells walk their shared edge in the same direction, as s_Edges
            // lists opposite sides alike. Both thus arrive at the same crossing, which the exact
            // keys in LinkPoints rely on.
            const int a = s_Edges[s][0], b = s_Edges[s][1];
            if (cell.m_Above[a] == cell.m_Above[b])
                continue;
            const P3f& from = cell.m_Corners[a];
            const P3f& to = cell.m_Corners[b];
            const float dx = to.x - from.x, dy = to.y - from.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            if (length <= 0.0f)
                continue;
            const float ux = dx / length, uy = dy / length;
            // Walks from the first corner until the ground changes side. The corner itself is
            // skipped, as its side is known. If no sample changes side, the slot stays inactive
            // and yields no shore point.
            for (float t = WALK_STEP; t <= length; t += WALK_STEP)
            {
                P3f at(from.x + ux * t, from.y + uy * t, 0.0f);
                terrain->SnapToGround(at);
                if ((at.z > w) == cell.m_Above[a])
                    continue;
                Slot& slot = cell.m_Slots[s];
                // The point is put 2 units past the sample found, along the walk, and 10 above the
                // water. The land point gets the same height, so the directions taken between
                // these points later are horizontal.
                slot.m_P = P3f(at.x + ux * 2.0f, at.y + uy * 2.0f, w + 10.0f);
                const P3f& land = cell.m_Above[a] ? from : to;
                slot.m_L = P3f(land.x, land.y, w + 10.0f);
                slot.m_Active = true;
                break;
            }
        }
}

void tcFoam::LinkPoints()
{
    // The shore points in the order the cells and their slots list them: the same mesh on every run.
    std::unordered_map<Key6, uint32_t, KeyHash<Key6>> byPair;
    std::unordered_map<Key3, std::vector<uint32_t>, KeyHash<Key3>> cellsByP;
    for (uint32_t c = 0; c < m_Cells.size(); ++c)
        for (const Slot& slot : m_Cells[c].m_Slots)
        {
            if (!slot.m_Active)
                continue;
            std::vector<uint32_t>& cells = cellsByP[KeyOf(slot.m_P)];
            // Cells are visited in rising order, so looking at the last entry is enough to list a
            // cell once even when two of its slots share a point.
            if (cells.empty() || cells.back() != c)
                cells.push_back(c);
            // The index offered is the one the new point will get from push_back. If the pair is
            // already known, emplace changes nothing and the first index stands.
            if (byPair.emplace(KeyOf(slot.m_P, slot.m_L), uint32_t(m_Points.size())).second)
            {
                Point point;
                point.m_P = slot.m_P;
                point.m_L = slot.m_L;
                m_Points.push_back(point);
            }
        }
    for (uint32_t i = 0; i < m_Points.size(); ++i)
    {
        Point& point = m_Points[i];
        const auto cells = cellsByP.find(KeyOf(point.m_P));
        if (cells == cellsByP.end())
            continue;
        // A crossing on a shared edge belongs to the cells on both sides of it, and a cell gives
        // at most one neighbour. That is how a point inside a shoreline gets its two.
        for (uint32_t c : cells->second)
        {
            if (point.NeighbourCount() >= 2)
                break;
            const Cell& cell = m_Cells[c];
            const Slot* chosen = nullptr;
            // Takes the first active slot that is not this point. In a cell with four distinct
            // crossings, slot 0 links to slot 1 while slots 1, 2 and 3 link to slot 0, so links
            // need not be mutual.
            for (const Slot& slot : cell.m_Slots)
                if (slot.m_Active && !(Distance(slot.m_P, point.m_P) < 1.0f && Distance(slot.m_L, point.m_L) < 1.0f))
                {
                    chosen = &slot;
                    break;
                }
            // Every active slot is near-equal: slot 0 is taken when it names a shore point; otherwise the
            // cell links nothing.
            if (chosen == nullptr)
                chosen = cell.m_Slots[0].m_Active ? &cell.m_Slots[0] : nullptr;
            if (chosen == nullptr)
                continue;
            const auto found = byPair.find(KeyOf(chosen->m_P, chosen->m_L));
            if (found == byPair.end())
                continue;
            // A cell whose only slot left is the point's own (slot 0 taken for want of another) gives it none:
            // a point is never its own neighbour.
            const int32_t n = int32_t(found->second);
            if (n == int32_t(i) || point.m_Neighbours[0] == n || point.m_Neighbours[1] == n)
                continue;
            // The first place is filled before the second, so a point with one neighbour has it at
            // index 0.
            point.m_Neighbours[point.m_Neighbours[0] < 0 ? 0 : 1] = n;
        }
    }
}

void tcFoam::Offset()
{
    auto minus = [](const P3f& a, const P3f& b) { return P3f(a.x - b.x, a.y - b.y, a.z - b.z); };
    auto plus = [](const P3f& a, const P3f& b) { return P3f(a.x + b.x, a.y + b.y, a.z + b.z); };
    auto scaled = [](const P3f& a, float s) { return P3f(a.x * s, a.y * s, a.z * s); };
    auto at = [this](int32_t index) { return index >= 0 ? &m_Points[size_t(index)] : nullptr; };
    for (Point& x : m_Points)
    {
        const Point* prev = at(x.m_Neighbours[0]);
        const Point* next = at(x.m_Neighbours[1]);
        // At the end of a shoreline the land point stands in for the missing neighbour.
        const P3f a = Normalised(minus(prev != nullptr ? prev->m_P : x.m_L, x.m_P));
        const P3f b = Normalised(minus(next != nullptr ? next->m_P : x.m_L, x.m_P));
        P3f bend = Dot(a, b) < -0.95f ? P3f(a.y, a.x, a.z) : Normalised(plus(a, b));
        const P3f c1 = Normalised(minus(prev != nullptr ? prev->m_L : x.m_L, x.m_P));
        const P3f c2 = Normalised(minus(next != nullptr ? next->m_L : x.m_L, x.m_P));
        const P3f c3 = Normalised(minus(x.m_L, x.m_P));
        const P3f land = Normalised(scaled(plus(plus(c1, c2), c3), 1.0f / 3.0f));
        // Turns the offset to the water side: with land towards (0, 1) and a bend of (0, 1) the
        // dot product is 1, so the bend becomes (0, -1).
        if (Dot(bend, land) > 0.0f)
            bend = scaled(bend, -1.0f);
        x.m_O = plus(x.m_P, scaled(bend, OFFSET));
    }
    // Evens out the offset directions. A point's new direction blends those from its shore point
    // to the neighbours' offset points, and their mean, with half a weight of its own; a missing
    // neighbour is replaced by the point's own offset.
    for (int iteration = 0; iteration < SMOOTHING_ITERATIONS; ++iteration)
    {
        for (Point& x : m_Points)
        {
            const Point* prev = at(x.m_Neighbours[0]);
            const Point* next = at(x.m_Neighbours[1]);
            const P3f r = minus(prev != nullptr ? prev->m_O : x.m_O, x.m_P);
            const P3f s = minus(next != nullptr ? next->m_O : x.m_O, x.m_P);
            const P3f m = minus(x.m_O, x.m_P);
            const P3f mean = Normalised(scaled(plus(r, s), 0.5f));
            const P3f sum =
                plus(scaled(plus(plus(Normalised(r), Normalised(s)), mean), 1.0f / 3.0f), scaled(Normalised(m), 0.5f));
            // Normalising again keeps the strip OFFSET wide unless the sum is zero. The result
            // waits in m_Next so that the whole pass reads the old offsets and does not depend on
            // the order of the points.
            x.m_Next = plus(x.m_P, scaled(Normalised(sum), OFFSET));
        }
        for (Point& x : m_Points)
            x.m_O = x.m_Next;
    }
    // The moves are measured on the shore points as they were before any moved, so that two close points side
    // by side each go to their own neighbours' midpoint whatever their order in the list.
    std::vector<P3f> shore;
    shore.reserve(m_Points.size());
    for (const Point& x : m_Points)
        shore.push_back(x.m_P);
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        Point& x = m_Points[i];
        // End points stay where they are. Past this test both neighbour indices are filled, so the
        // conversions to size_t below are valid.
        if (x.NeighbourCount() < 2)
            continue;
        const P3f& p0 = shore[size_t(x.m_Neighbours[0])];
        const P3f& p1 = shore[size_t(x.m_Neighbours[1])];
        // Spreads out crowded points: with neighbours at 0 and 300 on a line, a point at 100 is
        // nearer than 200 to the first and moves to 150. Its offset point stays.
        if (Distance(p0, shore[i]) < 200.0f || Distance(p1, shore[i]) < 200.0f)
            x.m_P = scaled(plus(p0, p1), 0.5f);
    }
}

void tcFoam::MakeSegments()
{
    std::unordered_set<uint64_t> known;
    for (uint32_t i = 0; i < m_Points.size(); ++i)
        for (int32_t n : m_Points[i].m_Neighbours)
        {
            if (n < 0)
                continue;
            // Packs a pair into one number, first index high. After 3 to 7 is stored, point 7
            // naming 3 finds it as its backward key, so a link gives one segment whether it is
            // mutual or one-way.
            const uint64_t forward = uint64_t(i) << 32 | uint32_t(n), backward = uint64_t(uint32_t(n)) << 32 | i;
            if (known.count(forward) != 0 || known.count(backward) != 0)
                continue;
            known.insert(forward);
            m_Segments.push_back({i, uint32_t(n)});
        }
}

void tcFoam::MakeMesh()
{
    // The old mesh goes first, so leaving early, for want of segments, engine or buffer, leaves no
    // mesh of a former shoreline to draw.
    ReleaseMesh();
    if (m_Segments.empty())
        return;
    // Gives a texture shift from 0 to 1 that varies along the shore: at x = 0, a direction with
    // d.x = 0 gives 1 and one with d.x = 0.5 gives 0. It depends on the point alone, so segments
    // that meet there use the same shift.
    auto shift = [](const Point& x) {
        const P3f d = Normalised(P3f(x.m_O.x - x.m_P.x, x.m_O.y - x.m_P.y, x.m_O.z - x.m_P.z));
        return (std::cos(std::sin(0.01f * x.m_P.x) + 2.0f * 3.14159265f * d.x) + 1.0f) * 0.5f;
    };
    auto vertex = [](const Point& x, const P3f& at, uint32_t alpha, float u0, float v0, float u1, float v1, float f) {
        Vertex v;
        v.m_Position = at;
        // The normal points from the shore to the offset point, so the light turning in Draw
        // brightens stretches of shore in turn.
        v.m_Normal = Normalised(P3f(x.m_O.x - x.m_P.x, x.m_O.y - x.m_P.y, x.m_O.z - x.m_P.z));
        v.m_Colour = alpha << 24 | 0xFFFFFFu;
        v.m_UV0[0] = u0;
        v.m_UV0[1] = v0 + f;
        v.m_UV1[0] = u1;
        v.m_UV1[1] = v1 + f;
        return v;
    };
    m_Vertices.reserve(m_Segments.size() * 6);
    for (const Segment& s : m_Segments)
    {
        const Point& a = m_Points[s.m_A];
        const Point& b = m_Points[s.m_B];
        const float fa = shift(a), fb = shift(b);
        // Two triangles per segment, sharing the diagonal from a's shore point to b's offset
        // point. Alpha runs from 255 at the shore to 0 at the outer edge, and the second
        // coordinate set runs across the strip the opposite way to the first.
        m_Vertices.push_back(vertex(a, a.m_P, 255, 0.0f, 0.0f, 0.0f, 1.0f, fa));
        m_Vertices.push_back(vertex(a, a.m_O, 0, 0.0f, 1.0f, 0.0f, 0.0f, fa));
        m_Vertices.push_back(vertex(b, b.m_O, 0, 1.0f, 1.0f, 1.0f, 0.0f, fb));
        m_Vertices.push_back(vertex(a, a.m_P, 255, 0.0f, 0.0f, 0.0f, 1.0f, fa));
        m_Vertices.push_back(vertex(b, b.m_O, 0, 1.0f, 1.0f, 1.0f, 0.0f, fb));
        m_Vertices.push_back(vertex(b, b.m_P, 255, 1.0f, 0.0f, 1.0f, 1.0f, fb));
    }
    qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine the vertices remain in m_Vertices, but no buffer is made.
    if (engine == nullptr)
        return;
    boost::shared_ptr<qgVBDx> mesh =
        engine->GetVBCtrl().CreateVB(uint32_t(m_Vertices.size()), qgVBDx::USAGE_WRITEONLY, VERTEX_MASK, s_TriangleList);
    if (!mesh || mesh->GetLockedPointer() == nullptr)
        return;
    // A raw copy: Vertex must match the layout that VERTEX_MASK describes, field for field.
    std::memcpy(mesh->GetLockedPointer(), m_Vertices.data(), m_Vertices.size() * sizeof(Vertex));
    mesh->Unlock();
    m_Mesh.Set(mesh);
}

void tcFoam::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgVBDx* mesh = m_Mesh.Get().get();
    if (engine == nullptr || mesh == nullptr || m_Pass == nullptr)
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The vertices are already in world coordinates.
    engine->SetWorldMatrix(s_Identity);
    qgTextureDx* texture = m_Texture.Get().get();
    // Must agree with the stages set up in the constructor, which makes the same test.
    const uint32_t stages = HasPixelShaders() ? 3 : 2;
    for (uint32_t stage = 0; stage < stages; ++stage)
        if (texture != nullptr)
            texture->Activate(stage);
        else
            engine->SetTexture(stage, nullptr);
    const float t = Clock();
    float stage0[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Two-dimensional coordinates enter the matrix as (u, v, 1), so the third row, elements 8 and
    // 9, holds the shift. At t = 5000 the u shift is 1, a whole texture.
    stage0[8] = t * 0.0002f;
    // Swings the layer across the strip between -0.5 and 0.25. The second layer swings more
    // slowly, between -0.5 and 0.2, so the two do not move in step.
    stage0[9] = (std::sin(t * 0.0009424779f) + 1.0f) * 0.5f * 0.75f - 0.5f;
    // The -1 mirrors u, so the second layer slides along the shore against the first.
    float stage1[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    stage1[8] = t * 0.0002f;
    stage1[9] = (std::sin(t * 0.0006283186f) + 1.0f) * 0.5f * 0.7f - 0.5f;
    pfRenderDevice& device = engine->GetDevice();
    device.SetTransform(s_TextureTransform0, stage0);
    device.SetTransform(s_TextureTransform0 + 1, stage1);

    dispDev& dev = engine->GetDispDev();
    dev.ResetLights(true);
    // Created at the first draw and kept for later ones; the destructor deletes it.
    if (m_Light == nullptr)
    {
        m_Light = qkNEW(qkMEM_CAT_DEFAULT, lgtLightMdl);
        m_Light->SetType(2);
        m_Light->SetDiffuse(0xFFFFFFFFu);
        m_Light->SetDirection(1.0f, 0.0f, 0.0f);
    }
    // A full turn takes about 20000 units of the clock's time.
    const float angle = t * 0.0003141593f;
    m_Light->SetDirection(std::cos(angle), std::sin(angle), 0.0f);
    dev.AddLight(m_Light, true);
    // The ambient colour is saved here and put back after the draw, so the foam's own value does
    // not leak into later drawing.
    const uint32_t ambient = device.GetRenderState(s_Ambient);
    device.SetRenderState(s_Ambient, 0x40404040u);
    // The strip is of a vertex format: a declaration a draw before left set would be read in its place.
    device.SetVertexDeclaration(nullptr);
    mesh->Activate(0);
    m_Pass->RenderPass(0);
    // The mesh is a triangle list, so three vertices make one primitive.
    mesh->Draw(0, mesh->GetVertexCount() / 3);
    dev.ResetLights(true);
    device.SetRenderState(s_Ambient, ambient);
}

// Moves the stream past a stored mesh without creating a buffer, so that whatever follows the foam
// can still be read.
bool tcFoam::SkipMesh(qkStreamIO& stream)
{
    // The vertex-buffer block: tag, version, vertex mask, the declaration, usage, count, primitive type and
    // stream, then count vertices of the mask's size (or of the declaration's stream).
    uint32_t header[3] = {};
    qgVBDeclaration declaration;
    uint32_t fields[4] = {};
    if (stream.Read(header, 4, 3) != 3 || !declaration.Serialize(stream) || stream.Read(fields, 4, 4) != 4)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[tcFoam] the foam mesh ends before its vertices");
        return false;
    }
    const uint32_t stride = header[2] != 0 ? qgVBDx::GetVertexSize(header[2]) : declaration.GetStreamSize(fields[3]);
    // Multiplied in 64 bits: a damaged count such as 200000000 at a stride of 40 gives 8000000000,
    // which would wrap in 32 bits and could pass the tests below.
    const uint64_t bytes = uint64_t(stride) * fields[1];
    if (bytes > stream.GetRemaining() || bytes > uint64_t(INT32_MAX) || stream.Seek(int32_t(bytes), qkSEEK_CUR) != 0)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[tcFoam] the foam mesh of %u vertices does not fit its bytes", fields[1]);
        return false;
    }
    // Reached only after the skip succeeded; a damaged block leaves the present mesh in place.
    ReleaseMesh();
    return true;
}

bool tcFoam::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
    uint8_t none = 0;
    if (!reading)
    {
        // A save builds missing foam first, so the flag reports no mesh only when the rebuild
        // produced none.
        if (!m_Mesh.Get())
            Rebuild();
        none = m_Mesh.Get() ? 0 : 1;
        // The flag exists in data versions above 8. For older data none stays 0 on reading, and a
        // mesh block is expected.
        if (wdDATA_VERSION > 8 && stream.Write(&none, 1, 1) != 1)
            return false;
    }
    else if (wdGetLoadedVersion() > 8 && stream.Read(&none, 1, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[tcFoam] the foam block ends before its flag");
        return false;
    }
    // A set flag means no block follows; on reading, the mesh held so far is then dropped to match
    // the file.
    if (none == 0)
    {
        qgEngineDx* engine = qgEngineDx::Get();
        // A program without an engine (a tool, the headless simulation) reads past the mesh and keeps none.
        if (engine == nullptr && reading)
            return SkipMesh(stream);
        // Works on a local handle, and m_Mesh is set from it only after a successful read.
        boost::shared_ptr<qgVBDx> mesh = m_Mesh.Get();
        if (engine == nullptr || !engine->GetVBCtrl().SerializeVB(mesh, stream))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[tcFoam] the foam mesh could not be %s", reading ? "read" : "written");
            return false;
        }
        if (reading)
            m_Mesh.Set(mesh);
    }
    else if (reading)
        ReleaseMesh();
    return true;
}
