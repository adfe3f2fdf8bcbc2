// tcTerrainDraw: a layer's weights searched around every sample, its strip over the covered cells, its buffers.
#include "tcTerrainDraw.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the terrain's group and splatting maps into what one layer of one patch needs to be drawn.
// A search finds each sample's coverage and the mix of the layer's two variants. From the coverage
// comes a triangle strip over the cells that show the layer, and strip and weights are then copied
// into device buffers that Draw binds beside the patch's own vertices. The steps depend on each
// other in that order: weights, strip, index buffer, weight stream. Without a started engine the
// later steps leave the device alone, while weights and strip stay readable in memory.
constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleStrip = 5;
// Marks a kind of sample not found yet. It must exceed the largest squared distance in the 5 x 5
// neighbourhood, which is 2 * 2 + 2 * 2 = 8.
constexpr uint32_t s_NoDistance = 1000;

// Below pixel shaders 1.1 the patches draw nothing of their layers; without an engine the weights and strips
// are still made (the tools and tests read them).
bool HasPixelShaders()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() >= 0xFFFF0101u;
}

bool IsReading(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    return mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3;
}

} // namespace

// Keeps a byte per sample only for mixed weights. With either flag set, or without a map, the
// bytes are dropped and readers take one value for the whole patch: 255 when full, otherwise 0.
void tcTerrainWeights::Set(const uint8_t* map, uint32_t width, uint32_t height, bool none, bool full)
{
    m_None = none;
    m_Full = full;
    m_Width = width;
    m_Height = height;
    if (none || full || map == nullptr)
        m_Map.clear();
    else
        m_Map.assign(map, map + size_t(width) * height);
}

// Both directions share one layout inside a tagged section: three flag bytes (full, none, has a
// map), then, with a map, its two sizes and its bytes. A change to one branch needs the same
// change in the other.
bool tcTerrainWeights::Serialize(qkStreamIO& stream, uint32_t width, uint32_t height)
{
    if (!IsReading(stream))
    {
        qkSerializeTag tag(stream, 0);
        const uint8_t flags[3] = {uint8_t(m_Full), uint8_t(m_None), uint8_t(!m_Map.empty())};
        bool ok = stream.Write(flags, 1, 3) == 3;
        if (!m_Map.empty())
        {
            const uint32_t size[2] = {m_Width, m_Height};
            ok = ok && stream.Write(size, 4, 2) == 2 &&
                 stream.Write(m_Map.data(), 1, uint32_t(m_Map.size())) == uint32_t(m_Map.size());
        }
        return tag.CheckSectionTag() && ok;
    }
    // An error the stream already carried does not fail this section; one that first appears while
    // reading it does.
    const bool before = stream.HasDataError();
    qkSerializeTag tag(stream, 0);
    uint8_t flags[3] = {};
    if (stream.Read(flags, 1, 3) != 3)
        return false;
    // Everything is read into locals and taken over after the closing tag has been checked, so a
    // failed read leaves the holder as it was.
    std::vector<uint8_t> map;
    if (flags[2] != 0)
    {
        uint32_t size[2] = {};
        // The stored size must be the patch's own, because later loops index the map by the
        // patch's width and height. The product is formed in 64 bits and compared with what is
        // left in the stream before any memory is taken for it.
        if (stream.Read(size, 4, 2) != 2 || size[0] != width || size[1] != height ||
            uint64_t(size[0]) * size[1] > stream.GetRemaining())
            return false;
        map.resize(size_t(size[0]) * size[1]);
        if (stream.Read(map.data(), 1, uint32_t(map.size())) != uint32_t(map.size()))
            return false;
    }
    if (!tag.CheckSectionTag() || (stream.HasDataError() && !before))
        return false;
    m_Full = flags[0] != 0;
    m_None = flags[1] != 0;
    m_Width = width;
    m_Height = height;
    m_Map = std::move(map);
    return true;
}

tcTerrainDraw::tcTerrainDraw(tcTerrainPatch* patch, uint32_t slot, tcTerrainShaderBase* layer)
    : m_Slot(slot), m_Patch(patch), m_Layer(layer)
{
}

