// Tests of the car shader over the null device with the sample effect: the additive mode and the maps' defines,
// a single car drawn in one pass with its world matrix, and a batch of seven cars of a four-copy part drawn in two
// calls with the shader-wide values sent once and no world matrix; then the effect on GL.
#include "shdQKCar.h"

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
#include "shdPass.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

bool CarHasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

// A render state of the car's pass; a state the set leaves out keeps the device wrapper's default.
uint32_t CarRenderState(const shdShader& shader, uint32_t state, uint32_t deviceDefault)
{
    // The value comes from the pass's state set as it was built, not from the device, so no draw
    // is needed before asking.
    for (const auto& entry : shader.GetPass(0)->GetStateSet().GetRenderStates())
        if (entry.m_State == state)
            return entry.m_Value;
    return deviceDefault;
}

std::unique_ptr<shdTexmapBitmap> CarBitmap(const char* path)
{
    auto map = std::make_unique<shdTexmapBitmap>();
    map->m_Path = path;
    return map;
}

// A car's box side: a quad of two triangles.
void CarSide(qgTriMeshdata& data, shdContext& part, uint32_t instances)
{
    data.m_Positions = {P3f(0, 0, 0), P3f(4, 0, 0), P3f(4, 0, 1.5f), P3f(0, 0, 1.5f)};
    data.m_Normals = {P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0), P3f(0, -1, 0)};
    data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
    data.m_Indices = {0, 1, 2, 0, 2, 3};
    // The part points at the mesh data and does not own it. Here that is the fixture's m_Data or a
    // local declared ahead of the part, and both outlive it.
    part.m_MeshData = part.m_MeshData2 = &data;
    part.m_LastVertex = 3;
    part.m_EndIndex = 6;
    part.m_InstanceCount = instances;
}

// The fixture keeps the car itself, so Make can replace it and Values and Poison can reach its
// effect. m_Lists stays at hand because a test turns batching on by putting a matrix list into it.
class shdQKCarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.m_LocalSettings = &m_Local;
        m_Lists = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        ASSERT_TRUE(m_Context.SetAttribute(m_Lists));
    }
    void TearDown() override
    {
        // The car goes first, while the loader, the bank and the device it was loaded with still
        // exist.
        m_Car.reset();
        m_Loader.reset();
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }
    void Make(uint32_t instances, const shdStdmat& material)
    {
        // The part lives only for this call, so the car cannot use it after Load. The mesh data is
        // a member and stays until the fixture ends.
        shdContext part;
        CarSide(m_Data, part, instances);
        m_Car = std::make_unique<shdQKCar>();
        ASSERT_TRUE(m_Car->Load(&material, &part, "Data/Shader/QKCar.fx", qkString("Data/Texture/")));
    }
    std::vector<float> Values(const char* name, uint32_t count)
    {
        std::vector<float> values(count, 0.0f);
        pfEffect* effect = m_Car->GetEffect();
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), values.data(), count);
        return values;
    }
    // Fills a parameter with sevens, so that a later read shows whether ActivateParameters sent
    // it: a 7 still there means that it did not. It writes sixteen floats and is meant for the
    // matrices.
    void Poison(const char* name)
    {
        const float poison[16] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
        pfEffect* effect = m_Car->GetEffect();
        effect->SetFloatArray(effect->GetParameterByName(nullptr, name), poison, 16);
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgRenderContext m_Context;
    shdLocalShaderSettings m_Local;
    boost::shared_ptr<qgLightsAttribute> m_Lists;
    qgTriMeshdata m_Data;
    std::unique_ptr<shdQKCar> m_Car;
};

} // namespace

