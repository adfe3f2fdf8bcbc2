// Tests of the billboard control on the null device: batching, buffer growth, the passes drawn, disabling and
// the scene graph's draw running the control in its passes.
#include "qgBillboardCtrl.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "sgActionCtrl.h"
#include "sgBillboard.h"
#include "sgGraphEngine.h"
#include "shdShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The control is one per process and keeps its batches: every test makes textures of its own, and the one
// engine lives for the whole suite so that the batches' buffers stay valid.
class qgBillboardCtrlTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { qgEngineDx::Create(); }
    static void TearDownTestSuite() { qgEngineDx::Destroy(); }
    void SetUp() override
    {
        m_Control = qgBillboardCtrl::GetInstance();
        Device().RecordCalls(true);
        Device().ClearCalls();
    }
    void TearDown() override
    {
        Device().RecordCalls(false);
        m_Control->SetEnabled(true);
    }
    static pfRenderDevice& Device() { return qgEngineDx::Get()->GetDevice(); }
    static boost::shared_ptr<qgTextureDx> Texture() { return qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "tree"); }
    // The draw calls recorded since the last clear.
    static std::vector<pfDeviceCall> Draws()
    {
        std::vector<pfDeviceCall> draws;
        for (const pfDeviceCall& call : Device().GetCalls())
            if (call.m_Kind == pfDeviceCall::Draw)
                draws.push_back(call);
        return draws;
    }
    // n billboards of one kind and texture submitted in a pass, filled and drawn.
    void Frame(std::vector<std::unique_ptr<sgBillboard>>& nodes, qgRenderContext& context)
    {
        m_Control->ClearFrameLists(context);
        for (auto& node : nodes)
            node->Draw(context);
        m_Control->Fill(context);
        m_Control->Draw(context);
    }
    static std::vector<std::unique_ptr<sgBillboard>> Nodes(uint32_t n, uint32_t kind,
                                                           const boost::shared_ptr<qgTextureDx>& texture)
    {
        std::vector<std::unique_ptr<sgBillboard>> nodes;
        for (uint32_t i = 0; i < n; ++i)
        {
            nodes.push_back(std::make_unique<sgBillboard>());
            nodes.back()->m_ShaderKind = kind;
            nodes.back()->m_Texture = texture;
            nodes.back()->m_Centre = P3f(float(i) * 100.0f, 0.0f, 0.0f);
        }
        return nodes;
    }

    qgBillboardCtrl* m_Control = nullptr;
};

} // namespace

TEST_F(qgBillboardCtrlTest, BatchesByShaderKindAndTexture)
{
    struct Case
    {
        uint32_t kind1;
        bool sameTexture;
        uint32_t kind2;
        uint32_t newBatches;
    };
    const Case cases[] = {
        {0, true, 0, 1},  // one kind and texture share a batch
        {0, true, 1, 2},  // kinds 0 and 1 make two, though their shader is the same
        {2, false, 2, 2}, // two textures make two
    };
    for (const Case& c : cases)
    {
        const boost::shared_ptr<qgTextureDx> t1 = Texture();
        const boost::shared_ptr<qgTextureDx> t2 = c.sameTexture ? t1 : Texture();
        const uint32_t before = m_Control->GetBatchCount();
        sgBillboard first;
        first.m_ShaderKind = c.kind1;
        first.m_Texture = t1;
        sgBillboard second;
        second.m_ShaderKind = c.kind2;
        second.m_Texture = t2;
        EXPECT_EQ(first.m_BatchIndex, -1);
        m_Control->Register(first);
        m_Control->Register(second);
        EXPECT_EQ(m_Control->GetBatchCount() - before, c.newBatches);
        EXPECT_EQ(first.m_BatchIndex, int32_t(before));
        EXPECT_EQ(second.m_BatchIndex, int32_t(before + c.newBatches - 1));
        EXPECT_EQ(m_Control->GetBatch(uint32_t(second.m_BatchIndex)).m_ShaderKind, c.kind2);
    }
    EXPECT_EQ(m_Control->GetShaderSlot(0), m_Control->GetShaderSlot(1));
    EXPECT_EQ(m_Control->GetShaderSlot(0)->GetPassMask(), 4u);
    EXPECT_EQ(m_Control->GetShaderSlot(2)->GetPassMask(), 2u);
}

