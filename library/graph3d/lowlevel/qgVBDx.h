// qgVBDx: a vertex buffer of the render engine, laid out from a vertex-format mask or a declaration.
#pragma once

#include "qgBufferEpoch.h"
#include "qgVBDeclaration.h"

#include <cstdint>

struct P3f;
class pfRenderBuffer;
class qkStreamIO;
class qmRay;

// One vertex buffer on the engine's device, with its layout (offsets of position, normal, colours and
// texture sets), its locks and writers, its draw, triangle picking, saving and loading, and release and
// restore around a lost device. Made by the engine's bank (qgVBCtrl) and created locked.
//
// The vertex-format mask: bit 0 a 3-D position (else a pre-transformed one), bits 1-3 blend weights, bit 4
// a normal, bit 7 a point size, bit 5 a diffuse and bit 6 a specular colour, bits 8-11 the number of texture
// sets (at most 8), and from bit 16 two bits per set giving its floats less one.
class qgVBDx
{
public:
    // Creation flags: the device usage bits, among them the dynamic one, which also chooses the pool.
    static constexpr uint32_t USAGE_BITS = 0x3F8;
    static constexpr uint32_t USAGE_WRITEONLY = 0x8;
    static constexpr uint32_t USAGE_DYNAMIC = 0x200;
    static constexpr uint32_t LOCK_NOSYSLOCK = 0x800;
    static constexpr uint32_t LOCK_NOOVERWRITE = 0x1000;
    static constexpr uint32_t LOCK_DISCARD = 0x2000;

    qgVBDx();
    virtual ~qgVBDx();
    qgVBDx(const qgVBDx&) = delete;
    qgVBDx& operator=(const qgVBDx&) = delete;

    // The bytes of a vertex of a mask (0 for a mask the buffers refuse).
    static uint32_t GetVertexSize(uint32_t mask);
    // The primitives of a vertex count (error -1, "Unknown ePrimitiveType", and 0 for an unknown type).
    static uint32_t GetPrimitiveCount(uint32_t primitiveType, uint32_t vertexCount);

    virtual void Init();
    // Lays the buffer out from the mask and creates it, locked over its whole length; false, with a report,
    // for more than 8 texture sets, blend weights without a 3-D position, or a buffer the device refuses.
    bool Create(uint32_t count, uint32_t usage, uint32_t mask, uint32_t primitiveType);
    // The same from a declaration's stream; the locked bytes are zero.
    bool CreateFromDeclaration(uint32_t count, uint32_t usage, const qgVBDeclaration& declaration, uint32_t streamIndex,
                               uint32_t primitiveType);
    virtual void Destroy();
    // The block "QGVB", version 100. Loading checks every field and makes the buffer only from a whole,
    // sound block (false otherwise, with a report).
    virtual bool Serialize(qkStreamIO& stream);
    // Locks count vertices (0: up to the last) from start; the discard and no-overwrite flags only hold for
    // a dynamic buffer. A range past the buffer is reported and refused (null).
    virtual void* Lock(uint32_t start, uint32_t count, uint32_t flags);
    virtual void Unlock();
    virtual void MarkDirty() { m_Dirty = true; }
    // The hit nearest along the ray among the buffer's triangles, with that triangle's unnormalised normal.
    virtual bool Intersect(P3f& hitPoint, P3f& normal, const qmRay& ray);
    // Draws from the start vertex, counted in the engine's frame statistics.
    virtual void Draw(uint32_t startVertex, uint32_t primitiveCount);
    virtual void ReleaseBuffer();
    // Lets go of the device buffer without releasing it, for a buffer whose device has ended (that device
    // freed it); Restore makes a new one.
    void Forget()
    {
        qgBufferEpoch::Change();
        m_Buffer = nullptr;
        m_Locked = nullptr;
        m_LockedCount = 0;
    }
    virtual void Restore();
    // Binds the buffer to a stream, with its vertex format or declaration.
    void Activate(uint32_t stream);
    pfRenderVertexDeclaration* GetVertexDeclaration() { return m_Declaration.GetD3DDeclaration(); }

