// qgVBDx: vertex buffer layouts, creation, locks, writers, draws, picking, the saved block and device loss.
#include "qgVBDx.h"
#include "qgBufferEpoch.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qmRay.h"

#include <cstring>
#include <limits>

namespace {

// Turns a layout, given as a mask or as a qgVBDeclaration, into a device vertex buffer and gives
// access to its vertices. Create and CreateFromDeclaration set the stride and offsets, then
// MakeDeviceBuffer makes the buffer and locks it. The writers reach into that lock through At, and
// Unlock must come before the next Lock, which refuses to nest. ReleaseBuffer gives up the device
// buffer but keeps count, stride and format, from which Restore makes a new one. Serialize saves
// layout and vertices, and on reading rebuilds the buffer through the same two create methods.
constexpr uint32_t s_Tag = 0x42564751u; // "QGVB"
constexpr uint32_t s_Version = 100;

// The vertices a draw of primitives reads.
uint64_t VerticesOf(uint32_t type, uint32_t primitives)
{
    // The reverse of GetPrimitiveCount: 4 primitives read 12 vertices as type 4 but only 6 as type
    // 5, where neighbours share vertices. The sums are done in 64 bits so that a huge primitive
    // count does not wrap.
    switch (type)
    {
    case 1:
        return primitives;
    case 2:
        return uint64_t(primitives) * 2;
    case 3:
        return primitives == 0 ? 0 : uint64_t(primitives) + 1;
    case 4:
        return uint64_t(primitives) * 3;
    case 5:
    case 6:
        return primitives == 0 ? 0 : uint64_t(primitives) + 2;
    default:
        return std::numeric_limits<uint64_t>::max();
    }
}

// The layout a mask gives: the stride, the offsets and the vertex format; false for a mask the buffers
// refuse (more than 8 texture sets, blend weights without a 3-D position).
struct MaskLayout
{
    uint32_t m_Stride = 0;
    uint32_t m_FVF = 0;
    uint32_t m_WeightCount = 0;
    uint32_t m_WeightsOffset = 0;
    uint32_t m_NormalOffset = 0;
    uint32_t m_PointSizeOffset = 0;
    uint32_t m_DiffuseOffset = 0;
    uint32_t m_SpecularOffset = 0;
    uint32_t m_TexCoordOffset[8] = {};
};

bool LayOut(uint32_t mask, MaskLayout& out)
{
    // Cleared first, so the offset of a part that the mask leaves out is 0.
    out = MaskLayout();
    const uint32_t sets = (mask >> 8) & 0xF;
    const uint32_t c = (mask >> 1) & 0x7;
    // c is one more than the number of blend weights, with 0 for none: 2 to 6 mean one to five
    // weights, and 1 and 7 are refused.
    if (sets > 8 || (c != 0 && (mask & 1) == 0) || c == 1 || c == 7)
        return false;
    uint32_t position = 0;
    if ((mask & 1) != 0)
        out.m_Stride = 12, position = 0x2;
    else
        out.m_Stride = 16, position = 0x4;
    if (c != 0)
    {
        // The weights follow the position directly. For example, c = 3 puts two floats at offset
        // 12, brings the stride to 20 and gives the position code 8.
        out.m_WeightsOffset = out.m_Stride;
        out.m_Stride += 4 * (c - 1);
        out.m_WeightCount = c - 1;
        position = 2 * c + 2;
    }
    out.m_FVF = position;
    if (out.m_WeightCount != 0)
        out.m_FVF |= 0x1000;
    // Each part starts at the stride reached so far, so the order of these steps is the order in
    // the vertex and must stay that of the vertex format. Mask bits and format bits differ: 0x80
    // is the point size in the mask but the specular colour in the format.
    if ((mask & 0x10) != 0)
        out.m_NormalOffset = out.m_Stride, out.m_Stride += 12, out.m_FVF |= 0x10;
    if ((mask & 0x80) != 0)
        out.m_PointSizeOffset = out.m_Stride, out.m_Stride += 4, out.m_FVF |= 0x20;
    if ((mask & 0x20) != 0)
        out.m_DiffuseOffset = out.m_Stride, out.m_Stride += 4, out.m_FVF |= 0x40;
    if ((mask & 0x40) != 0)
        out.m_SpecularOffset = out.m_Stride, out.m_Stride += 4, out.m_FVF |= 0x80;
    for (uint32_t i = 0; i < sets; ++i)
    {
        // Each set has two bits from bit 16 up, holding its number of floats less 1. For example,
        // mask 0x10131 has position, normal at 12, diffuse at 24 and one two-float set at 28,
        // which makes a stride of 36 and the format 0x152.
        const uint32_t code = (mask >> (16 + 2 * i)) & 3;
        out.m_TexCoordOffset[i] = out.m_Stride;
        out.m_Stride += 4 * (code + 1);
        out.m_FVF |= (mask & 0xF00) | ((((code + 1) - 2) & 3) << (16 + 2 * i));
    }
    return true;
}

} // namespace

