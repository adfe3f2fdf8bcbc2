// qgVBDeclaration: adding elements, the device declaration, the vertex format and the saved block.
#include "qgVBDeclaration.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

#include <cstring>

namespace {

// Builds a vertex declaration element by element, keeping a running byte size per stream that
// gives the next element its offset. The element list is closed by an end marker from Reset on,
// and AddElement, Copy and Serialize keep it so, because the device reads the list up to that
// marker. The device declaration is made from the list by GetD3DDeclaration when first asked for,
// and Reset, AddElement and a successful load drop it. GetFVF and the Find and Get queries read
// the same list without changing it.
const uint32_t s_TypeSizes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};

bool IsEndMarker(const pfD3DVERTEXELEMENT9& e)
{
    return e.Stream == 0xFF && e.Type == pfD3DDECLTYPE_UNUSED;
}

} // namespace

qgVBDeclaration::qgVBDeclaration()
{
    Reset();
}

qgVBDeclaration::~qgVBDeclaration()
{
    ReleaseD3DDeclaration();
}

uint32_t qgVBDeclaration::GetTypeSize(uint32_t type)
{
    // The bound is the table's length: types 0 to 16 index it, and type 17, the unused type of the
    // end marker, has no size.
    return type < 17 ? s_TypeSizes[type] : 0;
}

pfD3DVERTEXELEMENT9 qgVBDeclaration::EndMarker()
{
    pfD3DVERTEXELEMENT9 e;
    e.Stream = 0xFF;
    e.Type = pfD3DDECLTYPE_UNUSED;
    return e;
}

void qgVBDeclaration::Reset()
{
    for (uint32_t& size : m_StreamSize)
        size = 0;
    // The list is never left empty: AddElement overwrites the last entry and relies on it being
    // the marker.
    m_Elements.clear();
    m_Elements.push_back(EndMarker());
    ReleaseD3DDeclaration();
}

void qgVBDeclaration::AddElement(uint32_t stream, uint32_t type, uint32_t method, uint32_t usage, uint32_t usageIndex)
{
    // Checked first because the stream number indexes m_StreamSize below.
    if (stream >= Streams)
    {
        qkREPORT(qkERR_FAILED, "qgVBDeclaration: stream %u is beyond the 8 streams", stream);
        return;
    }
    // The stream is not compared, so an element already in stream 0 is silently not added to
    // stream 1 either.
    for (const pfD3DVERTEXELEMENT9& e : m_Elements)
        if (!IsEndMarker(e) && e.Type == type && e.Method == method && e.Usage == usage && e.UsageIndex == usageIndex)
            return;
    if (type >= 17)
    {
        // The device has no layout for an unknown type: the element is refused, the declaration kept.
        qkREPORT(qkERR_ASSERT, "unknwon D3DDECLTYPE");
        return;
    }
    // The size counts the end marker, so at 65 entries there are 64 real elements and no room for
    // another.
    if (m_Elements.size() >= MaxElements)
    {
        qkREPORT(qkERR_FAILED, "qgVBDeclaration: a declaration holds at most %u elements", MaxElements - 1);
        return;
    }
    // The new element takes the marker's place and a new marker follows it. For example, a FLOAT3
    // and then a D3DCOLOR in an empty stream 0 get the offsets 0 and 12 and leave the stream size
    // at 16.
    pfD3DVERTEXELEMENT9& e = m_Elements.back();
    e.Stream = uint16_t(stream);
    e.Offset = uint16_t(m_StreamSize[stream]);
    e.Type = uint8_t(type);
    e.Method = uint8_t(method);
    e.Usage = uint8_t(usage);
    e.UsageIndex = uint8_t(usageIndex);
    m_StreamSize[stream] += s_TypeSizes[type];
    // All writes through e must come before this line, since the push can move the list's storage
    // and leave the reference dangling.
    m_Elements.push_back(EndMarker());
    // A device declaration made earlier describes the old list; the next GetD3DDeclaration makes a
    // new one.
    ReleaseD3DDeclaration();
}