    // Writers into the locked range: vertex i of the lock. An index past the lock is reported and refused.
    void SetPosition(uint32_t i, float x, float y, float z);
    void SetPosition4(uint32_t i, float x, float y, float z, float w);
    void SetColor(uint32_t i, uint32_t colour);
    // The vertex's normal; nothing in a format without normals.
    void SetNormal(uint32_t i, float x, float y, float z);
    void SetTexCoord(uint32_t i, float u, float v, uint32_t set);
    // The bytes of vertices first to first + count - 1 of the lock, for a writer that fills whole vertices at
    // once; null when they are not all inside it.
    uint8_t* GetLockedVertices(uint32_t first, uint32_t count) const
    {
        if (m_Locked == nullptr || first > m_LockedCount || count > m_LockedCount - first)
            return nullptr;
        return m_Locked + size_t(first) * m_Stride;
    }

    uint32_t GetVertexCount() const { return m_Count; }
    uint32_t GetPrimitiveType() const { return m_PrimitiveType; }
    void SetPrimitiveType(uint32_t type) { m_PrimitiveType = type; }
    uint32_t GetFormatMask() const { return m_Mask; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetStreamIndex() const { return m_StreamIndex; }
    uint32_t GetFVF() const { return m_FVF; }
    uint32_t GetStride() const { return m_Stride; }
    uint32_t GetWeightCount() const { return m_WeightCount; }
    uint32_t GetPositionOffset() const { return m_PositionOffset; }
    uint32_t GetWeightsOffset() const { return m_WeightsOffset; }
    uint32_t GetNormalOffset() const { return m_NormalOffset; }
    uint32_t GetPointSizeOffset() const { return m_PointSizeOffset; }
    uint32_t GetDiffuseOffset() const { return m_DiffuseOffset; }
    uint32_t GetSpecularOffset() const { return m_SpecularOffset; }
    uint32_t GetTexCoordOffset(uint32_t set) const { return set < 8 ? m_TexCoordOffset[set] : 0; }
    const qgVBDeclaration& GetDeclaration() const { return m_Declaration; }
    bool IsDirty() const { return m_Dirty; }
    bool IsDynamic() const { return (m_Usage & USAGE_DYNAMIC) != 0; }
    void* GetLockedPointer() const { return m_Locked; }
    bool IsLocked() const { return m_Locked != nullptr; }
    // The flags of the last Lock and how many Lock calls took the buffer (the creation's lock is not one).
    uint32_t GetLastLockFlags() const { return m_LastLockFlags; }
    uint32_t GetLockCount() const { return m_LockCount; }
    pfRenderBuffer* GetDeviceBuffer() const { return m_Buffer; }

private:
    bool MakeDeviceBuffer();
    // Vertex i of the lock at the offset, with room for the bytes; null (reported) otherwise.
    uint8_t* At(uint32_t i, uint32_t offset, uint32_t bytes);

    uint32_t m_Count = 0;
    uint32_t m_PrimitiveType = 5;
    uint32_t m_Mask = 0;
    qgVBDeclaration m_Declaration;
    uint32_t m_Usage = 0;
    uint32_t m_StreamIndex = 0;
    uint8_t* m_Locked = nullptr;
    uint32_t m_LockedCount = 0;
    uint32_t m_FVF = 0;
    uint32_t m_Stride = 0;
    uint32_t m_WeightCount = 0;
    uint32_t m_PositionOffset = 0;
    uint32_t m_PretransformedOffset = 0;
    uint32_t m_WeightsOffset = 0;
    uint32_t m_NormalOffset = 0;
    uint32_t m_PointSizeOffset = 0;
    uint32_t m_DiffuseOffset = 0;
    uint32_t m_SpecularOffset = 0;
    uint32_t m_TexCoordOffset[8] = {};
    pfRenderBuffer* m_Buffer = nullptr;
    bool m_Dirty = true;
    uint32_t m_LastLockFlags = 0;
    uint32_t m_LockCount = 0;
};