qgVBDx::qgVBDx()
{
    Init();
}

qgVBDx::~qgVBDx()
{
    ReleaseBuffer();
}

uint32_t qgVBDx::GetVertexSize(uint32_t mask)
{
    MaskLayout layout;
    // A refused mask gives 0, which Serialize relies on to reject a block whose mask has no
    // layout.
    return LayOut(mask, layout) ? layout.m_Stride : 0;
}

uint32_t qgVBDx::GetPrimitiveCount(uint32_t primitiveType, uint32_t n)
{
    // Vertices left over are ignored: 7 vertices make 2 primitives as type 4 and 5 as type 5. The
    // strip and fan cases test for too few vertices first, since the unsigned subtraction would
    // wrap.
    switch (primitiveType)
    {
    case 1:
        return n;
    case 2:
        return n / 2;
    case 3:
        return n < 1 ? 0 : n - 1;
    case 4:
        return n / 3;
    case 5:
    case 6:
        return n < 2 ? 0 : n - 2;
    default:
        qkREPORT(qkERR_FAILED, "Unknown ePrimitiveType");
        return 0;
    }
}

void qgVBDx::Init()
{
    // Init forgets the device buffer without releasing it, so Serialize calls ReleaseBuffer before
    // it. The epoch changes here and in ReleaseBuffer, the two places that clear the pointer.
    if (m_Buffer != nullptr)
        qgBufferEpoch::Change();
    m_Buffer = nullptr;
    m_Mask = 0;
    m_FVF = 0;
    m_Count = 0;
    m_Locked = nullptr;
    m_LockedCount = 0;
    m_PrimitiveType = 5;
    m_Stride = 0;
    m_StreamIndex = 0;
    m_WeightCount = 0;
    m_PositionOffset = m_PretransformedOffset = m_WeightsOffset = m_NormalOffset = 0;
    m_PointSizeOffset = m_DiffuseOffset = m_SpecularOffset = 0;
    for (uint32_t& offset : m_TexCoordOffset)
        offset = 0;
    m_Dirty = true;
}