TEST_F(qgBillboardCtrlTest, FillGrowsTheBufferAndDrawsOneCallABatch)
{
    qgRenderContext additive;
    additive.m_PassKind = 4;
    const boost::shared_ptr<qgTextureDx> texture = Texture();
    auto three = Nodes(3, 0, texture);
    Frame(three, additive);
    const qgBillboardCtrl::Batch& batch = m_Control->GetBatch(uint32_t(three[0]->m_BatchIndex));
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), 50u); // max(3, 0 + 50)
    EXPECT_FALSE(batch.m_Locked);
    EXPECT_FALSE(batch.m_Buffer->IsLocked());
    EXPECT_EQ(Draws(), (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 6}}));
    EXPECT_EQ(Device().GetStreamSource(0), batch.m_Buffer->GetDeviceBuffer());

    // The same buffer again: locked with discard for the three.
    Device().ClearCalls();
    Frame(three, additive);
    EXPECT_EQ(batch.m_Buffer->GetLastLockFlags(), qgBillboardCtrl::LOCK_DISCARD_NOSYSLOCK);
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), 50u);

    // Sixty outgrow it: max(60, 50 + 50).
    Device().ClearCalls();
    auto sixty = Nodes(60, 0, texture);
    Frame(sixty, additive);
    const qgBillboardCtrl::Batch& grown = m_Control->GetBatch(uint32_t(sixty[0]->m_BatchIndex));
    EXPECT_EQ(sixty[0]->m_BatchIndex, three[0]->m_BatchIndex);
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(grown), 100u);
    EXPECT_EQ(Draws(), (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 120}}));
    // The vertices the nodes wrote, 24 bytes each: the second billboard's first corner is its centre less
    // both half-axes, white, at texture coordinates (0, 1).
    ASSERT_EQ(grown.m_Buffer->GetDeclaration().GetStreamSize(0), 24u);
    pfRenderBuffer* buffer = grown.m_Buffer->GetDeviceBuffer();
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, pfD3DLOCK_READONLY), pfD3D_OK);
    float vertex[6];
    std::memcpy(vertex, static_cast<const uint8_t*>(data) + 6 * 24, sizeof(vertex));
    buffer->Unlock();
    EXPECT_EQ(std::vector<float>(vertex, vertex + 3), (std::vector<float>{50.0f, 0.0f, -50.0f}));
    uint32_t colour = 0;
    std::memcpy(&colour, &vertex[3], 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(vertex[4], 0.0f);
    EXPECT_EQ(vertex[5], 1.0f);
}

TEST_F(qgBillboardCtrlTest, NothingIsDrawnForAnEmptyListAnotherPassOrWhenDisabled)
{
    qgRenderContext blended;
    blended.m_PassKind = 2;
    qgRenderContext additive;
    additive.m_PassKind = 4;
    auto nodes = Nodes(2, 2, Texture());
    Frame(nodes, blended);
    ASSERT_EQ(Draws().size(), 1u);
    const uint32_t index = uint32_t(nodes[0]->m_BatchIndex);

    struct Case
    {
        const char* what;
        bool submit;
        bool enabled;
        qgRenderContext* context;
        size_t draws;
    };
    Case cases[] = {
        {"submitted again", true, true, &blended, 1},
        {"an empty frame list, though the batch has a buffer", false, true, &blended, 0},
        {"the additive pass does not draw the blended kind", true, true, &additive, 0},
        {"disabled", true, false, &blended, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Device().ClearCalls();
        m_Control->SetEnabled(c.enabled);
        m_Control->ClearFrameLists(*c.context);
        if (c.submit)
            for (auto& node : nodes)
                node->Draw(*c.context);
        m_Control->Fill(*c.context);
        m_Control->Draw(*c.context);
        EXPECT_EQ(Draws().size(), c.draws);
        // Registration and frame lists go on while disabled.
        EXPECT_EQ(m_Control->GetBatch(index).m_FrameList.size(), c.submit ? 2u : 0u);
    }
}

TEST_F(qgBillboardCtrlTest, TheSceneGraphsPassesSubmitFillAndDrawEachBatchInItsOwnPass)
{
    sgGraphEngine::AddPassSteps(&qgBillboardCtrl::OpenPass, &qgBillboardCtrl::ClosePass);
    sgActionCtrl actions(49);
    sgGraphEngine engine(&actions);
    const boost::shared_ptr<qgTextureDx> texture = Texture();
    // Three blended billboards and two additive ones, children of the root (which owns them).
    const uint32_t kinds[] = {2, 0, 2, 0, 2};
    std::vector<sgBillboard*> nodes;
    for (uint32_t i = 0; i < 5; ++i)
    {
        sgBillboard* node = qkNEW(sgNode::s_MemCategory, sgBillboard);
        node->m_ShaderKind = kinds[i];
        node->m_Texture = texture;
        node->SetFather(engine.GetRoot());
        nodes.push_back(node);
    }
    EXPECT_EQ(nodes[0]->GetPassMask(), 2u);
    EXPECT_EQ(nodes[1]->GetPassMask(), 4u);
    qgRenderContext context;
    const sgPassList passes = {{1, false, nullptr}, {2, true, nullptr}, {4, false, nullptr}};
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        Device().ClearCalls();
        ASSERT_TRUE(engine.Draw(context, passes));
        // One draw a batch, in its pass: the blended three in pass 2, the additive two in pass 4; the next frame
        // draws as many again, as each pass empties its batches' lists first.
        EXPECT_EQ(Draws(), (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 6}, {pfDeviceCall::Draw, 4, 0, 4}}));
    }
    EXPECT_EQ(context.m_PassKind, 1u);
    sgGraphEngine::RemovePassSteps(&qgBillboardCtrl::OpenPass, &qgBillboardCtrl::ClosePass);
}

