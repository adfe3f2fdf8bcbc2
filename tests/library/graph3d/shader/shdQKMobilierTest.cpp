// Tests of the street-furniture shader over the null device with the sample effect: objects queue their world
// matrix and opacity, a flush draws them ten to a call, the shadow-casting pass follows "Mobilier/Shadow", faint
// objects are never queued, and a single-instance part draws without the instancing define.
#include "shdQKMobilier.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdLocalShaderSettings.h"
#include "shdQKBuildingLocalSettings.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Reads the defines from the loaded shader itself, so it shows what Load settled on for the part.
// Names alone are compared.
bool MobilierHasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

// Builds from the bottom up: property manager, engine and device, effect bank, loader, then the
// context with its instance lists. The shader is left to Make, since the tests differ in their
// instance count.
class shdQKMobilierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The effect loads from Data/Shader under the folder above the sample data, as beside the program.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The bank takes the device's address, so it can be made only once the engine has started.
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // The context keeps a pointer to the fixture's member, so a test that changes m_Local or
        // its record affects the next Begin.
        m_Context.m_LocalSettings = &m_Local;
        m_Instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        ASSERT_TRUE(m_Context.SetAttribute(m_Instances));
        // A lamp's quad.
        m_Data.m_Name = "QKMobilier";
        // The quad is 1 wide and 4 high, standing in the xz plane with its normals along negative
        // y.
        m_Data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(1, 0, 4), P3f(0, 0, 4)};
        m_Data.m_Normals = {P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0)};
        m_Data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
        // Two triangles share the diagonal from corner 0 to corner 2. The primitive counts in the
        // tests are multiples of these two.
        m_Data.m_Indices = {0, 1, 2, 0, 2, 3};
    }
    // Takes things down in reverse order. The shader goes before the loader because its batch sits
    // in a list the loader owns, and the bank goes before the device it was made on. TearDown also
    // runs when an assertion ended SetUp early, hence the check for a missing engine.
    void TearDown() override
    {
        m_Shader.reset();
        m_Loader.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }

    // Last vertex 3 is inclusive and end index 6 exclusive, which gives the quad's 4 vertices and
    // 2 triangles. The shader is bound to the loader's street furniture list, the one that
    // FlushInstanceBatches draws.
    void Make(uint32_t instances)
    {
        shdContext part;
        part.m_MeshData = part.m_MeshData2 = &m_Data;
        part.m_LastVertex = 3;
        part.m_EndIndex = 6;
        part.m_InstanceCount = instances;
        m_Shader = std::make_unique<shdQKMobilier>(&m_Loader->GetStreetFurnitureBatches());
        ASSERT_TRUE(m_Shader->Load(&m_Material, &part, qkString("Data/Texture/")));
    }

    // One object drawn in the scene pass of the kind: only its queueing.
    void Queue(uint32_t kind, float x)
    {
        qmMatrix world;
        world.SetIdentity();
        world.GetElements()[12] = x;
        // The shader takes the object's matrix from the engine, so it must be set before Begin.
        // The x translation marks which object an entry came from.
        m_Engine->SetWorldMatrix(world, true);
        m_Context.m_PassKind = kind;
        EXPECT_EQ(m_Shader->Begin(&m_Context), 0u) << "queued, not drawn";
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgRenderContext m_Context;
    shdLocalShaderSettings m_Local;
    boost::shared_ptr<qgLightsAttribute> m_Instances;
    qgTriMeshdata m_Data;
    shdStdmat m_Material;
    std::unique_ptr<shdQKMobilier> m_Shader;
};

} // namespace

