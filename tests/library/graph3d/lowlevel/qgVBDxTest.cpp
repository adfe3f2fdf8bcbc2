// Tests of the vertex declarations, vertex and index buffers and their bank on the null device: layouts,
// locks, writers, draws, picking, the saved block and device loss.
#include "qgVBDx.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgReportCatch.h"
#include "qgVBCtrl.h"
#include "qkStreamBin.h"
#include "qmRay.h"
#include "shdFXDefines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bytes of a device buffer, read through a lock.
std::vector<uint8_t> BufferBytes(pfRenderBuffer* buffer)
{
    // The result stays empty for a null buffer or a refused lock, so a caller that indexes into it
    // must know that the lock can succeed.
    std::vector<uint8_t> bytes;
    void* data = nullptr;
    if (buffer == nullptr || buffer->Lock(0, 0, data, pfD3DLOCK_READONLY) != pfD3D_OK)
        return bytes;
    // The copy has to be complete before Unlock, as the locked pointer is good only until then.
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + buffer->GetLength());
    buffer->Unlock();
    return bytes;
}

// Every case runs on an engine of its own, so the bank's, the device's and the engine's counts
// start afresh. References held in a case's body are gone before TearDown destroys the engine.
class qgVBDxTest : public testing::Test
{
protected:
    void SetUp() override { m_Engine = qgEngineDx::Create(); }
    void TearDown() override { qgEngineDx::Destroy(); }
    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    qgVBCtrl& Bank() { return m_Engine->GetVBCtrl(); }

    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST(qgVBDeclaration, AFreshDeclarationHoldsOnlyTheEndMarker)
{
    qgVBDeclaration declaration;
    ASSERT_EQ(declaration.GetElements().size(), 1u);
    // Stream 0xFF with type 17 is Direct3D's own end marker for a list of vertex elements. It
    // counts as an element in GetElements.
    EXPECT_EQ(declaration.GetElements()[0].Stream, 0xFFu);
    EXPECT_EQ(declaration.GetElements()[0].Type, 17u);
    for (uint32_t s = 0; s < 8; ++s)
        EXPECT_EQ(declaration.GetStreamSize(s), 0u);
    // A usage that is not there answers type 17 and offset 0. Since 0 is also the offset of a
    // first element, only the type tells that the usage is absent.
    EXPECT_EQ(declaration.GetType(pfD3DDECLUSAGE_POSITION, 0), 17u);
    EXPECT_EQ(declaration.GetOffset(pfD3DDECLUSAGE_COLOR, 0), 0u);
    EXPECT_EQ(declaration.GetFVF(), 0u);
}

TEST(qgVBDeclaration, ElementsTakeTheirStreamsRunningSize)
{
    qgReportCatch reports;
    qgVBDeclaration d;
    // Three floats take bytes 0 to 11, the colour 12 to 15 and two floats 16 to 23, which gives
    // the offset of 16 and the stream size of 24 below.
    d.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    d.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    d.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    EXPECT_EQ(d.GetStreamSize(0), 24u);
    EXPECT_EQ(d.GetOffset(pfD3DDECLUSAGE_TEXCOORD, 0), 16u);
    // 0x142 is the sum of Direct3D's codes for a 3-D position (0x2), a diffuse colour (0x40) and
    // one texture set (0x100).
    EXPECT_EQ(d.GetFVF(), 0x142u);
    // The same element in another stream changes nothing.
    d.AddToStream(1, pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR, 0);
    // Three elements and the end marker make four. A usage and index pair is held once over all
    // streams, so stream 1 stays empty.
    EXPECT_EQ(d.GetElements().size(), 4u);
    EXPECT_EQ(d.GetStreamSize(1), 0u);
    // An unknown type and a stream above 7 are reported and refused; the declaration keeps its elements.
    d.AddToStream(1, 17, pfD3DDECLUSAGE_NORMAL, 0);
    EXPECT_TRUE(reports.Has("unknwon D3DDECLTYPE"));
    EXPECT_EQ(d.GetElements().size(), 4u);
    EXPECT_EQ(d.GetStreamSize(1), 0u);
    // The refused normal left no trace: looking it up still answers the absent type.
    EXPECT_EQ(d.GetType(pfD3DDECLUSAGE_NORMAL, 0), 17u);
    d.AddToStream(8, pfD3DDECLTYPE_FLOAT1, pfD3DDECLUSAGE_PSIZE, 0);
    EXPECT_EQ(d.GetElements().size(), 4u);
    // Type 16 is four 16-bit floats, 8 bytes, and the last real type; 17 marks an unused element
    // and has no size.
    EXPECT_EQ(qgVBDeclaration::GetTypeSize(16), 8u);
    EXPECT_EQ(qgVBDeclaration::GetTypeSize(17), 0u);
}

TEST(qgVBDx, TheMaskLaysTheVertexOut)
{
    // The strides can be added up from the parts. 0x10131 is 12 for the position, 12 for the
    // normal, 4 for the colour and 8 for two floats, 36 in all. In 0x20 bit 0 is clear, so the
    // position takes four floats: 16 + 4 = 20. 0x801 is 12 + 8 * 4 = 44.
    const struct
    {
        uint32_t m_Mask;
        uint32_t m_Stride;
        uint32_t m_FVF;
    } cases[] = {
        {0x21, 16, 0x42},        // position, diffuse at 12
        {0x10131, 36, 0x152},    // position, normal, diffuse, one set of two floats
        {0x20, 20, 0x44},        // pre-transformed with diffuse
        {0x10101, 20, 0x102},    // the puppet shadow's vertices
        {0x1, 12, 0x2},          // position only
        {0x5, 16, 0x100A},       // two blend weights' code: one weight
        {0xF1, 36, 0xF2},        // normal, point size, diffuse, specular
        {0x30201, 32, 0x30202},  // two sets: two floats, then four
        {0x801, 44, 0xFFFF0802}, // eight sets of one float
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Mask);
        EXPECT_EQ(qgVBDx::GetVertexSize(c.m_Mask), c.m_Stride);
    }
    // Refused: nine sets, and blend weights without a 3-D position.
    EXPECT_EQ(qgVBDx::GetVertexSize(0x901), 0u);
    // A size of 0 means that the mask has no layout.
    EXPECT_EQ(qgVBDx::GetVertexSize(0x4), 0u);
}

