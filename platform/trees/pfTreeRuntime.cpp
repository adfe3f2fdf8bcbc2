// pfTreeRuntime: the tree object: description, growth, levels of detail, geometry records and the leaf table.
#include "pfTreeRuntime.h"

#include "pfTreeComputed.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace {

// The program-wide settings of every tree object.
struct TreeGlobals
{
    // Used at two moments: Compute passes it to the growth, and FillBillboards applies it on each
    // call. It must be set before Compute for both to agree.
    bool m_TextureFlip = false;
    bool m_DropToBillboard = false;
    bool m_LightOn = false;
    float m_Light[16] = {};
    float m_Eye[3] = {0.0f, 0.0f, 0.0f};
    // Need not have unit length; the leaf table and the billboards normalise what they take from
    // it.
    float m_Direction[3] = {0.0f, 1.0f, 0.0f};
    float m_Time = 0.0f;
    // Counts the changes of camera and time, so that each tree recomputes its leaf table once per change.
    uint64_t m_ViewGeneration = 1;
    // The latest failure of any tree. A later success does not clear it, so it means something
    // only after a call has returned false.
    std::string m_Error;
};

// Built on first use, so it is ready even for a call made while other static objects are being set
// up.
TreeGlobals& Globals()
{
    static TreeGlobals s_Globals;
    return s_Globals;
}

// Alpha-test values: a level in full view, and the value from which a level is faded out.
constexpr float AlphaShown = 84.0f;
// Fades interpolate between the two values, so halfway through one the test value is 84 + 170 *
// 0.5 = 169.
constexpr float AlphaFaded = 254.0f;
// The share of the LOD range, just below the billboard start, over which the leaves give way to the billboard.
constexpr float BillboardFade = 0.05f;
// The leaf table of a tree that has none.
const float s_NoLeafTable[16] = {};

} // namespace

pfTreeRuntime::pfTreeRuntime() = default;
pfTreeRuntime::~pfTreeRuntime() = default;

void pfTreeRuntime::SetTextureFlip(bool flip)
{
    Globals().m_TextureFlip = flip;
}

void pfTreeRuntime::SetDropToBillboard(bool drop)
{
    Globals().m_DropToBillboard = drop;
}

// Only light 0 is kept; calls for other lights change nothing, here and in SetLightAttributes.
void pfTreeRuntime::SetLightState(uint32_t light, bool on)
{
    if (light == 0)
        Globals().m_LightOn = on;
}

void pfTreeRuntime::SetLightAttributes(uint32_t light, const float attributes[16])
{
    if (light == 0 && attributes != nullptr)
        std::copy(attributes, attributes + 16, Globals().m_Light);
}

// Components that are not finite become 0, which keeps NaN out of the distances and the leaf
// tables. Each call counts as a change of view, even with the same values, so one call a frame
// saves work.
void pfTreeRuntime::SetCamera(const float eye[3], const float direction[3])
{
    TreeGlobals& g = Globals();
    for (int i = 0; i < 3; ++i)
    {
        g.m_Eye[i] = std::isfinite(eye[i]) ? eye[i] : 0.0f;
        g.m_Direction[i] = std::isfinite(direction[i]) ? direction[i] : 0.0f;
    }
    ++g.m_ViewGeneration;
}

void pfTreeRuntime::SetTime(float seconds)
{
    Globals().m_Time = std::isfinite(seconds) ? seconds : 0.0f;
    ++Globals().m_ViewGeneration;
}

// The pointer refers to the shared string and is good only until another failure writes to it.
const char* pfTreeRuntime::GetCurrentError()
{
    return Globals().m_Error.c_str();
}