bool qgVBDx::MakeDeviceBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Multiplied in 64 bits so that an oversized buffer is refused, not wrapped: 0x10000000
    // vertices of 32 bytes would come out as 0 in 32 bits.
    const uint64_t length = uint64_t(m_Stride) * m_Count;
    if (engine == nullptr || length == 0 || length > 0xFFFFFFFFu)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: no buffer of %u vertices of %u bytes can be made", m_Count, m_Stride);
        return false;
    }
    // When the caller's usage has none of the known bits, the buffer is made write-only.
    const uint32_t usage = (m_Usage & USAGE_BITS) != 0 ? (m_Usage & USAGE_BITS) : USAGE_WRITEONLY;
    // The managed pool survives a device reset, while the default pool does not; this is why the
    // bank releases and restores only the dynamic buffers.
    const uint32_t pool = IsDynamic() ? pfD3DPOOL_DEFAULT : pfD3DPOOL_MANAGED;
    pfRenderBuffer* buffer = nullptr;
    engine->GetDispDev().CreateVertexBuffer(uint32_t(length), usage, m_FVF, pool, buffer);
    if (buffer == nullptr)
        return false;
    m_Buffer = buffer;
    void* data = nullptr;
    // Direct3D takes the discard flag only for dynamic buffers, so a managed one is locked without
    // it.
    m_Buffer->Lock(0, uint32_t(length), data, IsDynamic() ? (LOCK_DISCARD | LOCK_NOSYSLOCK) : LOCK_NOSYSLOCK);
    m_Locked = static_cast<uint8_t*>(data);
    // A lock that yields no memory still counts as a made buffer; the count of 0 keeps the writers
    // out.
    m_LockedCount = m_Locked != nullptr ? m_Count : 0;
    return true;
}

bool qgVBDx::Create(uint32_t count, uint32_t usage, uint32_t mask, uint32_t primitiveType)
{
    // The mask is laid out into a local first, so a refused one leaves the fields unchanged.
    MaskLayout layout;
    if (!LayOut(mask, layout))
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: the vertex-format mask 0x%x is refused", mask);
        return false;
    }
    m_Count = count;
    m_PrimitiveType = primitiveType;
    m_Mask = mask;
    m_Usage = usage;
    m_Stride = layout.m_Stride;
    m_FVF = layout.m_FVF;
    m_WeightCount = layout.m_WeightCount;
    m_PositionOffset = m_PretransformedOffset = 0;
    m_WeightsOffset = layout.m_WeightsOffset;
    m_NormalOffset = layout.m_NormalOffset;
    m_PointSizeOffset = layout.m_PointSizeOffset;
    m_DiffuseOffset = layout.m_DiffuseOffset;
    m_SpecularOffset = layout.m_SpecularOffset;
    std::memcpy(m_TexCoordOffset, layout.m_TexCoordOffset, sizeof(m_TexCoordOffset));
    return MakeDeviceBuffer();
}

bool qgVBDx::CreateFromDeclaration(uint32_t count, uint32_t usage, const qgVBDeclaration& declaration,
                                   uint32_t streamIndex, uint32_t primitiveType)
{
    if (streamIndex >= qgVBDeclaration::Streams)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: stream %u is beyond the 8 streams", streamIndex);
        return false;
    }
    // A mask of 0 makes Activate and Serialize go by the declaration.
    m_Mask = 0;
    // Serialize passes this object's own declaration, which must not be copied onto itself.
    if (&declaration != &m_Declaration)
        m_Declaration.Copy(declaration);
    m_Count = count;
    m_Usage = usage;
    m_PrimitiveType = primitiveType;
    m_StreamIndex = streamIndex;
    m_Stride = m_Declaration.GetStreamSize(streamIndex);
    m_PositionOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_POSITION, 0);
    m_PretransformedOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_POSITIONT, 0);
    m_NormalOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_NORMAL, 0);
    m_PointSizeOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_PSIZE, 0);
    m_DiffuseOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_COLOR, 0);
    m_SpecularOffset = m_Declaration.GetOffset(pfD3DDECLUSAGE_COLOR, 1);
    for (uint32_t i = 0; i < 8; ++i)
        m_TexCoordOffset[i] = m_Declaration.GetOffset(pfD3DDECLUSAGE_TEXCOORD, i);
    m_WeightCount = 0;
    m_WeightsOffset = 0;
    // The format is 0 when the elements fit none, and the buffer is then made without one.
    m_FVF = m_Declaration.GetFVF();
    if (!MakeDeviceBuffer())
        return false;
    // Vertices that the caller does not write stay zero. Create does no such clearing, and the
    // lock can be null even though the buffer was made.
    if (m_Locked != nullptr)
        std::memset(m_Locked, 0, size_t(m_Stride) * m_Count);
    return true;
}