TEST_F(shdQKMobilierTest, TwentyThreeQueuedPiecesDrawInThreeCallsOfTenTenAndThree)
{
    Make(10);
    ASSERT_NE(m_Shader->GetEffect(), nullptr) << "the sample effect loads";
    EXPECT_TRUE(MobilierHasDefine(*m_Shader, "_INSTANCING"));
    EXPECT_EQ(m_Shader->GetInstancing().GetBatchSize(), 10u);
    for (uint32_t i = 0; i < 23; ++i)
        Queue(1, float(i));
    ASSERT_NE(m_Shader->GetBatch(), nullptr);
    EXPECT_EQ(m_Shader->GetBatch()->m_Matrices.size(), 23u);
    // The last entry still has its own x of 22, so each Begin stored the matrix of that moment.
    EXPECT_EQ(m_Shader->GetBatch()->m_Matrices[22].GetElements()[12], 22.0f) << "the engine's world matrix";
    // This has to be a copy, while the later one may be a reference: a reference here would follow
    // the running counters and every difference would be 0.
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    m_Context.m_PassKind = 1;
    m_Loader->FlushInstanceBatches(m_Context);
    const qgEngineDx::DeviceCounters& after = m_Engine->GetDeviceCounters();
    EXPECT_EQ(after.m_DrawCalls - before.m_DrawCalls, 3u);
    EXPECT_EQ(after.m_Primitives - before.m_Primitives, 2u * 23u) << "10, 10 and 3 copies of two triangles";
    // The instancing part describes the last call only, so it reports 3 copies and 12 vertices,
    // not the total of 23.
    EXPECT_EQ(m_Shader->GetInstancing().GetDrawn(), 3u);
    EXPECT_EQ(m_Shader->GetInstancing().GetVertexCount(), 3u * 4u);
    EXPECT_TRUE(m_Shader->GetBatch()->m_Matrices.empty()) << "the flush empties the batch";
}

TEST_F(shdQKMobilierTest, TheShadowPassQueuesFurnitureOnlyWithMobilierShadowAndFaintPiecesNever)
{
    Make(10);
    auto* record = qkNEW(qkMEM_CAT_DEFAULT, shdQKBuildingLocalSettings);
    m_Local.SetShaderRecord(record);
    struct Case
    {
        uint32_t m_Kind;
        bool m_Shadow;
        float m_Opacity;
        bool m_Queued;
    };
    // Kind 8 is the shadow-casting pass and queues only with the setting on; kind 1 queues without
    // it. The opacity limit is exclusive: 0.01 is dropped and 0.011 is kept, even with the shadow
    // setting on.
    const Case cases[] = {{8, false, 1.0f, false}, {8, true, 1.0f, true},   {1, false, 1.0f, true},
                          {1, true, 0.01f, false}, {1, true, 0.011f, true}, {1, true, 0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.m_Kind << ", shadow " << c.m_Shadow << ", opacity "
                                        << c.m_Opacity);
        m_Loader->m_StreetFurnitureShadow = c.m_Shadow;
        record->m_Opacity = c.m_Opacity;
        // Empties what the previous case queued, so that a size of 0 or 1 speaks for this case
        // alone.
        m_Loader->ClearInstanceBatches();
        Queue(c.m_Kind, 0.0f);
        // Has to stop the test on a mismatch, because the first value is read next and an empty
        // list has none.
        ASSERT_EQ(m_Shader->GetBatch()->m_Matrices.size(), c.m_Queued ? 1u : 0u);
        if (c.m_Queued)
        {
            const P4f& value = m_Shader->GetBatch()->m_Values[0];
            // The opacity is stored twice, in x and in w.
            EXPECT_FLOAT_EQ(value.x, c.m_Opacity);
            EXPECT_FLOAT_EQ(value.w, c.m_Opacity);
        }
    }
    m_Local.SetShaderRecord(nullptr);
}

TEST_F(shdQKMobilierTest, ASingleInstancePartDrawsOneACallWithoutTheInstancingDefine)
{
    Make(1);
    EXPECT_FALSE(MobilierHasDefine(*m_Shader, "_INSTANCING"));
    EXPECT_EQ(m_Shader->GetInstancing().GetBatchSize(), 1u);
    ASSERT_NE(m_Shader->GetEffect(), nullptr);
    for (uint32_t i = 0; i < 3; ++i)
        Queue(1, float(i));
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    m_Loader->FlushInstanceBatches(m_Context);
    // With a batch size of 1 the objects still go through the queue and the flush, but each needs
    // a call of its own: 3 objects, 3 calls.
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls - before.m_DrawCalls, 3u);
    // The list's end: the shader forgets its batch and its own end touches no list.
    m_Shader.reset();
    EXPECT_EQ(m_Loader->GetStreetFurnitureBatches().GetBatchCount(), 0u);
}