tcTerrainDraw::~tcTerrainDraw()
{
    ReleaseBuffers();
}

// A special draw has no weights: its strip covers every cell and it gets no weight stream. A
// missing layer counts as special, so code past this test may use m_Layer.
bool tcTerrainDraw::IsSpecial() const
{
    return m_Layer == nullptr || m_Layer->m_Kind != tcTerrainShaderBase::KIND_TEXTURED;
}

// Makes everything for the first time. With weightsRead the holders were filled by
// SerializeWeights and are used as they stand.
void tcTerrainDraw::Build(bool weightsRead)
{
    const uint32_t mode = m_Patch->GetModule()->GetRenderMode();
    // The searched maps do not belong to weights that came from a stream. Clearing the mark makes
    // the next partial rebuild search the whole patch instead of mixing the two.
    if (weightsRead)
        m_Searched = false;
    if (!IsSpecial() && !weightsRead && HasPixelShaders() && mode == tcTerrainShaderModule::RENDER_NORMAL)
        ComputeWeights();
    if (m_IndexCapacity == 0)
    {
        const uint32_t w = m_Patch->GetWidth(), h = m_Patch->GetHeight();
        // Reserves room for the strip plus a quarter. For a 17 x 17 patch: 17 + 17 * 16 = 289,
        // then 2 * 289 - 4 = 574, the full strip of 16 rows of 34 indices and 15 joins of 2; with
        // 143 more that makes 717. BuildIndices clears the vector but keeps this memory.
        int64_t n = int64_t(h) + int64_t(w) * (int64_t(w) - 1);
        n = 2 * n - 4;
        n = n + n * 25 / 100;
        // Tiny patches give a negative number here (1 x 1 gives -2), which would become huge as an
        // unsigned count.
        m_IndexCapacity = uint32_t(std::max<int64_t>(n, 0));
        m_Indices.assign(m_IndexCapacity, 0);
    }
    BuildIndices();
    Upload();
    UploadWeights();
}

void tcTerrainDraw::Rebuild(bool quick)
{
    Rebuild(quick, 0, 0, tcTerrainPatch::WHOLE, tcTerrainPatch::WHOLE);
}

// Brings the draw up to date after the samples c0..c1, k0..k1 changed, corners inclusive, in the
// patch's own columns and map rows. The quick flag matters for special draws alone: their strip
// does not depend on the maps, so a quick rebuild leaves them untouched. Outside the normal render
// mode no search runs and the strip follows the weights already held.
void tcTerrainDraw::Rebuild(bool quick, int32_t c0, int32_t k0, int32_t c1, int32_t k1)
{
    if (IsSpecial())
    {
        if (quick)
            return;
    }
    else if (HasPixelShaders() && m_Patch->GetModule()->GetRenderMode() == tcTerrainShaderModule::RENDER_NORMAL)
    {
        const int32_t w = int32_t(m_Patch->GetWidth()), h = int32_t(m_Patch->GetHeight());
        if (c0 <= 0 && k0 <= 0 && c1 >= w - 1 && k1 >= h - 1)
            ComputeWeights();
        else if (!ComputeWeightsIn(c0, k0, c1, k1) && IsOnDevice())
            // The same weights give the same strip and stream, already on the device.
            return;
    }
    BuildIndices();
    Upload();
    UploadWeights();
}

bool tcTerrainDraw::IsOnDevice() const
{
    // What the last upload left: the strip in its buffer, and the weights in their stream, on a device that
    // still holds them; with no strip there is no buffer to keep.
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || !HasPixelShaders())
        return false;
    // With an empty strip Upload and UploadWeights let go of both buffers, so a buffer still held
    // means the last upload has not happened yet.
    if (m_Indices.empty())
        return !m_IndexBuffer && !m_WeightStream;
    return m_IndexBuffer && m_IndexBuffer->GetDeviceBuffer() != nullptr && m_Indices.size() <= m_BufferIndices &&
           m_WeightStream && m_WeightStream->GetDeviceBuffer() != nullptr;
}

void tcTerrainDraw::ComputeWeights()
{
    Search(0, 0, int32_t(m_Patch->GetWidth()) - 1, int32_t(m_Patch->GetHeight()) - 1, true);
}