// Checks the description and keeps its bytes; nothing grows until Compute. The earlier tree is
// dropped even if the new text is bad, but instances made from it keep their share. The name falls
// back to "tree", so an empty m_Name later means that nothing was ever loaded.
bool pfTreeRuntime::LoadTree(const uint8_t* data, uint32_t size, const char* name)
{
    m_Name = name != nullptr && name[0] != '\0' ? name : "tree";
    m_Computed.reset();
    m_LoadError.clear();
    m_Bytes.clear();
    if (data == nullptr)
        size = 0;
    // A description beyond the bound is refused without keeping its bytes.
    pfTreeDescription description;
    // The reader refuses this size before it looks at the data; calling it gives the usual error
    // text.
    if (size > pfTreeLimits::MaxBytes)
        m_Loaded = pfReadTreeDescription(data, size, m_Name, description, m_LoadError);
    else
    {
        try
        {
            m_Bytes.assign(reinterpret_cast<const char*>(data), size);
        }
        catch (const std::bad_alloc&)
        {
            m_LoadError = m_Name + ":1: out of memory while loading the description";
            m_Loaded = false;
            Globals().m_Error = m_LoadError;
            return false;
        }
        m_Loaded = pfReadTreeDescription(reinterpret_cast<const uint8_t*>(m_Bytes.data()), m_Bytes.size(), m_Name,
                                         description, m_LoadError);
    }
    // The error is also kept in the object, so that Compute can report it again after another tree
    // has overwritten the shared one.
    if (!m_Loaded)
        Globals().m_Error = m_LoadError;
    return m_Loaded;
}

// Keeps start plus count within 256, because wind matrix indices are stored as bytes. Start 250
// with count 10 becomes 250 and 6. Compute reads the range, so set it first.
void pfTreeRuntime::SetLocalMatrices(uint32_t start, uint32_t count)
{
    m_MatrixStart = std::min(start, 255u);
    m_MatrixCount = std::min(count, 256u - m_MatrixStart);
}

// At least 1, since ComputeLeafTable takes a remainder by it, and at most 12, one for each
// possible cluster.
void pfTreeRuntime::SetNumLeafRockingGroups(uint32_t groups)
{
    m_RockingGroups = std::clamp(groups, 1u, 12u);
}

// A size of 0 means that Compute takes both size and variance from the description. The variance
// given here counts only together with a size above zero.
void pfTreeRuntime::SetTreeSize(float size, float variance)
{
    m_Size = std::isfinite(size) && size > 0.0f ? size : 0.0f;
    m_SizeVariance = std::isfinite(variance) && variance > 0.0f ? variance : 0.0f;
}

// Reads the kept bytes again and grows a new tree from them. The old one is released first, so
// after a failure the object has no tree and the getters return their empty values. Instances that
// share the old tree are not affected.
bool pfTreeRuntime::Compute(const float* transform, uint32_t seed, bool)
{
    m_Computed.reset();
    TreeGlobals& g = Globals();
    if (m_Name.empty())
    {
        g.m_Error = "tree:1: no description loaded";
        return false;
    }
    if (!m_Loaded)
    {
        g.m_Error = m_LoadError;
        return false;
    }
    pfTreeDescription description;
    std::string error;
    if (!pfReadTreeDescription(reinterpret_cast<const uint8_t*>(m_Bytes.data()), m_Bytes.size(), m_Name, description,
                               error))
    {
        g.m_Error = error;
        return false;
    }
    // Mixing in the hash of the text makes two descriptions grow differently from the same seed.
    m_GeneratorSeed = seed ^ pfTreeHash(m_Bytes.data(), m_Bytes.size());
    // The size's variance draws from the same seed, so that the tree stays a function of its inputs.
    float height = m_Size > 0.0f ? m_Size : description.m_Size;
    const float variance = m_Size > 0.0f ? m_SizeVariance : description.m_SizeVariance;
    if (variance > 0.0f)
    {
        // The top 24 bits of the hash give a factor from -1 to just below 1. With h >> 8 at
        // 12582912 the factor is 1.5 - 1 = 0.5, so a height of 1000 with a variance of 200 becomes
        // 1100.
        const uint32_t h = pfTreeHash(&m_GeneratorSeed, sizeof(m_GeneratorSeed));
        height += variance * (float(h >> 8) / 8388608.0f - 1.0f);
        // A variance from SetTreeSize is not compared with its size, so the draw could reach zero
        // or below.
        height = std::max(height, 0.001f);
    }
    try
    {
        // Grown into its own object and handed over only on success, so a partly grown tree is not
        // visible to the getters.
        auto computed = std::make_shared<pfTreeComputed>();
        if (!pfGrowTree(description, m_GeneratorSeed, height, transform, m_MatrixStart, m_MatrixCount, g.m_TextureFlip,
                        m_Name, *computed, error))
        {
            g.m_Error = error;
            return false;
        }
        m_Computed = std::move(computed);
    }
    catch (const std::bad_alloc&)
    {
        g.m_Error = m_Name + ":1: out of memory while growing the tree";
        return false;
    }
    m_Lod = 1.0f;
    return true;
}