void qgVBDx::Destroy()
{
    ReleaseBuffer();
}

void* qgVBDx::Lock(uint32_t start, uint32_t count, uint32_t flags)
{
    // Locks do not nest: a second one gets null until Unlock, and this includes the lock that
    // creation leaves open.
    if (m_Buffer == nullptr || m_Locked != nullptr)
        return nullptr;
    // The start is tested first so that the subtraction cannot wrap. With 10 vertices, a lock of 4
    // from 6 passes and one of 5 is refused; a count of 0 means all from the start on.
    if (start >= m_Count || (count != 0 && count > m_Count - start))
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: a lock of %u vertices from %u lies past the buffer's %u", count, start,
                 m_Count);
        return nullptr;
    }
    // These two flags are valid only for dynamic buffers, so they are dropped for a managed one.
    if (!IsDynamic())
        flags &= ~(LOCK_DISCARD | LOCK_NOOVERWRITE);
    const uint32_t vertices = count == 0 ? m_Count - start : count;
    void* data = nullptr;
    m_Buffer->Lock(start * m_Stride, vertices * m_Stride, data, flags);
    m_Locked = static_cast<uint8_t*>(data);
    // The writers count vertices from the start of the lock: after a lock from vertex 6, index 0
    // is the buffer's vertex 6.
    m_LockedCount = m_Locked != nullptr ? vertices : 0;
    m_LastLockFlags = flags;
    ++m_LockCount;
    return m_Locked;
}

void qgVBDx::Unlock()
{
    // Calling this without a lock does nothing to the device.
    if (m_Buffer != nullptr && m_Locked != nullptr)
        m_Buffer->Unlock();
    m_Locked = nullptr;
    m_LockedCount = 0;
}

uint8_t* qgVBDx::At(uint32_t i, uint32_t offset, uint32_t bytes)
{
    // Each writer's access is checked against the lock and the stride, so a value too long for the
    // vertex is reported and not written. A four-float position at offset 0 needs a stride of at
    // least 16, for example.
    if (m_Locked == nullptr || i >= m_LockedCount || offset + bytes > m_Stride)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: vertex %u lies outside the lock of %u vertices", i, m_LockedCount);
        return nullptr;
    }
    return m_Locked + size_t(i) * m_Stride + offset;
}

void qgVBDx::SetPosition(uint32_t i, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    if (uint8_t* p = At(i, 0, 12))
        std::memcpy(p, v, 12);
}

void qgVBDx::SetPosition4(uint32_t i, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    if (uint8_t* p = At(i, 0, 16))
        std::memcpy(p, v, 16);
}

void qgVBDx::SetNormal(uint32_t i, float x, float y, float z)
{
    // Offset 0 is taken to mean that there is no normal, and the call does nothing. In a mask
    // layout the position comes first, so a normal there starts at 12 or later.
    if (m_NormalOffset == 0)
        return;
    const float v[3] = {x, y, z};
    if (uint8_t* p = At(i, m_NormalOffset, 12))
        std::memcpy(p, v, 12);
}

void qgVBDx::SetColor(uint32_t i, uint32_t colour)
{
    if (uint8_t* p = At(i, m_DiffuseOffset, 4))
        std::memcpy(p, &colour, 4);
}

void qgVBDx::SetTexCoord(uint32_t i, float u, float v, uint32_t set)
{
    const float uv[2] = {u, v};
    if (set >= 8)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: texture set %u is beyond the 8 sets", set);
        return;
    }
    if (uint8_t* p = At(i, m_TexCoordOffset[set], 8))
        std::memcpy(p, uv, 8);
}