// A batch that grows from none to ten billboards gets room for 50; to 120 then, room for 120.
TEST_F(qgBillboardCtrlTest, ABatchGrowsToFiftyThenToTheCountBeyondFiftyMore)
{
    qgRenderContext blended;
    blended.m_PassKind = 2;
    const boost::shared_ptr<qgTextureDx> texture = Texture();
    const struct
    {
        uint32_t billboards, capacity;
    } steps[] = {{10, 50}, {50, 50}, {120, 120}, {60, 120}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.billboards);
        Device().ClearCalls();
        auto nodes = Nodes(step.billboards, 2, texture);
        Frame(nodes, blended);
        const qgBillboardCtrl::Batch& batch = m_Control->GetBatch(uint32_t(nodes[0]->m_BatchIndex));
        EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), step.capacity);
        EXPECT_EQ(Draws(), (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 2 * step.billboards}}));
    }
}

// A reservation sizes a batch's first buffer: billboards coming into view later fill it without a new one (the
// growth rule still holds beyond it).
TEST_F(qgBillboardCtrlTest, AReservedBatchMakesItsBufferOnceForTheCountReserved)
{
    qgRenderContext additive;
    additive.m_PassKind = 4;
    const boost::shared_ptr<qgTextureDx> texture = Texture();
    const uint32_t before = m_Control->GetBatchCount();
    m_Control->Reserve(1, texture, 120);
    m_Control->Reserve(1, texture, 80);
    ASSERT_EQ(m_Control->GetBatchCount(), before + 1);
    const qgBillboardCtrl::Batch& batch = m_Control->GetBatch(before);
    EXPECT_EQ(batch.m_Reserved, 120u);
    auto three = Nodes(3, 1, texture);
    Frame(three, additive);
    EXPECT_EQ(three[0]->m_BatchIndex, int32_t(before));
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), 120u);
    const qgVBDx* first = batch.m_Buffer.get();
    auto hundred = Nodes(100, 1, texture);
    const uint64_t allocations = qkMem::Get()->GetHeap(qkMEM_CAT_DEFAULT)->GetStats().m_AllocCount;
    Frame(hundred, additive);
    EXPECT_EQ(batch.m_Buffer.get(), first);
    EXPECT_EQ(qkMem::Get()->GetHeap(qkMEM_CAT_DEFAULT)->GetStats().m_AllocCount, allocations);
    EXPECT_EQ(Draws().back(), (pfDeviceCall{pfDeviceCall::Draw, 4, 0, 200}));
    // Beyond it, max(n, c + 50).
    auto more = Nodes(130, 1, texture);
    Frame(more, additive);
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), 170u);
}

