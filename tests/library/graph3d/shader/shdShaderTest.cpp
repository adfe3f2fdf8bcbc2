// Tests of the base shader on the engine's null device: buffers filled from a mesh part and repeated for
// instances, the passes drawn one by one, the settings records, copies and dumps; and device listeners.
#include "shdShader.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgDeviceListener.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The first four are element types, the first argument of qgVBDeclaration::Add; the rest are
// usages, the second. The two groups share numbers: FLOAT3 and BLENDINDICES are both 2, so swapped
// arguments still compile and declare a different element.
enum : uint32_t
{
    FLOAT2 = 1,
    FLOAT3 = 2,
    COLOR = 4,
    UBYTE4 = 5,
    POSITION = 0,
    BLENDWEIGHT = 1,
    BLENDINDICES = 2,
    NORMAL = 3,
    TEXCOORD = 5,
    TANGENT = 6,
};

class shdShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The null machine has to be chosen before InitDirect3D, which makes the device on it.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    // Runs even when an ASSERT in SetUp fails, so the engine made there does not stay behind for
    // the next test.
    void TearDown() override { qgEngineDx::Destroy(); }

    // A mesh of n vertices: vertex i at (i, 2i, 3i), normal up, texture set 1 at (i, -i), colour 0xFF000000 + i.
    static qgTriMeshdata Mesh(uint32_t n)
    {
        qgTriMeshdata mesh;
        for (uint32_t i = 0; i < n; ++i)
        {
            mesh.m_Positions.push_back(P3f(float(i), float(2 * i), float(3 * i)));
            mesh.m_Normals.push_back(P3f(0.0f, 0.0f, 1.0f));
            // Set 1 alone is filled and set 0 stays empty, so a declaration with TEXCOORD 0 has to
            // be mapped to set 1 first. The minus sign makes swapped u and v visible.
            mesh.m_TexCoords[1].push_back(P2f(float(i), -float(i)));
            mesh.m_Colors.push_back(0xFF000000u + i);
        }
        return mesh;
    }
    // Returns the whole buffer as values of T. The bytes are copied out before Unlock, because the
    // locked pointer is valid only until then.
    template <class T> static std::vector<T> Read(pfRenderBuffer* buffer)
    {
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, data, pfD3DLOCK_READONLY), pfD3D_OK);
        std::vector<T> values(buffer->GetLength() / sizeof(T));
        std::memcpy(values.data(), data, values.size() * sizeof(T));
        buffer->Unlock();
        return values;
    }
    static boost::shared_ptr<shdPass> Pass(bool enabled, uint32_t marker)
    {
        boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
        pass->SetEnabled(enabled);
        // Float 16 of the material serves as a tag: the drawing test reads it back from the engine
        // to see which pass was activated, and the copy test to see that the material came along.
        pass->GetMaterial()[16] = float(marker);
        return pass;
    }

    qgEngineDx* m_Engine = nullptr;
};