bool qgVBDx::Intersect(P3f& hitPoint, P3f& normal, const qmRay& ray)
{
    // The far point is what the caller gets on a miss; the normal is then left untouched.
    hitPoint = P3f(15000.0f, 15000.0f, 15000.0f);
    // Three floats are read from the start of each vertex, so a shorter vertex cannot be tested.
    if (m_Stride < 12)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(Lock(0, 0, LOCK_DISCARD | LOCK_NOSYSLOCK));
    if (bytes == nullptr)
        return false;
    auto vertex = [&](uint32_t i) {
        float v[3];
        std::memcpy(v, bytes + size_t(i) * m_Stride, 12);
        return P3f(v[0], v[1], v[2]);
    };
    // Points and lines keep a count of 0 and so never hit.
    uint32_t triangles = 0;
    if (m_PrimitiveType == 4)
        triangles = m_Count / 3;
    else if (m_PrimitiveType == 5 || m_PrimitiveType == 6)
        triangles = m_Count < 2 ? 0 : m_Count - 2;
    bool hit = false;
    float nearest = std::numeric_limits<float>::max();
    for (uint32_t k = 0; k < triangles; ++k)
    {
        // Triangle 2 uses the vertices 6, 7, 8 in a list, 2, 3, 4 in a strip and 0, 3, 4 in a fan.
        uint32_t a = 3 * k, b = 3 * k + 1, c = 3 * k + 2;
        if (m_PrimitiveType == 5)
            a = k, b = k + 1, c = k + 2;
        else if (m_PrimitiveType == 6)
            a = 0, b = k + 1, c = k + 2;
        const P3f va = vertex(a), vb = vertex(b), vc = vertex(c);
        P3f point;
        if (qmRayTriangleIntersect(point, va, vb, vc, ray, nullptr) == 0)
            continue;
        // Hits are compared by their distance along the ray's direction, and the smallest wins
        // whatever the order of the triangles.
        const float along = (point - ray.m_Origin).Dot(ray.m_Direction);
        if (!hit || along < nearest)
        {
            hit = true;
            nearest = along;
            hitPoint = point;
            // The cross product is not normalised; its length is twice the triangle's area.
            normal = (vb - va).Cross(vc - va);
        }
    }
    Unlock();
    return hit;
}

void qgVBDx::Draw(uint32_t startVertex, uint32_t primitiveCount)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_Buffer == nullptr)
        return;
    // For example, 2 primitives of type 4 from vertex 6 need 12 vertices, so a buffer of 11
    // refuses the draw. Draw does not bind the buffer itself; Activate does that.
    if (uint64_t(startVertex) + VerticesOf(m_PrimitiveType, primitiveCount) > m_Count)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: a draw of %u primitives from vertex %u lies past the buffer's %u vertices",
                 primitiveCount, startVertex, m_Count);
        return;
    }
    engine->DrawPrimitive(m_PrimitiveType, startVertex, primitiveCount);
}

void qgVBDx::ReleaseBuffer()
{
    if (m_Buffer == nullptr)
        return;
    // Without an engine there is no device to give the buffer back to, and the pointer is only
    // dropped.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().ReleaseBuffer(m_Buffer);
    qgBufferEpoch::Change();
    // Count, stride, usage and format stay as they are, because Restore needs them.
    m_Buffer = nullptr;
    m_Locked = nullptr;
    m_LockedCount = 0;
}

void qgVBDx::Restore()
{
    // Nothing is done for a buffer that still exists or that never got a layout, so repeated calls
    // are harmless.
    if (m_Buffer != nullptr || m_Count == 0 || m_Stride == 0)
        return;
    // MakeDeviceBuffer leaves the new buffer locked, and nothing is written here, so the lock is
    // closed at once.
    if (MakeDeviceBuffer())
        Unlock();
    // The old vertices are not brought back; the flag is set even when no buffer could be made.
    m_Dirty = true;
}