// Searches just the rectangle and tells whether any weight changed. It relies on the searched
// maps, which keep every sample even when the holders have dropped theirs as none or full.
bool tcTerrainDraw::ComputeWeightsIn(int32_t c0, int32_t k0, int32_t c1, int32_t k1)
{
    const int32_t w = int32_t(m_Patch->GetWidth()), h = int32_t(m_Patch->GetHeight());
    c0 = std::max(c0, 0), k0 = std::max(k0, 0), c1 = std::min(c1, w - 1), k1 = std::min(k1, h - 1);
    // Outside the rectangle the last search's maps stand; without them the whole patch is searched.
    const size_t samples = size_t(w) * size_t(h);
    if (!m_Searched || m_SearchedCoverage.size() != samples || m_SearchedVariant.size() != samples)
    {
        ComputeWeights();
        return true;
    }
    // A rectangle wholly outside the patch is empty after the clamping and changes nothing.
    if (c0 > c1 || k0 > k1)
        return false;
    return Search(c0, k0, c1, k1, false);
}

// Fills the searched maps for the rectangle and, if something changed, the two holders from them.
// Patch sample (c, k) is map sample (x0 + c, y0 + k). Returns false only when a partial search
// found the same values as before.
bool tcTerrainDraw::Search(int32_t c0, int32_t k0, int32_t c1, int32_t k1, bool whole)
{
    tcTerrainShaderModule* module = m_Patch->GetModule();
    const tcTerrainModule* terrainModule = module->GetTerrain()->GetTerrainModule();
    const tcTerrainInfoMap* info = terrainModule != nullptr ? terrainModule->GetInfoMap() : nullptr;
    const uint32_t w = m_Patch->GetWidth(), h = m_Patch->GetHeight();
    const size_t samples = size_t(w) * h;
    const int32_t group = m_Layer->m_Group, index = m_Layer->m_Index;
    const uint32_t count = module->CountTexturedLayersInGroup(group);
    const uint8_t* groups = info != nullptr ? info->GetGroupMap().GetData() : nullptr;
    const uint8_t* splatting = info != nullptr ? info->GetSplattingMap().GetData() : nullptr;
    const int32_t mapW = info != nullptr ? int32_t(info->GetGroupMap().GetWidth()) : 0;
    const int32_t mapH = info != nullptr ? int32_t(info->GetGroupMap().GetHeight()) : 0;
    // No coverage anywhere, every mix 255: what the search finds where nothing of the layer lies within reach.
    auto nothing = [&] {
        m_SearchedCoverage.assign(samples, 0);
        m_SearchedVariant.assign(samples, 255);
        m_Searched = true;
        m_Coverage.Set(nullptr, w, h, true, false);
        m_Variant.Set(nullptr, w, h, false, true);
    };
    // A group without layers gives no coverage; the variant searches find nothing either (every mix 255).
    if (count == 0 || groups == nullptr || splatting == nullptr ||
        info->GetSplattingMap().GetWidth() != uint32_t(mapW) || info->GetSplattingMap().GetHeight() != uint32_t(mapH))
    {
        nothing();
        return true;
    }
    const int32_t x0 = int32_t(m_Patch->GetOriginColumn());
    const int32_t y0 = m_Patch->BottomRow();
    // Nothing of the layer within reach of the patch: no coverage, every mix 255.
    if (whole)
    {
        bool present = false;
        // The scan goes two samples beyond the patch on each side, the reach of the falloff, so a
        // layer that lies only in a neighbouring patch can still fade into this one.
        for (int32_t y = std::max(y0 - 2, 0); y <= std::min(y0 + int32_t(h) + 1, mapH - 1) && !present; ++y)
            for (int32_t x = std::max(x0 - 2, 0); x <= std::min(x0 + int32_t(w) + 1, mapW - 1); ++x)
            {
                const size_t at = size_t(y) * size_t(mapW) + size_t(x);
                const int32_t i = splatting[at] >> 1;
                if (groups[at] == group && (i % int32_t(count) == index || i == index))
                {
                    present = true;
                    break;
                }
            }
        if (!present)
        {
            nothing();
            return true;
        }
        // Old values may remain after the resize; a whole search overwrites every one of them and
        // counts as changed without comparing.
        m_SearchedCoverage.resize(samples);
        m_SearchedVariant.resize(samples);
    }
    // The falloff depends on the distance only, so the nearest sample of each kind is the first met in order
    // of distance. Each sample within reach of the rectangle gets a code first: bit 0 a sample of the layer (its
    // index taken modulo the group's count), bit 1 and bit 2 one of the layer's own index with variant 0 and 1.
    const int32_t rw = c1 - c0 + 1, rh = k1 - k0 + 1;
    // Two more samples on each side let the 5 x 5 neighbourhood of an edge sample be read without
    // bounds tests. Samples outside the terrain keep code 0 and are never found.
    const int32_t cw = rw + 4, ch = rh + 4;
    static thread_local std::vector<uint8_t> s_Codes;
    s_Codes.assign(size_t(cw) * size_t(ch), 0);
    for (int32_t cy = 0; cy < ch; ++cy)
    {
        const int32_t y = y0 + k0 - 2 + cy;
        if (y < 0 || y >= mapH)
            continue;
        for (int32_t cx = 0; cx < cw; ++cx)
        {
            const int32_t x = x0 + c0 - 2 + cx;
            if (x < 0 || x >= mapW)
                continue;
            const size_t at = size_t(y) * size_t(mapW) + size_t(x);
            if (groups[at] != group)
                continue;
            const uint8_t byte = splatting[at];
            const int32_t i = byte >> 1;
            // The byte holds the layer index above its lowest bit, which is the variant. With
            // count 2 and index 1, byte 3 is index 1, variant 1 and gets code 1 + 4 = 5; byte 7 is
            // index 3, which wraps to 1, and gets code 1 alone: it covers but has no say in the
            // mix.
            uint8_t code = i % int32_t(count) == index ? 1 : 0;
            if (i == index)
                code |= (byte & 1) != 0 ? 4 : 2;
            s_Codes[size_t(cy) * size_t(cw) + size_t(cx)] = code;
        }
    }
    // The 25 offsets by distance, with their falloff index ((dx + 2) * 5 + (dy + 2)).
    struct Offset
    {
        int8_t m_Dx, m_Dy;
        uint8_t m_Distance, m_Falloff;
    };
    // Built once and shared by all searches. For example dx = 1, dy = -1 has squared distance 2
    // and falloff index 3 * 5 + 1 = 16. The stable sort keeps equal distances in a fixed order, so
    // repeated searches choose the same offset.
    static const std::vector<Offset> s_Offsets = [] {
        std::vector<Offset> offsets;
        for (int32_t dx = -2; dx <= 2; ++dx)
            for (int32_t dy = -2; dy <= 2; ++dy)
                offsets.push_back({int8_t(dx), int8_t(dy), uint8_t(dx * dx + dy * dy), uint8_t((dx + 2) * 5 + dy + 2)});
        std::stable_sort(offsets.begin(), offsets.end(),
                         [](const Offset& a, const Offset& b) { return a.m_Distance < b.m_Distance; });
        return offsets;
    }();
    // What kinds lie within reach of each sample: the codes or-ed over its 5 x 5 neighbourhood, in two passes.
    static thread_local std::vector<uint8_t> s_Rows, s_Near;
    s_Rows.assign(size_t(ch) * size_t(rw), 0);
    s_Near.assign(size_t(rw) * size_t(rh), 0);
    for (int32_t cy = 0; cy < ch; ++cy)
    {
        const uint8_t* in = s_Codes.data() + size_t(cy) * size_t(cw);
        uint8_t* out = s_Rows.data() + size_t(cy) * size_t(rw);
        // The code row starts two samples before the rectangle, so in[c] to in[c + 4] are centred
        // on sample c. The second pass does the same over five rows.
        for (int32_t c = 0; c < rw; ++c)
            out[c] = in[c] | in[c + 1] | in[c + 2] | in[c + 3] | in[c + 4];
    }
    for (int32_t k = 0; k < rh; ++k)
        for (int32_t c = 0; c < rw; ++c)
        {
            uint8_t near = 0;
            for (int32_t r = 0; r < 5; ++r)
                near |= s_Rows[size_t(k + r) * size_t(rw) + size_t(c)];
            s_Near[size_t(k) * size_t(rw) + size_t(c)] = near;
        }
    const uint8_t* falloff = module->GetFalloff();
    uint8_t* coverage = m_SearchedCoverage.data();
    uint8_t* variant = m_SearchedVariant.data();
    bool changed = whole;
    for (int32_t k = 0; k < rh; ++k)
        for (int32_t c = 0; c < rw; ++c)
        {
            const uint8_t* centre = s_Codes.data() + size_t(k + 2) * size_t(cw) + size_t(c + 2);
            uint32_t best = s_NoDistance, best0 = s_NoDistance, best1 = s_NoDistance;
            uint32_t offset = 0, offset0 = 0, offset1 = 0;
            // Holds the kinds still to be found. Each is struck off at its first hit, so the walk
            // ends once all are found and does not start where nothing is near.
            uint8_t wanted = s_Near[size_t(k) * size_t(rw) + size_t(c)];
            for (size_t n = 0; wanted != 0 && n < s_Offsets.size(); ++n)
            {
                const Offset& o = s_Offsets[n];
                const uint8_t code = centre[ptrdiff_t(o.m_Dy) * cw + o.m_Dx] & wanted;
                if (code == 0)
                    continue;
                if ((code & 1) != 0)
                    best = o.m_Distance, offset = o.m_Falloff;
                if ((code & 2) != 0)
                    best0 = o.m_Distance, offset0 = o.m_Falloff;
                if ((code & 4) != 0)
                    best1 = o.m_Distance, offset1 = o.m_Falloff;
                wanted &= uint8_t(~code);
            }
            const uint8_t cover = best != s_NoDistance ? falloff[offset] : 0;
            uint8_t mix;
            // A mix between the variants needs both within reach and full coverage; otherwise the
            // nearer variant wins outright with 0 or 255. If variant 0 is nearer and its falloff
            // is 200, the mix is 255 - 200 = 55; if variant 1 is nearer with 200, it is 200. A tie
            // goes to variant 1's side, and with neither in reach the mix is 255.
            if (best0 < best1)
                mix = best1 != s_NoDistance && cover == 255 ? uint8_t(255 - falloff[offset0]) : 0;
            else
                mix = best0 != s_NoDistance && cover == 255 ? falloff[offset1] : 255;
            const size_t at = size_t(k0 + k) * w + size_t(c0 + c);
            changed = changed || coverage[at] != cover || variant[at] != mix;
            coverage[at] = cover;
            variant[at] = mix;
        }
    m_Searched = true;
    // The holders already match the searched maps, and the caller can spare the strip and the
    // upload.
    if (!changed)
        return false;
    // The holders' flags read the whole patch.
    bool anyFullCoverage = false, allFullCoverage = true, anyFullMix = false, allFullMix = true;
    for (size_t i = 0; i < samples; ++i)
    {
        anyFullCoverage |= coverage[i] == 255;
        allFullCoverage &= coverage[i] == 255;
        anyFullMix |= variant[i] == 255;
        allFullMix &= variant[i] == 255;
    }
    // None means that no sample reaches 255. A patch with only partial coverage therefore drops
    // its map, gets no strip and does not show the layer.
    m_Coverage.Set(coverage, w, h, !anyFullCoverage, allFullCoverage);
    m_Variant.Set(variant, w, h, !anyFullMix, allFullMix);
    return true;
}