TEST_F(shdShaderTest, InstancedBuffersRepeatThePartWithItsInstanceInTheBlendIndices)
{
    qgTriMeshdata mesh = Mesh(20);
    mesh.m_Indices = {0, 1, 2, 10, 11, 12};
    shdShader shader;
    shader.GetDeclaration().Add(FLOAT3, POSITION);
    shader.GetDeclaration().Add(UBYTE4, BLENDINDICES);
    // Vertices 10 to 19, last one included, and indices 3 up to but not including 6, which are 10,
    // 11, 12.
    shdMeshPart part{&mesh, 10, 19, 3, 6};
    shader.CreateBuffer(part, 3);
    ASSERT_EQ(shader.GetIndexBuffers().size(), 1u);
    ASSERT_EQ(shader.GetVertexBuffers().size(), 1u);
    EXPECT_EQ(shader.GetIndexBuffers()[0]->GetFormat(), qgIBDx::FORMAT_INDEX16);
    // The part's indices are rebased to its first vertex, then moved by 10 for each copy: 10
    // becomes 0, 10 and 20.
    EXPECT_EQ(Read<uint16_t>(shader.GetIndexBuffers()[0]->GetDeviceBuffer()),
              (std::vector<uint16_t>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
    const std::vector<uint32_t> words = Read<uint32_t>(shader.GetVertexBuffers()[0]->GetDeviceBuffer());
    // Three copies of ten vertices, each of 12 bytes of position and 4 of blend indices, so four
    // words.
    ASSERT_EQ(words.size(), 30u * 4);
    for (uint32_t copy = 0; copy < 3; ++copy)
        for (uint32_t v = 0; v < 10; ++v)
        {
            const uint32_t* vertex = &words[(copy * 10 + v) * 4];
            float x = 0;
            std::memcpy(&x, vertex, 4);
            EXPECT_EQ(x, float(10 + v));
            // The copy's number fills all four bytes of the UBYTE4: 0x02020202 for copy 2.
            EXPECT_EQ(vertex[3], copy * 0x01010101u);
        }
}

TEST_F(shdShaderTest, CopiesPastSixteenBitsOfVerticesTakeWideIndices)
{
    qgTriMeshdata mesh = Mesh(300);
    mesh.m_Indices = {0, 1, 299};
    // The two counts lie on either side of the limit: 218 x 300 = 65400 vertices can still be
    // numbered in 16 bits, 219 x 300 = 65700 cannot.
    for (uint32_t count : {218u, 219u})
    {
        SCOPED_TRACE(count);
        shdShader shader;
        shader.GetDeclaration().Add(FLOAT3, POSITION);
        shader.CreateBuffer(shdMeshPart{&mesh, 0, 299, 0, 3}, count);
        ASSERT_EQ(shader.GetIndexBuffers().size(), 1u);
        const bool wide = count * 300 > 65536;
        EXPECT_EQ(shader.GetIndexBuffers()[0]->GetFormat(), wide ? qgIBDx::FORMAT_INDEX32 : qgIBDx::FORMAT_INDEX16);
        if (wide)
        {
            // The last index belongs to the last copy: 300 x 218 + 299 = 65699, which would be cut
            // short in 16 bits.
            EXPECT_EQ(Read<uint32_t>(shader.GetIndexBuffers()[0]->GetDeviceBuffer()).back(), 300u * (count - 1) + 299);
        }
    }
}

TEST_F(shdShaderTest, EachElementOfTheDeclarationTakesItsStream)
{
    qgTriMeshdata mesh = Mesh(4);
    shdShader shader;
    qgVBDeclaration& declaration = shader.GetDeclaration();
    declaration.Add(FLOAT3, POSITION);
    declaration.Add(COLOR, NORMAL);
    declaration.AddIndexed(FLOAT2, TEXCOORD, 0);
    // Usage 10 is Direct3D's colour usage. It stands as a number because COLOR above is the
    // element type.
    declaration.Add(COLOR, 10);
    // Coordinate pair 0 of the vertex reads the mesh's set 1, the one that Mesh fills.
    shader.SetTexCoordMap(0, 1);
    // The range starts at vertex 1, so vertex v of the buffer holds vertex v + 1 of the mesh. The
    // part has no indices.
    shader.CreateBuffer(shdMeshPart{&mesh, 1, 3, 0, 0}, 1);
    const std::vector<uint32_t> words = Read<uint32_t>(shader.GetVertexBuffers()[0]->GetDeviceBuffer());
    // Seven words a vertex: three of position, one of packed normal, two of coordinates and one of
    // colour.
    ASSERT_EQ(words.size(), 3u * 7);
    for (uint32_t v = 0; v < 3; ++v)
    {
        const uint32_t* vertex = &words[v * 7];
        // A component c is packed as (c + 1) / 2 x 255, cut to a whole number: 0 gives 0x7F and 1
        // gives 0xFF, with the alpha byte full.
        EXPECT_EQ(vertex[3], 0xFF7F7FFFu) << "the normal (0, 0, 1) as a colour";
        float uv[2];
        std::memcpy(uv, vertex + 4, 8);
        EXPECT_EQ(uv[0], float(v + 1));
        EXPECT_EQ(uv[1], -float(v + 1));
        EXPECT_EQ(vertex[6], 0xFF000000u + v + 1);
    }
}

TEST_F(shdShaderTest, AStreamTooShortForTheRangeIsLeftOutAndReportedOnce)
{
    qgTriMeshdata mesh = Mesh(6);
    // Three tangents for a range of six vertices.
    mesh.m_Tangents.assign(3, P3f(1.0f, 0.0f, 0.0f));
    shdShader shader;
    shader.GetDeclaration().Add(FLOAT3, POSITION);
    shader.GetDeclaration().Add(FLOAT3, TANGENT);
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    shader.CreateBuffer(shdMeshPart{&mesh, 0, 5, 0, 0}, 1);
    // A second fill after the one in CreateBuffer meets the same short stream, yet a single
    // message is expected for both.
    shader.FillVertexBuffer(&mesh, 1);
    EXPECT_EQ(reports.Messages().size(), 1u);
    const std::vector<float> floats = Read<float>(shader.GetVertexBuffers()[0]->GetDeviceBuffer());
    ASSERT_EQ(floats.size(), 6u * 6);
    EXPECT_EQ(floats[5 * 6], 5.0f) << "the positions cover the range";
    // The stream's tangents have x = 1, so a 0 shows that even the first three vertices, which do
    // have a tangent, were left alone.
    for (uint32_t v = 0; v < 6; ++v)
        EXPECT_EQ(floats[v * 6 + 3], 0.0f) << "no tangent is written";
}

TEST_F(shdShaderTest, RenderPassCountsOnlyTheEnabledPassesAndDraws)
{
    qgTriMeshdata mesh = Mesh(3);
    mesh.m_Indices = {0, 1, 2};
    shdShader shader;
    shader.GetDeclaration().Add(FLOAT3, POSITION);
    shader.AddPass(Pass(true, 10));
    shader.AddPass(Pass(false, 20));
    shader.AddPass(Pass(true, 30));
    shader.CreateBuffer(shdMeshPart{&mesh, 0, 2, 0, 3}, 1);
    EXPECT_EQ(shader.Begin(nullptr), 2u);
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    m_Engine->GetDevice().RecordCalls(true);
    // The argument counts enabled passes, not places in the list: with the middle pass disabled, 1
    // means the pass at place 2, marked 30.
    EXPECT_TRUE(shader.RenderPass(1));
    EXPECT_EQ(m_Engine->GetMaterial()[16], 30.0f) << "the third pass";
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws + 1);
    bool drawn = false;
    // Primitive type 4 is Direct3D's triangle list, and m_C is compared with the number of
    // primitives.
    for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
        drawn = drawn || (call.m_Kind == pfDeviceCall::DrawIndexed && call.m_A == 4 && call.m_C == 1);
    EXPECT_TRUE(drawn) << "one triangle";
    // Listening starts after the good draw, so the single message can come only from the refused
    // pass. With two enabled passes, 2 is the first number out of range.
    qkStringTestReports reports(qkERR_ASSERT);
    EXPECT_FALSE(shader.RenderPass(2));
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("cannot activate pass, not enough active pass available"), std::string::npos);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws + 1);
}