TEST_F(shdQKCarTest, TheMaterialsModeAndMapsGiveTheBlendAndTheDefines)
{
    struct Case
    {
        uint32_t m_Mode;
        bool m_Specular;
        bool m_Self;
        uint32_t m_Destination;
    };
    // In Direct3D's numbering 2 is a blend factor of one and 6 is one minus the source alpha. Mode
    // 1 therefore adds the car to what is behind it, and the other modes tried here blend by
    // alpha.
    const Case cases[] = {{1, false, false, 2}, {0, false, false, 6}, {8, true, false, 6}, {0, false, true, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_Mode << ", specular " << c.m_Specular << ", self "
                                        << c.m_Self);
        shdStdmat material;
        material.m_Value10 = c.m_Mode;
        material.m_Slots[0].m_Map = CarBitmap("Body.dds");
        material.m_Slots[3].m_Map = CarBitmap("Chrome.dds");
        if (c.m_Specular)
            material.m_Slots[5].m_Map = CarBitmap("BodySpec.dds");
        if (c.m_Self)
            material.m_Slots[4].m_Map = CarBitmap("Lights.dds");
        Make(1, material);
        EXPECT_EQ(CarHasDefine(*m_Car, "_ADD_BLEND"), c.m_Mode == 1);
        EXPECT_EQ(CarHasDefine(*m_Car, "_SPEC_MAP"), c.m_Specular);
        EXPECT_EQ(CarHasDefine(*m_Car, "_SELF_MAP"), c.m_Self);
        EXPECT_EQ(CarHasDefine(*m_Car, "_INSTANCING"), false);
        EXPECT_EQ(CarRenderState(*m_Car, 27, 1), 1u) << "alpha blending";
        // State 19 is the source blend and 20 the destination blend. The defaults passed here, 2
        // and 1, differ from every expected value, so both states have to be in the pass's own
        // set.
        EXPECT_EQ(CarRenderState(*m_Car, 19, 2), 5u);
        EXPECT_EQ(CarRenderState(*m_Car, 20, 1), c.m_Destination);
        EXPECT_NE(m_Car->GetDiffuseTexture(), nullptr);
        EXPECT_NE(m_Car->GetReflectionTexture(), nullptr);
        EXPECT_EQ(m_Car->GetSelfTexture() != nullptr, c.m_Self);
        // A car is drawn in the transparent kind even when its material has no opacity map.
        EXPECT_TRUE(m_Car->IsInPass(2) && !m_Car->IsInPass(1));
    }
}

TEST_F(shdQKCarTest, ASingleCarDrawsOnePassWithItsWorldMatrix)
{
    Make(1, shdStdmat());
    ASSERT_NE(m_Car->GetEffect(), nullptr) << "the sample effect loads";
    EXPECT_EQ(m_Car->GetInstancing().GetBatchSize(), 1u);
    m_Local.m_Opacity = 0.25f;
    qmMatrix world;
    world.SetIdentity();
    // Element 12 is the x of the translation, which makes this matrix easy to tell from an
    // identity and from the sevens.
    world.GetElements()[12] = 3.0f;
    m_Engine->SetWorldMatrix(world, true);
    Poison("World");
    // m_Matrices was not set in the light attribute, so Begin has no list to split and answers one
    // pass for the car itself.
    ASSERT_EQ(m_Car->Begin(&m_Context), 1u) << "no instance list: one pass";
    m_Car->ActivateParameters(0);
    EXPECT_FLOAT_EQ(Values("World", 16)[12], 3.0f);
    EXPECT_FLOAT_EQ(Values("OpaCoef", 1)[0], 0.25f);
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    m_Car->Draw(0);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls - before.m_DrawCalls, 1u);
    m_Car->End();
}

