// pfNullDeviceBuffers: the null device's vertex and index buffers, declarations, indexed draws, lights,
// clip planes and render targets.
#include "pfNullDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// The most elements a declaration may hold, end marker included.
constexpr uint32_t s_MaxDeclarationElements = 65;

} // namespace

// The bytes start at zero, so a first lock of a new buffer shows zeros. The format field holds the
// vertex format code for a vertex buffer and the index format for an index buffer, with m_Index
// telling the two apart.
pfNullBuffer::pfNullBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, bool index)
    : m_Bytes(length, 0), m_Usage(usage), m_Format(format), m_Pool(pool), m_Index(index)
{
}

// Hands out a pointer straight into m_Bytes, so writes land in the buffer at once and Unlock has
// nothing to copy back. One lock may be open at a time: a second is refused until Unlock.
pfHRESULT pfNullBuffer::Lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags)
{
    data = nullptr;
    const uint32_t length = GetLength();
    // The offset is tested first so that length - offset can't wrap below zero, and the size is
    // compared with that remainder because offset + size could overflow. With length 100 and
    // offset 60, a size of 40 passes and 41 fails.
    if (m_Locked || offset > length || (size != 0 && size > length - offset))
        return pfD3DERR_INVALIDCALL;
    m_Locked = true;
    m_LockOffset = offset;
    // A size of zero means the rest of the buffer: length 100 and offset 60 lock 40 bytes.
    m_LockSize = size == 0 ? length - offset : size;
    m_LastLockFlags = flags;
    data = m_Bytes.data() + offset;
    return pfD3D_OK;
}

pfHRESULT pfNullBuffer::Unlock()
{
    if (!m_Locked)
        return pfD3DERR_INVALIDCALL;
    m_Locked = false;
    // The hook gets the resolved range, with a requested size of zero already turned into the real
    // byte count, and finds the buffer marked unlocked.
    OnUnlock(m_LockOffset, m_LockSize);
    return pfD3D_OK;
}

std::unique_ptr<pfNullBuffer> pfNullDevice::MakeBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                                       bool index)
{
    return std::make_unique<pfNullBuffer>(length, usage, format, pool, index);
}

// m_Buffers owns the new buffer; the caller gets a plain pointer that stays good until
// ReleaseBuffer.
pfHRESULT pfNullDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                           pfRenderBuffer*& buffer)
{
    buffer = nullptr;
    if (length == 0)
        return pfD3DERR_INVALIDCALL;
    m_Buffers.push_back(MakeBuffer(length, usage, fvf, pool, false));
    buffer = m_Buffers.back().get();
    // m_BufferSlots maps a buffer's address to its position in m_Buffers, which spares lookup and
    // release a scan. The two must change together.
    m_BufferSlots[buffer] = m_Buffers.size() - 1;
    ++m_Counters.m_VertexBuffers;
    Record(pfDeviceCall::CreateBuffer, pool, usage);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                          pfRenderBuffer*& buffer)
{
    buffer = nullptr;
    // The format fixes the width of an index, so a value other than the two index formats is
    // refused, as is an empty buffer.
    if (length == 0 || (format != pfD3DFMT_INDEX16 && format != pfD3DFMT_INDEX32))
        return pfD3DERR_INVALIDCALL;
    m_Buffers.push_back(MakeBuffer(length, usage, format, pool, true));
    buffer = m_Buffers.back().get();
    m_BufferSlots[buffer] = m_Buffers.size() - 1;
    Record(pfDeviceCall::CreateBuffer, pool, usage);
    return pfD3D_OK;
}

// Takes the buffer out of the streams, the index binding and the lookup cache before it is
// destroyed, so none of them keeps a dead pointer. A pointer the device doesn't hold gets that far
// and then returns without a record.
void pfNullDevice::ReleaseBuffer(pfRenderBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    for (uint32_t stream = 0; stream < pfMaxStreams; ++stream)
        if (m_Streams[stream] == buffer)
            m_Streams[stream] = nullptr;
    if (m_Indices == buffer)
        m_Indices = nullptr;
    ++m_InputSerial;
    // A later buffer may be allocated at the same address, and a cache entry left behind would
    // then answer with the destroyed one.
    ForgetFoundBuffer(buffer);
    const auto slot = m_BufferSlots.find(buffer);
    if (slot == m_BufferSlots.end())
        return;
    // Recorded while the buffer still exists, since its pool and usage are read from it.
    Record(pfDeviceCall::ReleaseBuffer, buffer->GetPool(), buffer->GetUsage());
    // The last buffer takes the released one's place.
    const size_t index = slot->second;
    m_BufferSlots.erase(slot);
    // With buffers A, B and C, releasing A moves C to position 0 and changes its slot from 2 to 0.
    // When the released buffer is itself the last, the step must be skipped, or it would put back
    // the slot entry just erased.
    if (index + 1 != m_Buffers.size())
    {
        m_Buffers[index] = std::move(m_Buffers.back());
        m_BufferSlots[m_Buffers[index].get()] = index;
    }
    m_Buffers.pop_back();
}