// Makes one strip over all rows, a run for each stretch of neighbouring cells that show the layer.
// Vertices are numbered c + r * w in 16 bits, so a patch may not have more than 65536 of them.
void tcTerrainDraw::BuildIndices()
{
    const uint32_t w = m_Patch->GetWidth(), h = m_Patch->GetHeight();
    const bool special = IsSpecial();
    const bool full = m_Coverage.m_Full;
    m_Indices.clear();
    if (w < 2 || h < 2)
        return;
    // A layer without coverage shows nowhere.
    if (!special && !full && m_Coverage.m_Map.empty())
        return;
    // Which cells of a patch row show the layer: one of their four corners covered. Patch row r reads map
    // row h - 1 - r.
    static thread_local std::vector<uint8_t> s_Shows;
    s_Shows.assign(w - 1, 1);
    const bool everywhere = special || full;
    const uint8_t* map = m_Coverage.m_Map.data();
    const size_t stride = m_Coverage.m_Width;
    for (uint32_t r = 0; r + 1 < h; ++r)
    {
        if (!everywhere)
        {
            // Cell row r lies between two map rows: with h = 17, row 0 reads map rows 16 and 15.
            const uint8_t* lower = map + size_t(h - 1 - r) * stride;
            const uint8_t* upper = map + size_t(h - 2 - r) * stride;
            for (uint32_t cell = 0; cell + 1 < w; ++cell)
                s_Shows[cell] = (lower[cell] | lower[cell + 1] | upper[cell] | upper[cell + 1]) != 0 ? 1 : 0;
        }
        uint32_t c = 0;
        while (c + 1 < w)
        {
            if (s_Shows[c] == 0)
            {
                ++c;
                continue;
            }
            uint32_t end = c;
            // Cells are numbered 0 to w - 2, so the test on end + 2 keeps end + 1 a valid cell.
            while (end + 2 < w && s_Shows[end + 1] != 0)
                ++end;
            // A run joins the previous one through two repeated indices (degenerate triangles).
            const uint16_t first = uint16_t(c + (r + 1) * w);
            if (!m_Indices.empty())
            {
                const uint16_t last = m_Indices.back();
                // For a fully shown 3 x 3 patch the first run is 3 0 4 1 5 2, the join 2 6, the
                // second run 6 3 7 4 8 5. Runs and joins both have an even length, so each run
                // starts at an even position and its triangles keep the same winding.
                m_Indices.push_back(last);
                m_Indices.push_back(first);
            }
            for (uint32_t k = c; k <= end + 1; ++k)
            {
                m_Indices.push_back(uint16_t(k + (r + 1) * w));
                m_Indices.push_back(uint16_t(k + r * w));
            }
            c = end + 1;
        }
    }
}