TEST_F(qgVBDxTest, CreationLaysOutCreatesLockedAndChoosesThePool)
{
    // The arguments are the vertex count, the usage, the format mask and the primitive type. Four
    // vertices of 16 bytes make the 64 bytes of the device buffer checked below.
    qgVBCtrl::Ref a = Bank().CreateVB(4, 0, 0x21, 4);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetStride(), 16u);
    EXPECT_EQ(a->GetDiffuseOffset(), 12u);
    EXPECT_EQ(a->GetFVF(), 0x42u);
    // A new buffer comes back locked, ready to be filled, so its creator has to unlock it.
    EXPECT_TRUE(a->IsLocked());
    pfRenderBuffer* buffer = Device().FindBuffer(a->GetDeviceBuffer());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetLength(), 64u);
    // A usage of 0 still reaches the device as 0x8, Direct3D's write-only flag.
    EXPECT_EQ(buffer->GetUsage(), 0x8u);
    EXPECT_EQ(buffer->GetPool(), uint32_t(pfD3DPOOL_MANAGED));
    // 0x800 is Direct3D's flag for a lock that does not hold the system-wide lock. It is the only
    // one a static buffer's first lock carries.
    EXPECT_EQ(buffer->GetLastLockFlags(), 0x800u);
    a->Unlock();

    // 0x208 is dynamic (0x200) with write-only (0x8). Direct3D allows no dynamic buffer in the
    // managed pool, so this one must go to the default pool.
    qgVBCtrl::Ref b = Bank().CreateVB(4, 0x208, 0x10131, 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetStride(), 36u);
    EXPECT_EQ(b->GetNormalOffset(), 12u);
    EXPECT_EQ(b->GetDiffuseOffset(), 24u);
    // The normal ends at 24 and the colour at 28, where the texture set's 8 bytes begin and fill
    // the stride of 36.
    EXPECT_EQ(b->GetTexCoordOffset(0), 28u);
    EXPECT_EQ(b->GetFVF(), 0x152u);
    buffer = Device().FindBuffer(b->GetDeviceBuffer());
    EXPECT_EQ(buffer->GetPool(), uint32_t(pfD3DPOOL_DEFAULT));
    // A dynamic buffer's first lock adds the discard flag, 0x2000, to the 0x800 of the static one.
    EXPECT_EQ(buffer->GetLastLockFlags(), 0x2800u);
    b->Unlock();

    qgReportCatch reports;
    // Nine texture sets and a count of zero each give an empty reference. The counts below show
    // that neither attempt left a buffer in the bank or on the device.
    EXPECT_FALSE(Bank().CreateVB(4, 0, 0x901, 4));
    EXPECT_FALSE(Bank().CreateVB(0, 0, 0x21, 4));
    EXPECT_EQ(Bank().GetCount(), 2u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_VertexBuffers, 2u);
}