// Looks in a small cache first and in m_BufferSlots after that. The cache keeps buffer pointers,
// not positions, so the move made by ReleaseBuffer doesn't upset it. An unknown address gives null
// and isn't cached.
pfNullBuffer* pfNullDevice::FindBuffer(const void* buffer) const
{
    if (buffer == nullptr)
        return nullptr;
    std::pair<const void*, pfNullBuffer*>& found = m_FoundBuffers[FoundSlot(buffer)];
    // The stored address decides a hit; the cache slot alone doesn't identify a buffer.
    if (found.first == buffer)
        return found.second;
    const auto slot = m_BufferSlots.find(buffer);
    if (slot == m_BufferSlots.end())
        return nullptr;
    found = {buffer, m_Buffers[slot->second].get()};
    return found.second;
}

// Null empties the whole cache. Another address clears its entry if the slot still holds that
// address, leaving a different buffer's entry in place.
void pfNullDevice::ForgetFoundBuffer(const void* binding)
{
    if (binding == nullptr)
    {
        std::fill(m_FoundBuffers.begin(), m_FoundBuffers.end(), std::pair<const void*, pfNullBuffer*>());
        return;
    }
    std::pair<const void*, pfNullBuffer*>& found = m_FoundBuffers[FoundSlot(binding)];
    if (found.first == binding)
        found = {};
}

// Default pool counts include the render target textures. With five buffers, two of them in the
// default pool, and one such texture, the answer is 3 with the flag and 5 without.
uint32_t pfNullDevice::GetBufferCount(bool defaultPoolOnly) const
{
    return uint32_t(std::count_if(m_Buffers.begin(), m_Buffers.end(),
                                  [=](const std::unique_ptr<pfNullBuffer>& b) {
                                      return !defaultPoolOnly || b->GetPool() == pfD3DPOOL_DEFAULT;
                                  })) +
           (defaultPoolOnly ? GetRenderTargetTextureCount() : 0u);
}

// Copies the caller's elements up to and including the end marker, so the caller's array needn't
// outlive the call. Nothing is kept if an element is refused.
pfHRESULT pfNullDevice::CreateVertexDeclaration(const pfD3DVERTEXELEMENT9* elements,
                                                pfRenderVertexDeclaration*& declaration)
{
    declaration = nullptr;
    if (elements == nullptr)
        return pfD3DERR_INVALIDCALL;
    std::vector<pfD3DVERTEXELEMENT9> copy;
    for (uint32_t i = 0;; ++i)
    {
        // Tested before the element is read, so a list without an end marker isn't read beyond 65
        // elements. The marker counts, which leaves room for 64 real ones.
        if (i == s_MaxDeclarationElements)
            return pfD3DERR_INVALIDCALL;
        copy.push_back(elements[i]);
        // Stream 0xFF is the end marker. It is already in the copy here, and leaving now keeps it
        // from the stream and type limits below.
        if (elements[i].Stream == 0xFF)
            break;
        if (elements[i].Stream >= pfMaxStreams || elements[i].Type >= pfD3DDECLTYPE_UNUSED)
            return pfD3DERR_INVALIDCALL;
    }
    m_Declarations.push_back(std::make_unique<pfNullVertexDeclaration>(std::move(copy)));
    declaration = m_Declarations.back().get();
    return pfD3D_OK;
}

// Unbinds the declaration before destroying it. The input serial goes up even if the declaration
// wasn't the bound one.
void pfNullDevice::ReleaseVertexDeclaration(pfRenderVertexDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    if (m_Declaration == declaration)
        m_Declaration = nullptr;
    ++m_InputSerial;
    std::erase_if(m_Declarations,
                  [declaration](const std::unique_ptr<pfNullVertexDeclaration>& d) { return d.get() == declaration; });
}

pfHRESULT pfNullDevice::SetVertexDeclaration(pfRenderVertexDeclaration* declaration)
{
    // Setting the same declaration again leaves the serial alone, so the serial marks real
    // changes.
    if (m_Declaration != declaration)
        ++m_InputSerial;
    m_Declaration = declaration;
    // A declaration replaces the vertex format, as on a card.
    if (declaration != nullptr)
        m_FVF = 0;
    return pfD3D_OK;
}