TEST_F(shdShaderTest, BeginRefillsTheFirstBufferOnlyWhenTheContextSaysSo)
{
    qgTriMeshdata mesh = Mesh(3);
    mesh.m_Indices = {0, 1, 2};
    shdShader shader;
    shader.GetDeclaration().Add(FLOAT3, POSITION);
    shader.AddPass(Pass(true, 1));
    shader.CreateBuffer(shdMeshPart{&mesh, 0, 2, 0, 3}, 1);
    // Taken after CreateBuffer, so the locks of the first fill are already in the number and a
    // later rise is due to Begin.
    const uint32_t locks = shader.GetVertexBuffers()[0]->GetLockCount();
    qgRenderContext context;
    EXPECT_EQ(shader.Begin(&context), 1u);
    EXPECT_EQ(shader.GetVertexBuffers()[0]->GetLockCount(), locks);
    // Begin is not given the mesh. The refill reads it through the pointer in the part, so the
    // mesh has to outlive the shader's use of it.
    mesh.m_Positions[2] = P3f(7.0f, 8.0f, 9.0f);
    context.m_RefillVertexData = true;
    EXPECT_EQ(shader.Begin(&context), 1u);
    EXPECT_EQ(shader.GetVertexBuffers()[0]->GetLockCount(), locks + 1);
    EXPECT_EQ(Read<float>(shader.GetVertexBuffers()[0]->GetDeviceBuffer())[6], 7.0f);
}

TEST_F(shdShaderTest, SettingsRecordStatesInExistingPassesAndSetTheMask)
{
    shdShader shader;
    shader.AddPass(Pass(true, 1));
    shader.AddPass(Pass(true, 2));
    shdSettings states;
    states.m_Kind = 4;
    // An entry is a pass, a state and a value. The third names pass 2, which does not exist: it is
    // counted in the result but recorded nowhere.
    states.m_Entries = {{0, 27, 0}, {1, 22, 1}, {2, 7, 0}};
    EXPECT_EQ(shader.ApplySettings(states), 3u);
    EXPECT_EQ(shader.GetPass(0)->GetStateSet().GetRenderStates().size(), 1u);
    EXPECT_EQ(shader.GetPass(1)->GetStateSet().GetRenderStates().size(), 1u);
    shdSettings mask;
    // Kind 5 puts m_Value into the pass mask and has no entries, hence the result 0. IsInPass
    // tests bits of that mask, so 8 is in and 1 is not.
    mask.m_Kind = 5;
    mask.m_Value = 8;
    EXPECT_EQ(shader.ApplySettings(mask), 0u);
    EXPECT_TRUE(shader.IsInPass(8));
    EXPECT_FALSE(shader.IsInPass(1));
}