// The sample effect's five techniques compile on the GL device (headless through EGL), with and without the
// instancing define, and a flush draws through them.
TEST(shdQKMobilierGLTest, TheSampleEffectCompilesAndDrawsOnGL)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    // Both variables are set before the engine is created and initialised. The render system's
    // name is checked afterwards, because a start that succeeds does not by itself prove that GL
    // is in use.
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        // GTEST_SKIP leaves the test at once and there is no fixture to tidy up, so the engine and
        // the search folder are put back first.
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The inner scope ends the bank and the loader while the device still exists; End3D
        // follows after it.
        shdFXBank bank(&engine->GetDevice());
        shdQKLoader loader;
        qgTriMeshdata data;
        data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(1, 0, 4)};
        data.m_Normals = {P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0)};
        data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1)};
        data.m_Indices = {0, 1, 2};
        shdStdmat material;
        // One instance loads the effect without the instancing define and ten with it, so both
        // variants are compiled.
        for (const uint32_t instances : {1u, 10u})
        {
            SCOPED_TRACE(instances);
            shdContext part;
            part.m_MeshData = part.m_MeshData2 = &data;
            part.m_LastVertex = 2;
            part.m_EndIndex = 3;
            part.m_InstanceCount = instances;
            // Lives for one turn of the loop, so its batch has left the loader's list before the
            // next variant joins.
            shdQKMobilier shader(&loader.GetStreetFurnitureBatches());
            ASSERT_TRUE(shader.Load(&material, &part, qkString("Data/Texture/")));
            for (const char* technique :
                 {"t0", "tNVShadowCast", "tAtiShadowCast", "tNVShadowReceive", "tAtiShadowReceive"})
            {
                pfEffect* effect = shader.GetEffect();
                // A null handle stops the test here, before the effect is asked to use a technique
                // it does not have.
                const pfEffectHandle handle = effect->GetTechniqueByName(technique);
                ASSERT_NE(handle, nullptr) << technique;
                effect->SetTechnique(handle);
                uint32_t passes = 0;
                EXPECT_EQ(effect->Begin(&passes, 0), pfD3D_OK) << technique;
                // Compile errors in the technique's shaders show up at this call. EndPass and End
                // then close the effect, so that the next technique can be set.
                EXPECT_EQ(effect->BeginPass(0), pfD3D_OK) << technique << " compiles";
                effect->EndPass();
                effect->End();
            }
            qgRenderContext context;
            context.SetNbAttributes(qgRenderContext::AttributeKinds);
            boost::shared_ptr<qgLightsAttribute> lists = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
            // The flush hands the matrices over through this attribute, so the context needs it
            // before anything is drawn.
            context.SetAttribute(lists);
            for (uint32_t i = 0; i < 12; ++i)
                EXPECT_EQ(shader.Begin(&context), 0u);
            const qgEngineDx::DeviceCounters before = engine->GetDeviceCounters();
            // Queueing the 12 objects draws nothing and can stay outside the scene; the flush
            // issues the real draw calls and is enclosed by it.
            engine->GetDevice().BeginScene();
            loader.FlushInstanceBatches(context);
            engine->GetDevice().EndScene();
            // Twelve objects take 12 calls at one each, or 2 calls of 10 and 2.
            EXPECT_EQ(engine->GetDeviceCounters().m_DrawCalls - before.m_DrawCalls, instances == 1 ? 12u : 2u);
        }
    }
    engine->End3D();
    qgEngineDx::Destroy();
    qkGetSearchFolders().pop_back();
}