TEST_F(qgVBDxTest, ADeclarationBufferTakesItsOffsetsAndIsZeroed)
{
    qgVBDeclaration d;
    d.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    d.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    d.AddIndexed(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR, 1);
    d.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 1);
    qgVBCtrl::Ref vb = Bank().CreateVBFromDeclaration(3, 0, d, 4);
    ASSERT_TRUE(vb);
    // A mask of 0 marks a buffer whose layout comes from a declaration.
    EXPECT_EQ(vb->GetFormatMask(), 0u);
    // Four floats end at 16, the two colours at 20 and 24, and texture set 1 at 32.
    EXPECT_EQ(vb->GetStride(), 32u);
    EXPECT_EQ(vb->GetDiffuseOffset(), 16u);
    EXPECT_EQ(vb->GetSpecularOffset(), 20u);
    EXPECT_EQ(vb->GetTexCoordOffset(1), 24u);
    // Set 0 is not in the declaration, and its offset reads 0 like that of any absent part here.
    EXPECT_EQ(vb->GetTexCoordOffset(0), 0u);
    // Texture set 1 without set 0 has no vertex format.
    EXPECT_EQ(vb->GetFVF(), 0u);
    const uint8_t* bytes = static_cast<const uint8_t*>(vb->GetLockedPointer());
    // Three vertices of 32 bytes are 96 bytes. They are read through the lock that creation left
    // open, before anything is written.
    for (uint32_t i = 0; i < 96; ++i)
        ASSERT_EQ(bytes[i], 0u) << i;
    vb->Unlock();
    // With no vertex format to set, activation has to bind a device declaration: the four elements
    // and the end marker.
    vb->Activate(0);
    EXPECT_NE(Device().GetVertexDeclaration(), nullptr);
    EXPECT_EQ(Device().GetVertexDeclaration()->GetElementCount(), 5u);
}

TEST_F(qgVBDxTest, LocksStayInsideTheBuffer)
{
    qgReportCatch reports;
    qgVBCtrl::Ref vb = Bank().CreateVB(100, 0, 0x21, 4);
    // The lock from creation has to go first, because a buffer that is locked refuses a second
    // lock, as the last attempt in this case shows.
    vb->Unlock();
    // Start 10, count 0: vertices 10 to 99.
    uint8_t* locked = static_cast<uint8_t*>(vb->Lock(10, 0, qgVBDx::LOCK_DISCARD));
    ASSERT_NE(locked, nullptr);
    pfRenderBuffer* buffer = Device().FindBuffer(vb->GetDeviceBuffer());
    ASSERT_NE(buffer, nullptr);
    // A static buffer drops the discard flag.
    EXPECT_EQ(buffer->GetLastLockFlags(), 0u);
    // Writers count from the start of the locked range: 89 is vertex 10 + 89 = 99, the last one.
    // 90 would be vertex 100, outside the buffer, so it is reported.
    vb->SetColor(89, 0x11223344);
    vb->SetColor(90, 0x55667788);
    EXPECT_TRUE(reports.Has("vertex 90"));
    vb->Unlock();
    uint32_t colour = 0;
    // Vertex 99 begins at byte 99 * 16 and its colour lies 12 bytes further on.
    std::memcpy(&colour, BufferBytes(buffer).data() + 99 * 16 + 12, 4);
    EXPECT_EQ(colour, 0x11223344u);
    // A start equal to the count leaves no vertex to lock. 90 + 11 = 101 passes the end by one,
    // while 90 + 10 = 100 just fits.
    EXPECT_EQ(vb->Lock(100, 0, 0), nullptr);
    EXPECT_EQ(vb->Lock(90, 11, 0), nullptr);
    EXPECT_NE(vb->Lock(90, 10, 0), nullptr);
    EXPECT_EQ(vb->Lock(0, 0, 0), nullptr);
    vb->Unlock();
    // Only the two locks that succeeded are counted; the refused ones and the lock made at
    // creation are not.
    EXPECT_EQ(vb->GetLockCount(), 2u);
}