// Copies the strip into the index buffer. The buffer is kept while the strip fits the size it was
// created with and the device still holds it; otherwise a new one is made.
void tcTerrainDraw::Upload()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const uint32_t count = uint32_t(m_Indices.size());
    if (count == 0)
    {
        m_IndexBuffer.reset();
        m_BufferIndices = 0;
        return;
    }
    if (engine == nullptr || !engine->IsStarted() || !HasPixelShaders())
        return;
    void* bytes = nullptr;
    if (m_IndexBuffer && count <= m_BufferIndices && m_IndexBuffer->GetDeviceBuffer() != nullptr)
        bytes = m_IndexBuffer->Lock();
    else
    {
        m_IndexBuffer = qkSHARED_NEW(7, qgIBDx);
        m_BufferIndices = 0;
        // A newly created buffer is already locked, so its pointer is taken directly and both
        // paths meet at the one Unlock. The size is noted only on success, which keeps
        // m_BufferIndices true to the buffer.
        if (m_IndexBuffer->Create(count, s_WriteOnly, qgIBDx::FORMAT_INDEX16))
            bytes = m_IndexBuffer->GetLockedPointer(), m_BufferIndices = count;
    }
    if (bytes == nullptr)
    {
        // Without the buffer Draw skips this layer, and IsOnDevice reports false so that the next
        // rebuild tries again.
        m_IndexBuffer.reset();
        m_BufferIndices = 0;
        return;
    }
    std::memcpy(bytes, m_Indices.data(), size_t(count) * 2);
    m_IndexBuffer->Unlock();
}