void qgVBDeclaration::Copy(const qgVBDeclaration& other)
{
    std::memcpy(m_StreamSize, other.m_StreamSize, sizeof(m_StreamSize));
    m_Elements = other.m_Elements;
}

pfRenderVertexDeclaration* qgVBDeclaration::GetD3DDeclaration()
{
    // While the pointer is null, as after a refused creation, each call tries again.
    if (m_Declaration != nullptr)
        return m_Declaration;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    engine->GetDevice().CreateVertexDeclaration(m_Elements.data(), m_Declaration);
    return m_Declaration;
}

void qgVBDeclaration::ReleaseD3DDeclaration()
{
    if (m_Declaration == nullptr)
        return;
    // Without an engine there is no device to release on, and the pointer is only forgotten.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().ReleaseVertexDeclaration(m_Declaration);
    m_Declaration = nullptr;
}

uint32_t qgVBDeclaration::GetFVF() const
{
    // The conversion holds for one stream laid out in the vertex format's order: position (or a
    // pre-transformed one), normal, point size, diffuse, specular, then texture sets 0, 1, ... of one to
    // four floats. Anything else has no vertex format.
    uint32_t fvf = 0;
    uint32_t offset = 0;
    uint32_t order = 0;
    uint32_t textures = 0;
    for (const pfD3DVERTEXELEMENT9& e : m_Elements)
    {
        if (IsEndMarker(e))
            break;
        // The offset must equal the sum of the sizes before it, so a gap or a second stream ends
        // the conversion with 0.
        if (e.Stream != 0 || e.Offset != offset || e.Method != 0)
            return 0;
        uint32_t step = 0;
        if (e.Usage == pfD3DDECLUSAGE_POSITION && e.UsageIndex == 0 && e.Type == pfD3DDECLTYPE_FLOAT3)
            fvf |= pfD3DFVF_XYZ, step = 1;
        else if (e.Usage == pfD3DDECLUSAGE_POSITIONT && e.UsageIndex == 0 && e.Type == pfD3DDECLTYPE_FLOAT4)
            fvf |= pfD3DFVF_XYZRHW, step = 1;
        else if (e.Usage == pfD3DDECLUSAGE_NORMAL && e.UsageIndex == 0 && e.Type == pfD3DDECLTYPE_FLOAT3)
            fvf |= 0x10, step = 2;
        else if (e.Usage == pfD3DDECLUSAGE_PSIZE && e.UsageIndex == 0 && e.Type == pfD3DDECLTYPE_FLOAT1)
            fvf |= 0x20, step = 3;
        else if (e.Usage == pfD3DDECLUSAGE_COLOR && e.UsageIndex == 0 && e.Type == pfD3DDECLTYPE_D3DCOLOR)
            fvf |= 0x40, step = 4;
        else if (e.Usage == pfD3DDECLUSAGE_COLOR && e.UsageIndex == 1 && e.Type == pfD3DDECLTYPE_D3DCOLOR)
            fvf |= 0x80, step = 5;
        else if (e.Usage == pfD3DDECLUSAGE_TEXCOORD && e.UsageIndex == textures && e.Type <= pfD3DDECLTYPE_FLOAT4 &&
                 textures < 8)
        {
            // The format's two-bit code is the number of floats less 2, modulo 4: one float gives
            // 3, two give 0, three give 1 and four give 2.
            fvf |= ((uint32_t(e.Type) + 1 - 2) & 3) << (16 + 2 * textures);
            ++textures;
            step = 6;
        }
        else
            return 0;
        // Steps must rise, only texture sets may repeat, and nothing may precede the position. For
        // example, position, normal, diffuse and one two-float texture set, at offsets 0, 12, 24
        // and 28, give 0x2 | 0x10 | 0x40 | 0x100 = 0x152.
        if (step < order || (step == order && step != 6) || (step > 1 && order == 0))
            return 0;
        order = step;
        offset += s_TypeSizes[e.Type];
    }
    return order == 0 ? 0 : fvf | (textures << 8);
}