TEST_F(shdShaderTest, ACopyTakesMaskDeclarationNameAndCopiesOfThePasses)
{
    shdShader source;
    source.SetName("rock");
    source.SetPassMask(3);
    source.GetDeclaration().Add(FLOAT3, POSITION);
    source.AddPass(Pass(true, 5));
    // Setting an empty texture still creates the stage, which the next line needs in order to
    // reach its coordinate transform.
    source.GetPass(0)->SetTexture(0, boost::shared_ptr<qgTextureDx>());
    source.GetPass(0)->GetStage(0)->GetUVTransform().m_MapChannel = 2;
    source.AddPass(Pass(true, 6));
    source.GetPass(1)->SetTexture(0, boost::shared_ptr<qgTextureDx>());
    source.GetPass(1)->SetTexture(1, boost::shared_ptr<qgTextureDx>());
    source.GetPass(1)->GetStage(1)->GetUVTransform().m_MapChannel = -1;
    EXPECT_EQ(source.GetNbMapChannels(), 2u) << "channels 2 and 1, -1 left out";
    shdShader* made = source.NewInstance();
    // NewInstance hands over ownership, and an ASSERT below may leave the test early. The guard
    // releases the copy on each way out, with qkDELETE to match the engine's allocator.
    struct Free
    {
        shdShader* m_Shader;
        ~Free() { qkDELETE(m_Shader); }
    } free{made};
    shdShader* copy = made;
    copy->Copy(source);
    EXPECT_EQ(copy->GetPassMask(), 3u);
    EXPECT_STREQ(copy->GetName().c_str(), "rock");
    EXPECT_EQ(copy->GetDeclaration().GetStreamSize(0), 12u);
    ASSERT_EQ(copy->GetNbPasses(), 2u);
    // The passes are cloned: another object, but with the same material, as the tag of pass 1
    // shows.
    EXPECT_NE(copy->GetPass(0), source.GetPass(0));
    EXPECT_EQ(copy->GetPass(1)->GetMaterial()[16], 6.0f);
    qkString out;
    source.Dump(out);
    // An rfind from position 0 that returns 0 tests that the text begins with the string.
    EXPECT_EQ(std::string(out.c_str()).rfind("rock\n2 Pass\nPass 0:\nStage 0 :    Name : \n", 0), 0u) << out.c_str();
    EXPECT_NE(std::string(out.c_str()).find("\nPass 1:\nStage 0 :    "), std::string::npos);
}

TEST_F(shdShaderTest, AShaderWithoutBuffersDrawsNothing)
{
    shdShader shader;
    shader.AddPass(Pass(true, 1));
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    // Missing buffers are no error: the call succeeds and just issues no draw.
    EXPECT_TRUE(shader.RenderPass(0));
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws);
}

// A listener counting what it heard.
struct Listener : qgDeviceListener
{
    void OnLostDevice() override { ++m_Lost; }
    void OnResetDevice() override { ++m_Reset; }
    int m_Lost = 0;
    int m_Reset = 0;
};

TEST_F(shdShaderTest, AListenerDestroyedWhileListedLeavesTheList)
{
    // The engine may have listeners of its own, so the counts are compared with this one.
    const uint32_t before = m_Engine->GetDeviceListenerCount();
    Listener kept;
    {
        // The listener's destructor takes it off the engine's list at the end of this block. Were
        // it still listed, OnLostDevice below would call a dead object.
        Listener gone;
        m_Engine->AddDynamicTextureOwner(&gone);
        m_Engine->AddDynamicTextureOwner(&kept);
        EXPECT_EQ(m_Engine->GetDeviceListenerCount(), before + 2);
    }
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), before + 1);
    m_Engine->OnLostDevice();
    m_Engine->OnResetDevice();
    EXPECT_EQ(kept.m_Lost, 1);
    EXPECT_EQ(kept.m_Reset, 1);
    qgDeviceListener plain;
    plain.OnLostDevice(); // the base hears nothing
    m_Engine->RemoveDynamicTextureOwner(&kept);
}

} // namespace