// Writes four bytes per patch vertex: two zeros, the coverage and the mix. Must run after
// BuildIndices, since a layer with an empty strip gives its stream back.
void tcTerrainDraw::UploadWeights()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (IsSpecial())
        return;
    if (m_Indices.empty() || engine == nullptr || !engine->IsStarted() || !HasPixelShaders())
    {
        if (m_WeightStream && engine != nullptr)
            engine->GetVBCtrl().Destroy(m_WeightStream);
        m_WeightStream.reset();
        return;
    }
    const uint32_t w = m_Patch->GetWidth(), h = m_Patch->GetHeight();
    uint8_t* bytes = nullptr;
    if (m_WeightStream)
        bytes = static_cast<uint8_t*>(m_WeightStream->Lock(0, w * h, s_LockDiscard));
    else
    {
        m_WeightStream = engine->GetVBCtrl().CreateVBFromDeclaration(
            w * h, s_WriteOnly, m_Patch->GetModule()->GetColourDeclaration(), s_TriangleStrip);
        bytes = m_WeightStream ? static_cast<uint8_t*>(m_WeightStream->GetLockedPointer()) : nullptr;
    }
    if (bytes == nullptr)
    {
        m_WeightStream.reset();
        return;
    }
    // Patch row r reads map row h - 1 - r; a holder without a map reads one value everywhere.
    const uint8_t* coverage = m_Coverage.m_Map.empty() ? nullptr : m_Coverage.m_Map.data();
    const uint8_t* variant = m_Variant.m_Map.empty() ? nullptr : m_Variant.m_Map.data();
    const uint8_t coverageValue = m_Coverage.m_Full ? 255 : 0, variantValue = m_Variant.m_Full ? 255 : 0;
    for (uint32_t r = 0; r < h; ++r)
    {
        const size_t coverageRow = size_t(h - 1 - r) * m_Coverage.m_Width;
        const size_t variantRow = size_t(h - 1 - r) * m_Variant.m_Width;
        for (uint32_t c = 0; c < w; ++c, bytes += 4)
        {
            bytes[0] = bytes[1] = 0;
            bytes[2] = coverage != nullptr ? coverage[coverageRow + c] : coverageValue;
            bytes[3] = variant != nullptr ? variant[variantRow + c] : variantValue;
        }
    }
    m_WeightStream->Unlock();
}