void qgVBDx::Activate(uint32_t stream)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (stream >= qgVBDeclaration::Streams)
    {
        qkREPORT(qkERR_FAILED, "qgVBDx: stream %u is beyond the 8 streams", stream);
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    device.SetStreamSource(stream, m_Buffer, 0, m_Stride);
    // A mask layout is described to the device by its vertex format, any other by the device
    // declaration, which is made here on first use.
    if (m_Mask != 0)
        engine->SetFVF(m_FVF);
    else if (pfRenderVertexDeclaration* declaration = m_Declaration.GetD3DDeclaration())
        device.SetVertexDeclaration(declaration);
}

bool qgVBDx::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        const uint32_t header[3] = {s_Tag, s_Version, m_Mask};
        // The declaration is written for mask buffers too, so the block has one shape and the
        // reader can always expect it.
        bool whole = stream.Write(header, 4, 3) == 3 && m_Declaration.Serialize(stream);
        const uint32_t fields[4] = {m_Usage, m_Count, m_PrimitiveType, m_StreamIndex};
        whole = whole && stream.Write(fields, 4, 4) == 4;
        if (!whole || m_Count == 0)
            return whole;
        // Saving needs a lock of its own, so it fails while the buffer is still locked.
        const void* bytes = Lock(0, m_Count, 0);
        if (bytes == nullptr)
            return false;
        whole = stream.Write(bytes, m_Stride, m_Count) == m_Count;
        Unlock();
        return whole;
    }
    uint32_t header[3] = {};
    if (stream.Read(header, 4, 3) != 3 || header[0] != s_Tag || header[1] != s_Version)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgVBDx: no vertex-buffer block of version 100");
        return false;
    }
    // Declaration and fields go into locals until the whole header has been checked; up to
    // ReleaseBuffer, a refused block leaves the present buffer intact.
    qgVBDeclaration declaration;
    if (!declaration.Serialize(stream))
        return false;
    uint32_t fields[4] = {};
    if (stream.Read(fields, 4, 4) != 4)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgVBDx: the vertex-buffer block is cut short");
        return false;
    }
    const uint32_t mask = header[2];
    const uint32_t usage = fields[0], count = fields[1], primitiveType = fields[2], streamIndex = fields[3];
    uint32_t stride = 0;
    if (mask != 0)
        stride = GetVertexSize(mask);
    else if (streamIndex < qgVBDeclaration::Streams)
        stride = declaration.GetStreamSize(streamIndex);
    // The vertex data must fit in what the stream still holds before a buffer is made for it: 100
    // vertices of 36 bytes need 3600 bytes left. A stride of 0 catches a refused mask or an empty
    // stream, but passes when there are no vertices.
    if (primitiveType < 1 || primitiveType > 6 || (mask == 0 && streamIndex >= qgVBDeclaration::Streams) ||
        (count != 0 && (stride == 0 || uint64_t(stride) * count > stream.GetRemaining())))
    {
        qkREPORT(qkERR_CORRUPT_DATA,
                 "qgVBDx: a block of %u vertices (mask 0x%x, stream %u, primitive type %u) does not fit its bytes",
                 count, mask, streamIndex, primitiveType);
        return false;
    }
    ReleaseBuffer();
    Init();
    m_Declaration.Copy(declaration);
    m_Usage = usage;
    m_Count = count;
    m_PrimitiveType = primitiveType;
    m_StreamIndex = streamIndex;
    m_Mask = mask;
    // An empty buffer loads successfully without a device buffer.
    if (count == 0)
        return true;
    const bool made = mask != 0 ? Create(count, usage, mask, primitiveType)
                                : CreateFromDeclaration(count, usage, m_Declaration, streamIndex, primitiveType);
    if (!made)
        return false;
    // Creation leaves its lock open and Lock refuses a second one, so it is closed before the
    // vertices are read in.
    Unlock();
    void* bytes = Lock(0, count, 0);
    if (bytes == nullptr)
        return false;
    // The buffer ends up unlocked whether or not the vertices were read in full; a short read is
    // told only by the result.
    const bool whole = stream.Read(bytes, m_Stride, count) == count;
    Unlock();
    return whole;
}