// The instance shares the grown tree instead of copying it. Position and level of detail are not
// carried over and have to be set on the instance. It comes from new and belongs to the caller;
// null means the object could not be allocated.
pfTreeRuntime* pfTreeRuntime::MakeInstance() const
{
    auto* instance = new (std::nothrow) pfTreeRuntime;
    if (instance == nullptr)
        return nullptr;
    instance->m_Name = m_Name;
    instance->m_Loaded = m_Loaded;
    instance->m_Computed = m_Computed;
    instance->m_Lighting[0] = m_Lighting[0];
    instance->m_Lighting[1] = m_Lighting[1];
    instance->m_Lighting[2] = m_Lighting[2];
    instance->m_MatrixStart = m_MatrixStart;
    instance->m_MatrixCount = m_MatrixCount;
    instance->m_RockingGroups = m_RockingGroups;
    instance->m_LeafRocking = m_LeafRocking;
    instance->m_Size = m_Size;
    instance->m_SizeVariance = m_SizeVariance;
    instance->m_GeneratorSeed = m_GeneratorSeed;
    instance->m_Near = m_Near;
    instance->m_Far = m_Far;
    return instance;
}

// Minimum x, y, z, then maximum x, y, z, without the tree's position. All zeros when there is no
// tree.
void pfTreeRuntime::GetBoundingBox(float box[6]) const
{
    for (int i = 0; i < 6; ++i)
        box[i] = m_Computed != nullptr ? m_Computed->m_Box[i] : 0.0f;
}

void pfTreeRuntime::SetLodLimits(float nearDistance, float farDistance)
{
    m_Near = std::isfinite(nearDistance) ? nearDistance : 0.0f;
    m_Far = std::isfinite(farDistance) ? farDistance : 0.0f;
}

void pfTreeRuntime::SetTreePosition(float x, float y, float z)
{
    m_Position[0] = std::isfinite(x) ? x : 0.0f;
    m_Position[1] = std::isfinite(y) ? y : 0.0f;
    m_Position[2] = std::isfinite(z) ? z : 0.0f;
}