TEST_F(qgVBDxTest, WritersPutEachPartAtItsOffset)
{
    // Mask 0x10121 puts the position at 0, the colour at 12 and two texture floats at 16, a stride
    // of 24. No Lock call is needed before the writers, as creation left the buffer locked.
    qgVBCtrl::Ref vb = Bank().CreateVB(2, 0, 0x10121, 4);
    vb->SetPosition(1, 1.0f, 2.0f, 3.0f);
    vb->SetColor(1, 0xFF00FF00);
    vb->SetTexCoord(1, 0.25f, 0.75f, 0);
    // One stride past the start is vertex 1, the one written above.
    const uint8_t* v = static_cast<const uint8_t*>(vb->GetLockedPointer()) + vb->GetStride();
    float f[3];
    std::memcpy(f, v, 12);
    EXPECT_EQ(f[2], 3.0f);
    uint32_t c;
    std::memcpy(&c, v + 12, 4);
    EXPECT_EQ(c, 0xFF00FF00u);
    std::memcpy(f, v + 16, 8);
    EXPECT_EQ(f[1], 0.75f);
    vb->Unlock();
}

TEST_F(qgVBDxTest, DrawsAreCountedAndStayInsideTheBuffer)
{
    qgReportCatch reports;
    qgVBCtrl::Ref vb = Bank().CreateVB(6, 0, 0x21, 4);
    vb->Unlock();
    // The whole list of recorded calls is compared below, so it must hold draws alone; Activate
    // adds nothing to it.
    Device().RecordCalls(true);
    vb->Activate(0);
    EXPECT_EQ(Device().GetStreamSource(0), vb->GetDeviceBuffer());
    EXPECT_EQ(Device().GetStreamStride(0), 16u);
    EXPECT_EQ(Device().GetFVF(), 0x42u);
    // Two triangles from vertex 0 use all 6 vertices. Two from vertex 3 would need 3 + 6 = 9, so
    // that draw is reported and never reaches the device or the counters.
    vb->Draw(0, 2);
    vb->Draw(3, 2);
    EXPECT_TRUE(reports.Has("past the buffer"));
    EXPECT_EQ(Device().GetCalls(), (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 2}}));
    EXPECT_EQ(m_Engine->GetPrimitiveCount(), 2u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, 1u);

    qgIBDx ib;
    // Like a vertex buffer, an index buffer can be written as soon as it is created and is
    // unlocked afterwards.
    ASSERT_TRUE(ib.Create(6, 0, qgIBDx::FORMAT_INDEX16));
    for (uint32_t i = 0; i < 6; ++i)
        ib.SetIndex(i, 5 - i);
    // The last valid index position is 5; position 6 is reported.
    ib.SetIndex(6, 0);
    EXPECT_TRUE(reports.Has("index 6"));
    ib.Unlock();
    pfRenderBuffer* indices = Device().FindBuffer(ib.GetDeviceBuffer());
    ASSERT_NE(indices, nullptr);
    // Six indices of 16 bits are 12 bytes. The first of them holds 5 because the loop wrote them
    // in reverse.
    EXPECT_EQ(indices->GetLength(), 12u);
    uint16_t first = 0;
    std::memcpy(&first, BufferBytes(indices).data(), 2);
    EXPECT_EQ(first, 5u);
    ib.Activate();
    // The vertex buffer activated earlier is still the stream source. The two triangles here add
    // to the two drawn before, so the engine's count becomes 4.
    m_Engine->DrawIndexedPrimitive(0, 0, 6, 0, 2, 4);
    EXPECT_EQ(Device().GetCalls().back(), (pfDeviceCall{pfDeviceCall::DrawIndexed, 4, 0, 2}));
    EXPECT_EQ(m_Engine->GetPrimitiveCount(), 4u);
    qgIBDx wide;
    // Three indices of 32 bits also make 12 bytes, and the dynamic usage again selects the default
    // pool.
    ASSERT_TRUE(wide.Create(3, 0x200, qgIBDx::FORMAT_INDEX32));
    EXPECT_EQ(Device().FindBuffer(wide.GetDeviceBuffer())->GetLength(), 12u);
    EXPECT_EQ(Device().FindBuffer(wide.GetDeviceBuffer())->GetPool(), uint32_t(pfD3DPOOL_DEFAULT));
    wide.Reset();
    EXPECT_EQ(wide.GetDeviceBuffer(), nullptr);
    EXPECT_EQ(wide.GetCount(), 0u);
}