namespace {

// Engines that end and start again under the one control.
class qgBillboardCtrlEnginesTest : public testing::Test
{
protected:
    void TearDown() override { qgEngineDx::Destroy(); }
};

} // namespace

// A batch's buffer made by an engine that has ended belonged to that engine's device: the next engine's fill
// forgets it (never touching or releasing it) and makes one of its own, which its device draws.
TEST_F(qgBillboardCtrlEnginesTest, ABatchFilledByAnEndedEngineMakesItsBufferAgainOnTheNext)
{
    qgBillboardCtrl* control = qgBillboardCtrl::GetInstance();
    qgRenderContext blended;
    blended.m_PassKind = 2;
    qgEngineDx::Create();
    const boost::shared_ptr<qgTextureDx> texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "tree");
    std::vector<std::unique_ptr<sgBillboard>> nodes;
    for (uint32_t i = 0; i < 3; ++i)
    {
        nodes.push_back(std::make_unique<sgBillboard>());
        nodes.back()->m_ShaderKind = 2;
        nodes.back()->m_Texture = texture;
    }
    auto frame = [&] {
        control->ClearFrameLists(blended);
        for (auto& node : nodes)
            node->Draw(blended);
        control->Fill(blended);
        control->Draw(blended);
    };
    frame();
    const qgBillboardCtrl::Batch& batch = control->GetBatch(uint32_t(nodes[0]->m_BatchIndex));
    ASSERT_TRUE(batch.m_Buffer);
    EXPECT_EQ(batch.m_Device, &qgEngineDx::Get()->GetDevice());
    qgEngineDx::Destroy();

    qgEngineDx::Create();
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    device.RecordCalls(true);
    frame();
    ASSERT_TRUE(batch.m_Buffer);
    EXPECT_EQ(batch.m_Device, &device);
    EXPECT_NE(device.FindBuffer(batch.m_Buffer->GetDeviceBuffer()), nullptr);
    EXPECT_EQ(qgBillboardCtrl::GetCapacity(batch), 50u);
    std::vector<pfDeviceCall> draws;
    for (const pfDeviceCall& call : device.GetCalls())
        if (call.m_Kind == pfDeviceCall::Draw)
            draws.push_back(call);
    EXPECT_EQ(draws, (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 6}}));
    device.RecordCalls(false);
}

// Each of a billboard's six vertices: its corner of the centre and the half-axes (bottom-left, top-left,
// bottom-right, then bottom-right, top-left, top-right), its colour and its texture coordinates.
TEST_F(qgBillboardCtrlTest, TheSixVerticesAreTheTwoTrianglesOfTheCorners)
{
    qgRenderContext additive;
    additive.m_PassKind = 4;
    auto one = Nodes(1, 0, Texture());
    one[0]->m_Centre = P3f(10.0f, 20.0f, 30.0f);
    one[0]->m_Right = P3f(2.0f, 0.5f, 0.0f);
    one[0]->m_Up = P3f(0.0f, 0.25f, 4.0f);
    one[0]->m_Colour = 0x80402010u;
    Frame(one, additive);
    const qgBillboardCtrl::Batch& batch = m_Control->GetBatch(uint32_t(one[0]->m_BatchIndex));
    ASSERT_EQ(batch.m_Buffer->GetDeclaration().GetStreamSize(0), 24u);
    pfRenderBuffer* buffer = batch.m_Buffer->GetDeviceBuffer();
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, pfD3DLOCK_READONLY), pfD3D_OK);
    float vertices[6][6];
    std::memcpy(vertices, data, sizeof(vertices));
    buffer->Unlock();
    const struct
    {
        float m_Right, m_Up, m_U, m_V;
    } corners[6] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};
    for (uint32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const float r = corners[i].m_Right, u = corners[i].m_Up;
        EXPECT_EQ(vertices[i][0], 10.0f + r * 2.0f);
        EXPECT_EQ(vertices[i][1], 20.0f + r * 0.5f + u * 0.25f);
        EXPECT_EQ(vertices[i][2], 30.0f + u * 4.0f);
        uint32_t colour = 0;
        std::memcpy(&colour, &vertices[i][3], 4);
        EXPECT_EQ(colour, 0x80402010u);
        EXPECT_EQ(vertices[i][4], corners[i].m_U);
        EXPECT_EQ(vertices[i][5], corners[i].m_V);
    }
}