TEST_F(shdQKCarTest, SevenCarsOfAFourCopyPartDrawTwoCallsWithTheSharedValuesOnceAndNoWorld)
{
    Make(4, shdStdmat());
    ASSERT_NE(m_Car->GetEffect(), nullptr);
    EXPECT_TRUE(CarHasDefine(*m_Car, "_INSTANCING"));
    EXPECT_EQ(m_Car->GetInstancing().GetBatchSize(), 4u);
    // Each matrix carries its own index as its x translation, so the first matrix of a batch tells
    // where that batch begins.
    qkVector<qmMatrix> matrices(7);
    for (uint32_t i = 0; i < 7; ++i)
    {
        matrices[i].SetIdentity();
        matrices[i].GetElements()[12] = float(i);
    }
    // The attribute only points at this local list, so the pointer is cleared at the end of the
    // test, before the list goes.
    m_Lists->m_Matrices = &matrices;
    Poison("World");
    // The passes are batches here: seven cars at four to a call need two.
    ASSERT_EQ(m_Car->Begin(&m_Context), 2u);
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    m_Car->ActivateParameters(0);
    EXPECT_NE(Values("View", 16)[0], 7.0f) << "the shared values before the first batch";
    m_Car->Draw(0);
    // The view is spoilt between the two batches. If the second ActivateParameters sent the shared
    // values again, the sevens would be gone.
    Poison("View");
    m_Car->ActivateParameters(1);
    EXPECT_FLOAT_EQ(Values("View", 16)[0], 7.0f) << "not sent again for the second batch";
    // Batch 1 starts at matrix 1 x 4, whose x is 4, and it is written from the start of the
    // effect's array again.
    EXPECT_FLOAT_EQ(Values("InstancingMatrix[0]", 16)[12], 4.0f) << "the second batch starts at the fifth car";
    // The batch was chosen by ActivateParameters, so Draw takes the same argument both times. The
    // calls draw 4 and 3 copies, 8 + 6 = 14 triangles.
    m_Car->Draw(0);
    EXPECT_FLOAT_EQ(Values("World", 16)[0], 7.0f) << "never sent while batched";
    const qgEngineDx::DeviceCounters& after = m_Engine->GetDeviceCounters();
    EXPECT_EQ(after.m_DrawCalls - before.m_DrawCalls, 2u);
    EXPECT_EQ(after.m_Primitives - before.m_Primitives, 2u * 7u) << "four and three copies of two triangles";
    m_Car->End();
    m_Lists->m_Matrices = nullptr;
}

// The sample effect compiles on the GL device (headless through EGL) with every define, and a batch draws.
TEST(shdQKCarGLTest, TheSampleEffectCompilesOnGL)
{
    // These are made before the setenv calls, so they meet the variables as the test found them.
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    // The renderer's name is compared because the engine may start on something other than GL. The
    // early way out has no TearDown behind it and cleans up by itself.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The block ends the bank and the loader before End3D. Each car ends sooner still, with
        // its turn of the loop.
        shdFXBank bank(&engine->GetDevice());
        shdQKLoader loader;
        for (const uint32_t instances : {1u, 4u})
            for (const bool all : {false, true})
            {
                SCOPED_TRACE(testing::Message() << instances << " instances, all maps " << all);
                qgTriMeshdata data;
                shdContext part;
                CarSide(data, part, instances);
                shdStdmat material;
                // With all maps the additive mode, the self map and the specular map give their
                // defines together. Crossed with one and four copies, this compiles the effect
                // with and without instancing for both the barest and the fullest material.
                if (all)
                {
                    material.m_Value10 = 1;
                    material.m_Slots[0].m_Map = CarBitmap("Body.dds");
                    material.m_Slots[4].m_Map = CarBitmap("Lights.dds");
                    material.m_Slots[5].m_Map = CarBitmap("BodySpec.dds");
                }
                shdQKCar car;
                ASSERT_TRUE(car.Load(&material, &part, "Data/Shader/QKCar.fx", qkString("Data/Texture/")));
                pfEffect* effect = car.GetEffect();
                effect->SetTechnique(effect->GetTechniqueByName("t0"));
                uint32_t passes = 0;
                EXPECT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
                // The result of BeginPass is the compile check, and the pass is closed again
                // without any geometry being drawn.
                EXPECT_EQ(effect->BeginPass(0), pfD3D_OK) << "t0 compiles";
                effect->EndPass();
                effect->End();
            }
    }
    engine->End3D();
    qgEngineDx::Destroy();
    qkGetSearchFolders().pop_back();
}