TEST(qgVBDx, PrimitiveCountsFollowTheType)
{
    qgReportCatch reports;
    // Each row is a primitive type, a vertex count and the expected primitives. Lists divide and
    // drop the rest (7 / 3 = 2), a line strip takes one off, and triangle strips and fans take two
    // off. Counts too small for one primitive must give 0, not an unsigned number wrapped below
    // zero.
    const uint32_t cases[][3] = {{1, 7, 7}, {2, 7, 3}, {3, 7, 6}, {3, 0, 0}, {4, 7, 2},
                                 {5, 7, 5}, {5, 1, 0}, {6, 7, 5}, {6, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(qgVBDx::GetPrimitiveCount(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    EXPECT_EQ(qgVBDx::GetPrimitiveCount(7, 9), 0u);
    EXPECT_TRUE(reports.Has("Unknown ePrimitiveType"));
}

TEST_F(qgVBDxTest, IntersectAnswersTheNearestHitAndItsNormal)
{
    // Two triangle-list triangles facing a ray down the z axis: at z = 5 and at z = 2.
    qgVBCtrl::Ref vb = Bank().CreateVB(6, 0, 0x1, 4);
    const float z[2] = {5.0f, 2.0f};
    for (uint32_t t = 0; t < 2; ++t)
    {
        vb->SetPosition(3 * t, -1.0f, -1.0f, z[t]);
        vb->SetPosition(3 * t + 1, 1.0f, -1.0f, z[t]);
        vb->SetPosition(3 * t + 2, -1.0f, 1.0f, z[t]);
    }
    vb->Unlock();
    // The ray starts at z = 10, so the triangle at z = 5 is nearer than the one at z = 2, although
    // it is the first in the buffer. Its line passes inside both, as x + y = -1 is below the
    // slanted edge's 0.
    const qmRay ray(P3f(-0.5f, -0.5f, 10.0f), P3f(0.0f, 0.0f, -1.0f));
    P3f hit, normal;
    ASSERT_TRUE(vb->Intersect(hit, normal, ray));
    EXPECT_FLOAT_EQ(hit.z, 5.0f);
    // The normal is the plain cross product of two edges of length 2, so it has length 4 and not
    // 1. Either sign is accepted.
    EXPECT_FLOAT_EQ(normal.z, 4.0f * (normal.z > 0 ? 1.0f : -1.0f));
    // Intersect needs the vertices in memory but leaves no lock behind, whether it hits or not.
    EXPECT_FALSE(vb->IsLocked());
    // A ray that misses, and a buffer of lines.
    EXPECT_FALSE(vb->Intersect(hit, normal, qmRay(P3f(5.0f, 5.0f, 10.0f), P3f(0.0f, 0.0f, -1.0f))));
    // A miss still writes to the hit point, so callers must go by the returned value and not by
    // the point.
    EXPECT_EQ(hit.x, 15000.0f);
    // Type 2 is a line list, which has no triangles to hit, even though the same ray hit these
    // vertices before.
    vb->SetPrimitiveType(2);
    EXPECT_FALSE(vb->Intersect(hit, normal, ray));
    EXPECT_FALSE(vb->IsLocked());
}

TEST_F(qgVBDxTest, TheBankDropsOnlyWhatNobodyElseHolds)
{
    qgVBCtrl::Ref kept = Bank().CreateVB(3, 0, 0x1, 4);
    // The returned reference is dropped at once, which leaves the bank as the only holder.
    Bank().CreateVB(3, 0, 0x1, 4);
    EXPECT_EQ(Bank().GetCount(), 2u);
    // With false the device counts its managed buffers too.
    EXPECT_EQ(Device().GetBufferCount(false), 2u);
    Bank().RemoveUnused();
    EXPECT_EQ(Bank().GetCount(), 1u);
    EXPECT_EQ(Device().GetBufferCount(false), 1u);
    // A buffer that is not in the bank changes nothing.
    qgVBCtrl::Ref stranger = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgVBDx);
    Bank().Destroy(stranger);
    EXPECT_EQ(Bank().GetCount(), 1u);
    // Destroy takes the buffer out of the bank only. The device buffer lives on until the last
    // reference, held here, is reset.
    Bank().Destroy(kept);
    EXPECT_EQ(Bank().GetCount(), 0u);
    EXPECT_EQ(Device().GetBufferCount(false), 1u);
    kept.reset();
    EXPECT_EQ(Device().GetBufferCount(false), 0u);
}

TEST_F(qgVBDxTest, ASavedBufferLoadsBackWhole)
{
    qgVBDeclaration d;
    d.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    d.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    // The same layout is saved both ways, once from a mask and once from a declaration (mask 0),
    // so both loads can expect a stride of 16.
    for (uint32_t mask : {0x21u, 0u})
    {
        SCOPED_TRACE(mask);
        qgVBCtrl::Ref vb = mask != 0 ? Bank().CreateVB(3, 0x8, mask, 6) : Bank().CreateVBFromDeclaration(3, 0x8, d, 6);
        for (uint32_t i = 0; i < 3; ++i)
        {
            vb->SetPosition(i, float(i), 2.0f * float(i), 1.0f);
            vb->SetColor(i, 0xFF000000u | i);
        }
        vb->Unlock();
        qkStreamBin saved;
        saved.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(Bank().SerializeVB(vb, saved));
        // Elements take 8 bytes each. A mask buffer saves just the end marker, a declaration
        // buffer its two elements as well, so the blocks are 128 and 144 bytes long. The final 48
        // are the three vertices of 16 bytes.
        EXPECT_EQ(saved.GetLength(), 4u * 3 + 8 + 32 + 4 + 8 * (mask != 0 ? 1 : 3) + 16 + 48);
        saved.Seek(0, 0);
        saved.SetMode(qkSTREAM_MODE_READ);
        // The reference starts out on the saved buffer to show that reading puts a new one in its
        // place and does not refill the old.
        qgVBCtrl::Ref loaded = vb;
        ASSERT_TRUE(Bank().SerializeVB(loaded, saved));
        ASSERT_NE(loaded.get(), vb.get());
        EXPECT_EQ(loaded->GetPrimitiveType(), 6u);
        EXPECT_EQ(loaded->GetStride(), 16u);
        // A loaded buffer already has its vertices, so unlike a created one it comes back
        // unlocked.
        EXPECT_FALSE(loaded->IsLocked());
        EXPECT_EQ(BufferBytes(Device().FindBuffer(vb->GetDeviceBuffer())),
                  BufferBytes(Device().FindBuffer(loaded->GetDeviceBuffer())));
    }
}

TEST_F(qgVBDxTest, ABrokenBlockGivesNoBuffer)
{
    qgReportCatch reports;
    qgVBCtrl::Ref vb = Bank().CreateVB(2, 0, 0x21, 4);
    vb->Unlock();
    qkStreamBin saved;
    saved.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(vb->Serialize(saved));
    std::vector<uint8_t> good(static_cast<const uint8_t*>(saved.GetBuffer()),
                              static_cast<const uint8_t*>(saved.GetBuffer()) + saved.GetLength());
    // Each load gets a stream of its own, filled, rewound and then switched to reading.
    auto load = [&](const std::vector<uint8_t>& bytes) {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        stream.Write(bytes.data(), 1, uint32_t(bytes.size()));
        stream.Seek(0, 0);
        stream.SetMode(qkSTREAM_MODE_READ);
        return Bank().CreateVBFromStream(stream);
    };
    // The untouched block must load, or the refusals below would prove nothing about the patches.
    EXPECT_TRUE(load(good));
    // Taken after the good load, because the bank keeps that buffer although its reference is
    // already gone.
    const uint32_t before = Bank().GetCount();
    // The tag, version and mask fill bytes 0 to 11, the element count is at 52 and the elements
    // start at 56. A mask buffer has only the end marker there, so the next part starts at 64,
    // with the vertex count at 68 and the primitive type at 72.
    struct Patch
    {
        uint32_t m_Offset;
        uint32_t m_Value;
    };
    // The tag, the version, the element count, the end marker, a too-large count of vertices, a mask of
    // nine texture sets, a primitive type of 7, and a block cut in its vertices.
    const Patch patches[] = {{0, 0x42564751u + 1}, {4, 101},   {12 + 40, 66},   {12 + 44 + 2, 0x11FF},
                             {12 + 52 + 4, 1000},  {8, 0x901}, {12 + 52 + 8, 7}};
    for (const Patch& p : patches)
    {
        // A fresh copy for each patch keeps the other fields valid, so one broken value at a time
        // has to be enough for a refusal.
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + p.m_Offset, &p.m_Value, 4);
        EXPECT_FALSE(load(bad)) << p.m_Offset;
    }
    // One byte short leaves the last vertex incomplete.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    EXPECT_FALSE(load(cut));
    // A refused block must not leave a half-read buffer in the bank.
    EXPECT_EQ(Bank().GetCount(), before);
}

TEST(qgVBDxLoss, DynamicBuffersAreReleasedAndRestoredAcrossAReset)
{
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    // The null machine has to be chosen before InitDirect3D, which starts the device.
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    {
        // Everything that refers to the device or its buffers lives in this block and is gone
        // before the engine is destroyed.
        pfRenderDevice& device = engine->GetDevice();
        // The debug shapes' two and the screen quads' three dynamic buffers are there already, and the post
        // effects' quads where their library is loaded.
        const uint32_t before = device.GetBufferCount(true);
        EXPECT_GE(before, 5u);
        qgVBCtrl::Ref dynamic = engine->GetVBCtrl().CreateVB(8, 0x208, 0x21, 4);
        qgVBCtrl::Ref managed = engine->GetVBCtrl().CreateVB(8, 0, 0x21, 4);
        dynamic->Unlock();
        managed->Unlock();
        pfRenderBuffer* kept = managed->GetDeviceBuffer();
        // With true only default-pool buffers are counted, so the managed one adds nothing.
        EXPECT_EQ(device.GetBufferCount(true), before + 1u);
        // The device refuses a reset while a default-pool buffer lives: the engine releases it first.
        ASSERT_EQ(engine->ResetDevice(), pfD3D_OK);
        // The managed buffer keeps its device buffer through the reset, while the dynamic one is
        // released and made anew.
        EXPECT_EQ(managed->GetDeviceBuffer(), kept);
        ASSERT_NE(dynamic->GetDeviceBuffer(), nullptr);
        EXPECT_NE(device.FindBuffer(dynamic->GetDeviceBuffer()), nullptr);
        EXPECT_FALSE(dynamic->IsLocked());
        // The new device buffer does not have the old vertices; the dirty flag tells the owner to
        // fill it again.
        EXPECT_TRUE(dynamic->IsDirty());
        // Restore does nothing while the buffer lives.
        pfRenderBuffer* restored = dynamic->GetDeviceBuffer();
        dynamic->Restore();
        EXPECT_EQ(dynamic->GetDeviceBuffer(), restored);
        // End3D releases the device buffers of both pools, even though the references here still
        // hold their owners.
        engine->End3D();
        EXPECT_EQ(dynamic->GetDeviceBuffer(), nullptr);
        EXPECT_EQ(managed->GetDeviceBuffer(), nullptr);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
}

TEST(shdFXDefines, TheListIsAlwaysClosedByTheEmptyPair)
{
    shdFXDefines defines;
    EXPECT_EQ(defines.GetCount(), 0u);
    // The entry after the last pair can be read even in an empty list. Its null name ends the list
    // for a reader that is given no count.
    EXPECT_EQ(defines.GetDefines()[0].first, nullptr);
    defines.Add("SHADOW", "1");
    defines.Add("FOG", "0");
    EXPECT_EQ(defines.GetCount(), 2u);
    EXPECT_STREQ(defines.GetDefines()[1].first, "FOG");
    EXPECT_EQ(defines.GetDefines()[2].first, nullptr);
    EXPECT_EQ(defines.GetDefines()[2].second, nullptr);
}