void tcTerrainDraw::Draw() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Fewer than three indices make no triangle, and the unsigned count of size - 2 below would
    // wrap around.
    if (engine == nullptr || !engine->IsStarted() || !HasPixelShaders() || !m_IndexBuffer || m_Indices.size() < 3 ||
        !m_Patch->GetVertexBuffer())
        return;
    if (m_Patch->GetModule()->m_WireFrame)
        engine->SetRenderState(8, 2);
    pfRenderDevice& device = engine->GetDevice();
    const qgVBDx& vertices = *m_Patch->GetVertexBuffer();
    device.SetStreamSource(0, vertices.GetDeviceBuffer(), 0, vertices.GetStride());
    // A special draw has no weight stream, and stream 1 then stays as it was bound before.
    if (m_WeightStream)
        device.SetStreamSource(1, m_WeightStream->GetDeviceBuffer(), 0, m_WeightStream->GetStride());
    m_IndexBuffer->Activate();
    // A strip of n indices has n - 2 triangles, the degenerate ones of the joins included. The
    // vertex range is the whole patch, whichever cells show.
    engine->DrawIndexedPrimitive(0, 0, m_Patch->GetWidth() * m_Patch->GetHeight(), 0, uint32_t(m_Indices.size()) - 2,
                                 s_TriangleStrip);
}

// Gives up the device side only; weights and strip stay in memory, so a later rebuild can fill new
// buffers from them.
void tcTerrainDraw::ReleaseBuffers()
{
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && m_WeightStream)
        engine->GetVBCtrl().Destroy(m_WeightStream);
    m_WeightStream.reset();
    m_IndexBuffer.reset();
    m_BufferIndices = 0;
}

// Coverage first, then the mix, for reading and writing alike. If the second read fails the
// coverage has already been replaced, so a false result means the pair may not match. After a
// successful read Build(true) makes the strip and buffers from it.
bool tcTerrainDraw::SerializeWeights(qkStreamIO& stream)
{
    const uint32_t w = m_Patch->GetWidth(), h = m_Patch->GetHeight();
    return m_Coverage.Serialize(stream, w, h) && m_Variant.Serialize(stream, w, h);
}