// The pointer is stored without a lookup; DrawIndexedPrimitive checks that the device holds it.
pfHRESULT pfNullDevice::SetIndices(pfRenderBuffer* indices)
{
    m_Indices = indices;
    return pfD3D_OK;
}

uint32_t pfNullDevice::GetStreamStride(uint32_t stream) const
{
    return stream < pfMaxStreams ? m_StreamStrides[stream] : 0;
}

// Draws nothing: it counts the call and its primitives and records it. The three unnamed arguments
// have no effect. A count of 12 adds one draw call and 12 primitives.
pfHRESULT pfNullDevice::DrawIndexedPrimitive(uint32_t type, int32_t, uint32_t, uint32_t, uint32_t startIndex,
                                             uint32_t count)
{
    if (FindBuffer(m_Indices) == nullptr)
        return pfD3DERR_INVALIDCALL;
    ++m_Counters.m_DrawCalls;
    m_Counters.m_Primitives += count;
    Record(pfDeviceCall::DrawIndexed, type, startIndex, count);
    return pfD3D_OK;
}

// Stores the light's values without switching it on; LightEnable keeps that flag separately, and
// neither call needs the other first.
pfHRESULT pfNullDevice::SetLight(uint32_t index, const pfD3DLIGHT9& light)
{
    if (index >= pfMaxLights)
        return pfD3DERR_INVALIDCALL;
    m_Lights[index] = light;
    ++m_StateSerial;
    Record(pfDeviceCall::SetLight, index);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetLight(uint32_t index, pfD3DLIGHT9& light) const
{
    const auto it = m_Lights.find(index);
    // A light that was never set has no entry, so asking for it fails even when its index is in
    // range or it has been enabled.
    if (it == m_Lights.end())
        return pfD3DERR_INVALIDCALL;
    light = it->second;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::LightEnable(uint32_t index, bool enable)
{
    if (index >= pfMaxLights)
        return pfD3DERR_INVALIDCALL;
    m_LightEnabled[index] = enable;
    ++m_StateSerial;
    Record(pfDeviceCall::LightEnable, index, enable ? 1 : 0);
    return pfD3D_OK;
}

bool pfNullDevice::GetLightEnable(uint32_t index) const
{
    return index < pfMaxLights && m_LightEnabled[index];
}

pfHRESULT pfNullDevice::SetClipPlane(uint32_t index, const float* plane4)
{
    if (index >= pfMaxClipPlanes || plane4 == nullptr)
        return pfD3DERR_INVALIDCALL;
    // The four floats are copied, so the caller may reuse its array at once.
    std::memcpy(m_ClipPlanes[index], plane4, sizeof(float) * 4);
    ++m_StateSerial;
    Record(pfDeviceCall::ClipPlane, index);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetClipPlane(uint32_t index, float* plane4) const
{
    if (index >= pfMaxClipPlanes || plane4 == nullptr)
        return pfD3DERR_INVALIDCALL;
    std::memcpy(plane4, m_ClipPlanes[index], sizeof(float) * 4);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetRenderTarget(uint32_t index, pfRenderSurface*& surface)
{
    surface = nullptr;
    if (index >= 4)
        return pfD3DERR_INVALIDCALL;
    // A null entry at index 0 stands for the back buffer. At indices 1 to 3 it means no target,
    // and the call reports that none is available.
    surface = m_RenderTargets[index] != nullptr ? m_RenderTargets[index] : index == 0 ? GetBackBuffer(0, 0) : nullptr;
    return surface != nullptr ? pfD3D_OK : pfD3DERR_NOTAVAILABLE;
}

pfHRESULT pfNullDevice::SetRenderTarget(uint32_t index, pfRenderSurface* surface)
{
    if (index >= 4 || (index == 0 && surface == nullptr))
        return pfD3DERR_INVALIDCALL;
    // The back buffer is stored as null, so GetRenderTarget asks for it afresh at index 0 and no
    // pointer to it is held here.
    m_RenderTargets[index] = surface == GetBackBuffer(0, 0) ? nullptr : surface;
    return pfD3D_OK;
}

// Succeeds whatever is held, null included, unlike GetRenderTarget.
pfHRESULT pfNullDevice::GetDepthStencilSurface(pfRenderSurface*& surface)
{
    surface = m_DepthStencil;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetSoftwareVertexProcessing(bool software)
{
    m_SoftwareVertexProcessing = software;
    return pfD3D_OK;
}