// Level of detail is 1 up to the near distance and falls linearly to 0 at the far one: with limits
// 1000 and 5000, a distance of 2000 gives 0.75. When far is not beyond near there is no range to
// divide by, and the value switches from 1 to 0 past the near distance. Camera, position and
// limits must be set before.
void pfTreeRuntime::ComputeLodLevel()
{
    const TreeGlobals& g = Globals();
    const float dx = g.m_Eye[0] - m_Position[0], dy = g.m_Eye[1] - m_Position[1], dz = g.m_Eye[2] - m_Position[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (m_Far > m_Near)
        m_Lod = 1.0f - std::clamp((d - m_Near) / (m_Far - m_Near), 0.0f, 1.0f);
    else
        m_Lod = d <= m_Near ? 1.0f : 0.0f;
}

// Replaces the value from ComputeLodLevel until that is called again; a number that is not finite
// counts as full detail.
void pfTreeRuntime::SetLodLevel(float lod)
{
    m_Lod = std::isfinite(lod) ? std::clamp(lod, 0.0f, 1.0f) : 1.0f;
}

// Spreads the range from 1 down to the billboard start evenly over the levels; -1 means that
// nothing is drawn. With a start of 0.1 and 4 levels, 0.5 gives t = 0.556 and level 2.
int pfTreeRuntime::DiscreteLevel(float lod, uint32_t levels) const
{
    if (m_Computed == nullptr || levels == 0)
        return -1;
    const float start = m_Computed->m_Description.m_BillboardStart;
    if (Globals().m_DropToBillboard && lod < start)
        return -1;
    const float t = start < 1.0f ? std::clamp((1.0f - lod) / (1.0f - start), 0.0f, 1.0f) : 0.0f;
    // At the billboard start t is 1 and the product equals the number of levels, one past the
    // last, hence the min.
    return std::min(int(levels) - 1, int(t * float(levels)));
}

// A negative argument stands for the object's current level of detail. A part without a strip
// gives -1, like a missing tree.
int pfTreeRuntime::GetDiscreteBranchLodLevel(float lod) const
{
    if (m_Computed == nullptr || m_Computed->m_Branches.m_Strip.empty())
        return -1;
    return DiscreteLevel(lod < 0.0f ? m_Lod : std::min(lod, 1.0f), GetNumBranchLodLevels());
}

int pfTreeRuntime::GetDiscreteFrondLodLevel(float lod) const
{
    if (m_Computed == nullptr || m_Computed->m_Fronds.m_Strip.empty())
        return -1;
    return DiscreteLevel(lod < 0.0f ? m_Lod : std::min(lod, 1.0f), GetNumFrondLodLevels());
}

uint32_t pfTreeRuntime::GetNumBranchLodLevels() const
{
    return m_Computed != nullptr ? uint32_t(m_Computed->m_Branches.m_LevelLengths.size()) : 0;
}

uint32_t pfTreeRuntime::GetNumFrondLodLevels() const
{
    return m_Computed != nullptr ? uint32_t(m_Computed->m_Fronds.m_LevelLengths.size()) : 0;
}

uint32_t pfTreeRuntime::GetNumLeafLodLevels() const
{
    return m_Computed != nullptr ? uint32_t(m_Computed->m_LeafCounts.size()) : 0;
}

const float* pfTreeRuntime::GetLeafLodSizeAdjustments() const
{
    // One entry for each possible level, so a caller without a tree can still index it by any
    // level below MaxLodLevels.
    static const float s_One[pfTreeLimits::MaxLodLevels] = {1, 1, 1, 1, 1, 1};
    return m_Computed != nullptr ? m_Computed->m_LeafSizeAdjustments.data() : s_One;
}

float pfTreeRuntime::GetLeafLightingAdjustment() const
{
    return m_Computed != nullptr ? m_Computed->m_Description.m_LeafLighting : 0.75f;
}

// Fills the table of corner offsets that all leaves of a cluster share. The table belongs to the
// grown tree, so a model and its instances compute it once for each change of view while their
// rocking settings agree.
void pfTreeRuntime::ComputeLeafTable() const
{
    if (m_Computed == nullptr)
        return;
    const TreeGlobals& g = Globals();
    // The group count is at most 12 and stays clear of the rocking bit. An object with other
    // settings gets another key and makes the table be computed again.
    const uint32_t key = (m_LeafRocking ? 0x100u : 0u) | m_RockingGroups;
    if (m_Computed->m_LeafTableGeneration == g.m_ViewGeneration && m_Computed->m_LeafTableKey == key)
        return;
    m_Computed->m_LeafTableGeneration = g.m_ViewGeneration;
    m_Computed->m_LeafTableKey = key;
    float* table = m_Computed->m_LeafTable;
    std::fill(table, table + 16 * 12, 0.0f);
    float dir[3] = {g.m_Direction[0], g.m_Direction[1], g.m_Direction[2]};
    const float dl = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (dl > 1e-12f)
        for (float& v : dir)
            v /= dl;
    else
        dir[0] = 0.0f, dir[1] = 1.0f, dir[2] = 0.0f;
    // right = dir x up (z up), up' = right x dir; a camera looking straight down takes x as its right.
    float right[3] = {dir[1], -dir[0], 0.0f};
    const float rl = std::sqrt(right[0] * right[0] + right[1] * right[1]);
    if (rl > 1e-6f)
        right[0] /= rl, right[1] /= rl;
    else
        right[0] = 1.0f, right[1] = 0.0f;
    // For a camera looking along (0, 1, 0), right is (1, 0, 0) and this gives (0, 0, 1). Looking
    // straight down, right is x and up becomes (0, 1, 0).
    const float up[3] = {right[1] * dir[2] - right[2] * dir[1], right[2] * dir[0] - right[0] * dir[2],
                         right[0] * dir[1] - right[1] * dir[0]};
    const size_t clusters = m_Computed->m_ClusterSizes.size() / 2;
    for (size_t c = 0; c < clusters && c < size_t(pfTreeLimits::MaxClusters); ++c)
    {
        const float w = 0.5f * m_Computed->m_ClusterSizes[2 * c], h = 0.5f * m_Computed->m_ClusterSizes[2 * c + 1];
        // Leaves rock by group: each group swings on its own phase.
        const float angle =
            m_LeafRocking ? 0.08f * std::sin(g.m_Time * 1.7f + float(c % m_RockingGroups) * 0.9f) : 0.0f;
        // The swing is at most 0.08 radians, about 4.6 degrees. With 3 groups, clusters 0, 3, 6
        // and 9 move together.
        const float ca = std::cos(angle), sa = std::sin(angle);
        float r[3], u[3];
        for (int i = 0; i < 3; ++i)
        {
            // Turns right and up about the view direction, so a rocking leaf keeps facing the
            // camera.
            r[i] = right[i] * ca + up[i] * sa;
            u[i] = up[i] * ca - right[i] * sa;
        }
        // Corners 0 top left, 1 top right, 2 bottom right, 3 bottom left.
        const float sx[4] = {-w, w, w, -w}, sy[4] = {h, h, -h, -h};
        for (int k = 0; k < 4; ++k)
        {
            // Four floats a corner, the last one zero, as offsets from the leaf's centre. Without
            // rocking, a 40 by 20 cluster seen along (0, 1, 0) has its corner 0 at (-20, 0, 10).
            float* out = &table[c * 16 + size_t(k) * 4];
            for (int i = 0; i < 3; ++i)
                out[i] = r[i] * sx[k] + u[i] * sy[k];
            out[3] = 0.0f;
        }
    }
}

// The count is in floats, not clusters: 3 clusters give 48. The pointer leads into the shared
// tree, so a later change of view rewrites the values behind it.
const float* pfTreeRuntime::GetLeafBillboardTable(uint32_t& count)
{
    ComputeLeafTable();
    count = m_Computed != nullptr ? uint32_t(m_Computed->m_ClusterSizes.size() / 2) * 16u : 0u;
    return m_Computed != nullptr ? m_Computed->m_LeafTable : s_NoLeafTable;
}

// Points to 13 floats in the order of the description's materials, or to zeros when there is no
// tree.
const float* pfTreeRuntime::GetBranchMaterial() const
{
    static const float s_None[13] = {};
    return m_Computed != nullptr ? m_Computed->m_Materials[0] : s_None;
}

const float* pfTreeRuntime::GetLeafMaterial() const
{
    static const float s_None[13] = {};
    return m_Computed != nullptr ? m_Computed->m_Materials[1] : s_None;
}

const float* pfTreeRuntime::GetFrondMaterial() const
{
    static const float s_None[13] = {};
    return m_Computed != nullptr ? m_Computed->m_Materials[2] : s_None;
}

// A strip of n indices makes n - 2 triangles. A missing tree also yields level -1, so m_Computed
// is not touched then.
int pfTreeRuntime::GetBranchTriangleCount(float lod) const
{
    const int level = GetDiscreteBranchLodLevel(lod);
    return level < 0 ? 0 : std::max(0, int(m_Computed->m_Branches.m_LevelLengths[size_t(level)]) - 2);
}

int pfTreeRuntime::GetFrondTriangleCount(float lod) const
{
    const int level = GetDiscreteFrondLodLevel(lod);
    return level < 0 ? 0 : std::max(0, int(m_Computed->m_Fronds.m_LevelLengths[size_t(level)]) - 2);
}

int pfTreeRuntime::GetLeafTriangleCount(float lod) const
{
    if (m_Computed == nullptr)
        return 0;
    SGeometry geometry;
    // Runs the same selection as drawing, so during a blend the leaves of both levels are counted,
    // at two triangles a leaf.
    FillLeaves(geometry, -1, lod < 0.0f ? m_Lod : std::min(lod, 1.0f));
    int count = 0;
    for (const SLeaf* set : {&geometry.m_Leaves0, &geometry.m_Leaves1})
        if (set->m_IsActive && set->m_DiscreteLodLevel >= 0)
            count += 2 * int(set->m_LeafCount);
    return count;
}

// The names point into the grown tree's strings and are good only as long as that tree lives.
void pfTreeRuntime::GetTextures(STextures& textures) const
{
    if (m_Computed == nullptr)
    {
        textures = STextures();
        return;
    }
    textures.m_BranchTextureFilename = m_Computed->m_Description.m_Bark.c_str();
    textures.m_SelfShadowFilename = m_Computed->m_Description.m_SelfShadow.c_str();
    textures.m_CompositeFilename = m_Computed->m_Description.m_Composite.c_str();
}

// Fills the record of branches (which 0) or fronds (which 1) with pointers into the shared tree;
// nothing is copied.
void pfTreeRuntime::FillIndexed(SIndexed& out, int which, int level) const
{
    out = SIndexed();
    if (m_Computed == nullptr)
        return;
    const pfTreePart& part = which == 0 ? m_Computed->m_Branches : m_Computed->m_Fronds;
    out.m_VertexCount = part.VertexCount();
    out.m_Coords = part.m_Coords.data();
    out.m_Normals = part.m_Normals.data();
    out.m_TexCoords0 = part.m_TexCoords0.data();
    out.m_TexCoords1 = part.m_TexCoords1.data();
    out.m_WindMatrixIndices = part.m_WindIndices.data();
    out.m_WindWeights = part.m_WindWeights.data();
    if (level < 0)
        level = which == 0 ? GetDiscreteBranchLodLevel() : GetDiscreteFrondLodLevel();
    // With no level to draw, the vertex arrays remain set but the strip fields keep their
    // defaults.
    if (part.m_Strip.empty() || level < 0 || level >= int(part.m_LevelLengths.size()))
        return;
    out.m_DiscreteLodLevel = level;
    out.m_StripCount = 1;
    out.m_StripLengths = &part.m_LevelLengths[size_t(level)];
    // The same index pointer serves every level; only the length differs. GetGeometry must have
    // filled m_StripPointers before this address is read through.
    out.m_Strips = &m_StripPointers[which];
    out.m_AlphaTestValue = AlphaShown;
    if (which == 1 && Globals().m_DropToBillboard)
    {
        // Fronds fade out with the leaves just above the billboard start.
        const float start = m_Computed->m_Description.m_BillboardStart;
        // Uses the current level of detail even when the caller asked for a fixed level. With a
        // start of 0.1, 0.125 is halfway and gives 169.
        if (m_Lod < start + BillboardFade && m_Lod >= start)
            out.m_AlphaTestValue =
                AlphaShown + (AlphaFaded - AlphaShown) * (start + BillboardFade - m_Lod) / BillboardFade;
    }
}

// Chooses up to two leaf sets, so that neighbouring levels can cross-fade. It only points at the
// corner table; ComputeLeafTable has to bring the values up to date.
void pfTreeRuntime::FillLeaves(SGeometry& geometry, int leafLevel, float lod) const
{
    geometry.m_Leaves0 = SLeaf();
    geometry.m_Leaves1 = SLeaf();
    if (m_Computed == nullptr || m_Computed->m_LeafCenters.empty())
        return;
    const pfTreeComputed& c = *m_Computed;
    const int levels = int(c.m_LeafCounts.size());
    auto fill = [&](SLeaf& set, int level, float alpha) {
        set.m_IsActive = true;
        set.m_AlphaTestValue = alpha;
        set.m_DiscreteLodLevel = level;
        // The levels share the same arrays; a lower one draws fewer leaves from the front and has
        // its own size adjustment.
        set.m_LeafCount = c.m_LeafCounts[size_t(level)];
        set.m_CenterCoords = c.m_LeafCenters.data();
        set.m_Normals = c.m_LeafNormals.data();
        set.m_TexCoords = c.m_LeafTexCoords.data();
        set.m_WindMatrixIndices = c.m_LeafWindIndices.data();
        set.m_WindWeights = c.m_LeafWindWeights.data();
        set.m_ClusterIndices = c.m_LeafClusters.data();
        set.m_CornerTable = c.m_LeafTable;
        set.m_SizeAdjustment = c.m_LeafSizeAdjustments[size_t(level)];
    };
    // A fixed level is shown alone and in full view, whatever lod and the billboard setting say.
    // One past the last leaves both sets inactive.
    if (leafLevel >= 0)
    {
        if (leafLevel < levels)
            fill(geometry.m_Leaves0, leafLevel, AlphaShown);
        return;
    }
    const float start = c.m_Description.m_BillboardStart;
    if (Globals().m_DropToBillboard && lod < start)
    {
        // Just below the start the last level fades out while the billboard fades in.
        const float fade = std::min(start, BillboardFade);
        // FillBillboards uses the same fade width, so both sides cross: with a start of 0.1, a
        // level of 0.075 gives 169 here and there. Below start - fade no leaves are drawn.
        if (fade > 0.0f && lod >= start - fade)
            fill(geometry.m_Leaves0, levels - 1, AlphaShown + (AlphaFaded - AlphaShown) * (start - lod) / fade);
        return;
    }
    const float t = start < 1.0f ? std::clamp((1.0f - lod) / (1.0f - start), 0.0f, 1.0f) : 0.0f;
    // Multiplied by levels - 1, not levels as in DiscreteLevel, because the fraction serves as the
    // blend to the next level. With 4 levels, a start of 0.1 and lod 0.5, scaled is 1.667: level 1
    // with a blend of 0.667.
    const float scaled = t * float(levels - 1);
    const int level = std::min(levels - 1, int(scaled));
    const float blend = level < levels - 1 ? scaled - float(level) : 0.0f;
    // In that example set 0 has a test value of about 197 and set 1 about 141, so level 2 is
    // already the more visible.
    fill(geometry.m_Leaves0, level, AlphaShown + (AlphaFaded - AlphaShown) * blend);
    if (blend > 0.0f)
        fill(geometry.m_Leaves1, level + 1, AlphaFaded - (AlphaFaded - AlphaShown) * blend);
}

// Corners and texture coordinates are written whenever there is a tree, even if no billboard is to
// be shown; the state is decided at the end. The corners include the tree's position, which the
// bounding box does not.
void pfTreeRuntime::FillBillboards(SGeometry& geometry) const
{
    geometry.m_Billboard0 = SBillboard();
    geometry.m_Billboard1 = SBillboard();
    if (m_Computed == nullptr)
        return;
    const TreeGlobals& g = Globals();
    const float start = m_Computed->m_Description.m_BillboardStart;
    const float* box = m_Computed->m_Box;
    // Billboard 0 stands upright facing the camera; billboard 1 lies over the crown, for views from above.
    float right[2] = {g.m_Direction[1], -g.m_Direction[0]};
    const float rl = std::sqrt(right[0] * right[0] + right[1] * right[1]);
    if (rl > 1e-6f)
        right[0] /= rl, right[1] /= rl;
    else
        right[0] = 1.0f, right[1] = 0.0f;
    // The wider horizontal side sets the width, so it does not change as the camera circles the
    // tree: a box of 400 by 600 gives 300.
    const float half = 0.5f * std::max(box[3] - box[0], box[4] - box[1]);
    const float cx = 0.5f * (box[0] + box[3]) + m_Position[0], cy = 0.5f * (box[1] + box[4]) + m_Position[1];
    const float z0 = box[2] + m_Position[2], z1 = box[5] + m_Position[2];
    const float sx[4] = {-half, half, half, -half};
    const float zs[4] = {z1, z1, z0, z0};
    SBillboard& b0 = geometry.m_Billboard0;
    SBillboard& b1 = geometry.m_Billboard1;
    const bool flip = g.m_TextureFlip;
    for (int k = 0; k < 4; ++k)
    {
        b0.m_Coords[3 * k] = cx + right[0] * sx[k];
        b0.m_Coords[3 * k + 1] = cy + right[1] * sx[k];
        b0.m_Coords[3 * k + 2] = zs[k];
        b1.m_Coords[3 * k] = cx + sx[k];
        b1.m_Coords[3 * k + 1] = cy + (k < 2 ? half : -half);
        b1.m_Coords[3 * k + 2] = 0.5f * (z0 + z1);
    }
    // The billboard pictures hold the side view in the top-left quarter and the top view in the bottom-left.
    const float u[4] = {0.0f, 0.5f, 0.5f, 0.0f}, v[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k)
    {
        b0.m_TexCoords[2 * k] = u[k];
        // Without the flip v runs upwards: the side view goes from 1 at its top to 0.5, and the
        // top view from 0.5 to 0. With the flip they run from 0 to 0.5 and from 0.5 to 1.
        b0.m_TexCoords[2 * k + 1] = flip ? v[k] : 1.0f - v[k];
        b1.m_TexCoords[2 * k] = u[k];
        b1.m_TexCoords[2 * k + 1] = flip ? v[k] + 0.5f : 0.5f - v[k];
    }
    // Matches DiscreteLevel and FillLeaves, which go on drawing the tree itself in these cases.
    if (!g.m_DropToBillboard || m_Lod >= start)
        return;
    const float fade = std::min(start, BillboardFade);
    b0.m_IsActive = true;
    // The test value falls from 254 at the start to 84 at start - fade and stays there. A start of
    // 0 gives a fade of 0, which must not be divided by.
    b0.m_AlphaTestValue = fade > 0.0f && m_Lod >= start - fade
                              ? AlphaFaded - (AlphaFaded - AlphaShown) * (start - m_Lod) / fade
                              : AlphaShown;
    b1.m_IsActive = false;
    b1.m_AlphaTestValue = b0.m_AlphaTestValue;
}

// Fills only the records whose bits are set in parts; the others keep what the caller had in them.
// A negative level means the one that fits the current level of detail. The pointers handed out
// lead into the grown tree and this object, so fetch them again after Compute.
void pfTreeRuntime::GetGeometry(SGeometry& geometry, uint32_t parts, int branchLevel, int frondLevel, int leafLevel)
{
    if (m_Computed != nullptr)
    {
        // Set on every call, since Compute may have replaced the tree. FillIndexed hands out the
        // addresses of these two entries, so the object must stay alive while the record is in
        // use.
        m_StripPointers[0] = m_Computed->m_Branches.m_Strip.data();
        m_StripPointers[1] = m_Computed->m_Fronds.m_Strip.data();
    }
    if (parts & BranchGeometry)
        FillIndexed(geometry.m_Branches, 0, branchLevel);
    if (parts & FrondGeometry)
        FillIndexed(geometry.m_Fronds, 1, frondLevel);
    if (parts & LeafGeometry)
    {
        // Must run for the current camera and time before the corners are used; FillLeaves does
        // not do it.
        ComputeLeafTable();
        FillLeaves(geometry, leafLevel, m_Lod);
    }
    if (parts & BillboardGeometry)
        FillBillboards(geometry);
}