const pfD3DVERTEXELEMENT9* qgVBDeclaration::FindElement(uint32_t usage, uint32_t usageIndex) const
{
    // Returns the first match in list order, whatever its stream. The pointer leads into
    // m_Elements and holds only until the list changes.
    for (const pfD3DVERTEXELEMENT9& e : m_Elements)
        if (!IsEndMarker(e) && e.Usage == usage && e.UsageIndex == usageIndex)
            return &e;
    return nullptr;
}

uint32_t qgVBDeclaration::GetOffset(uint32_t usage, uint32_t usageIndex) const
{
    const pfD3DVERTEXELEMENT9* e = FindElement(usage, usageIndex);
    // An absent element gives 0, the same as one at the start of its stream; GetType tells the two
    // apart.
    return e != nullptr ? e->Offset : 0;
}

uint32_t qgVBDeclaration::GetType(uint32_t usage, uint32_t usageIndex) const
{
    const pfD3DVERTEXELEMENT9* e = FindElement(usage, usageIndex);
    return e != nullptr ? e->Type : uint32_t(pfD3DDECLTYPE_UNUSED);
}

bool qgVBDeclaration::Serialize(qkStreamIO& stream)
{
    // The elements are written and read as raw memory, so the structure's size is part of the
    // saved format.
    static_assert(sizeof(pfD3DVERTEXELEMENT9) == 8, "a vertex element is 8 bytes");
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        uint32_t header[2] = {0x6C636564u, 100}; // "decl"
        uint32_t count = uint32_t(m_Elements.size());
        bool whole = stream.Write(header, 4, 2) == 2 && stream.Write(m_StreamSize, 4, Streams) == Streams &&
                     stream.Write(&count, 4, 1) == 1;
        return whole && stream.Write(m_Elements.data(), 8, count) == count;
    }
    // Everything is read into locals and checked before a member is touched, so a bad block leaves
    // this declaration as it was.
    uint32_t header[2] = {};
    uint32_t sizes[Streams] = {};
    uint32_t count = 0;
    if (stream.Read(header, 4, 2) != 2 || header[0] != 0x6C636564u || header[1] != 100)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgVBDeclaration: no declaration block of version 100");
        return false;
    }
    // The count is held against the bytes left before the list is allocated, and by division, so a
    // large count can neither overflow nor allocate much. A count of 1, the marker alone, is
    // valid.
    if (stream.Read(sizes, 4, Streams) != Streams || stream.Read(&count, 4, 1) != 1 || count == 0 ||
        count > MaxElements || count > stream.GetRemaining() / 8)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgVBDeclaration: the declaration block is cut short or holds %u elements", count);
        return false;
    }
    qkVector<pfD3DVERTEXELEMENT9> elements(count);
    if (stream.Read(elements.data(), 8, count) != count || !IsEndMarker(elements.back()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgVBDeclaration: the declaration's elements do not end with the end marker");
        return false;
    }
    // The loop leaves out the closing marker. An end marker any earlier is refused, because its
    // stream 0xFF is above 7. The type is tested before it indexes the size table.
    for (uint32_t i = 0; i + 1 < count; ++i)
        if (elements[i].Stream >= Streams || elements[i].Type >= pfD3DDECLTYPE_UNUSED ||
            uint32_t(elements[i].Offset) + s_TypeSizes[elements[i].Type] > sizes[elements[i].Stream])
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qgVBDeclaration: element %u (stream %u, type %u) lies outside its stream", i,
                     elements[i].Stream, elements[i].Type);
            return false;
        }
    ReleaseD3DDeclaration();
    std::memcpy(m_StreamSize, sizes, sizeof(sizes));
    m_Elements = std::move(elements);
    return true;
}
