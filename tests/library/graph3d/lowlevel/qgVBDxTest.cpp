// Tests of the vertex buffers of the null device: their size, locking and what drawing hands the device.
#include "qgVBDx.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"

#include <gtest/gtest.h>

TEST(qgVBDx, TheVertexSizeFollowsTheFormatMask)
{
    EXPECT_EQ(qgVBDx::GetVertexSize(0x10101), 24u);
    EXPECT_EQ(qgVBDx::GetVertexSize(0x1), 12u);
    EXPECT_EQ(qgVBDx::GetVertexSize(0x30111), 44u);
    EXPECT_EQ(qgVBDx::GetVertexSize(0), 0u);
}

TEST(qgVBDx, ALockStaysInsideTheBufferAndIsNotTakenTwice)
{
    boost::shared_ptr<qgVBDx> buffer = qgVBCtrl::CreateVB(10, 0x208, 0x10101, 4);
    ASSERT_TRUE(buffer);
    EXPECT_FALSE(qgVBCtrl::CreateVB(0, 0x208, 0x10101, 4));
    EXPECT_EQ(buffer->Lock(240, 0, 0), nullptr);
    EXPECT_EQ(buffer->Lock(200, 48, 0), nullptr);
    void* whole = buffer->Lock(0, 0, qgVBDx::LOCK_DISCARD);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(buffer->Lock(0, 0, 0), nullptr);
    EXPECT_EQ(buffer->GetLastLockFlags(), qgVBDx::LOCK_DISCARD);
    buffer->Unlock();
    EXPECT_NE(buffer->Lock(216, 24, 0), nullptr);
    buffer->Unlock();
    EXPECT_EQ(buffer->GetLockCount(), 2u);
}

TEST(qgVBDx, DrawingGoesThroughTheEngineDevice)
{
    qgEngineDx* engine = qgEngineDx::Create();
    boost::shared_ptr<qgVBDx> buffer = qgVBCtrl::CreateVB(60, 0x208, 0x10101, 4);
    EXPECT_EQ(engine->GetDeviceCounters().m_VertexBuffers, 1u);
    buffer->Activate(0);
    EXPECT_EQ(engine->GetStreamSource(), buffer.get());
    EXPECT_EQ(engine->GetDeviceCounters().m_FVFSets, 0u);
    buffer->SetFVF(0x44);
    buffer->Activate(0);
    EXPECT_EQ(engine->GetFVF(), 0x44u);
    buffer->Draw(3, 7);
    EXPECT_EQ(engine->GetLastDraw()[0], 4u);
    EXPECT_EQ(engine->GetLastDraw()[1], 3u);
    EXPECT_EQ(engine->GetLastDraw()[2], 7u);
    EXPECT_EQ(engine->GetDeviceCounters().m_Primitives, 7u);
    // States out of range are not kept.
    engine->SetRenderState(300, 1);
    EXPECT_EQ(engine->GetRenderState(300), 0u);
    engine->SetTextureStageState(9, 1, 1);
    EXPECT_EQ(engine->GetTextureStageState(9, 1), 0u);
    qgEngineDx::Destroy();
}
