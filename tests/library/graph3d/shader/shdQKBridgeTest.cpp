// Tests of the bridge shader beside the street-furniture one over the null device with the sample effects:
// bridges queue in the shadow-casting pass whatever "Mobilier/Shadow" says, the material gives the specular power,
// the specular mask and, at the full shading level, the specular define, and a flush sends the power.
#include "shdQKBridge.h"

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
#include "shdQKLoader.h"
#include "shdQKMobilier.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

bool BridgeHasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

std::unique_ptr<shdTexmapBitmap> BridgeBitmap(const char* path)
{
    auto map = std::make_unique<shdTexmapBitmap>();
    map->m_Path = path;
    return map;
}

// A bridge deck's quad, drawn ten to a call.
void BridgeDeck(qgTriMeshdata& data, shdContext& part, uint32_t instances)
{
    data.m_Positions = {P3f(0, 0, 0), P3f(20, 0, 0), P3f(20, 6, 0), P3f(0, 6, 0)};
    data.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
    data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
    data.m_Indices = {0, 1, 2, 0, 2, 3};
    // The part only points at the caller's mesh data, so the data has to outlive the part.
    // m_LastVertex is the last of the four vertices, counted from 0, while m_EndIndex is one past
    // the last of the six indices.
    part.m_MeshData = part.m_MeshData2 = &data;
    part.m_LastVertex = 3;
    part.m_EndIndex = 6;
    part.m_InstanceCount = instances;
}

// Each test gets an engine on the null machine with a bank, a loader, a render context and a
// bridge part of ten copies to a call. Start and Stop are apart from SetUp and TearDown so that a
// test can begin again on another machine.
class shdQKBridgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Effects are named from the program's folder, as in "Data/Shader/QKBridge.fx", so the
        // parent of the data folder becomes a search folder. TearDown pops the last entry, so a
        // test must not leave a folder of its own on the list.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        Start(pfDefaultNullMachine());
        BridgeDeck(m_Data, m_Part, 10);
    }
    void TearDown() override
    {
        Stop();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }
    void Start(const pfNullMachine& machine)
    {
        m_Engine = qgEngineDx::Create();
        // The machine has to be in place before InitDirect3D, since its capabilities and formats
        // decide what the shaders get at Load. A failed ASSERT in here ends only this function,
        // not the test that called it.
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Context = std::make_unique<qgRenderContext>();
        m_Context->SetNbAttributes(qgRenderContext::AttributeKinds);
        ASSERT_TRUE(m_Context->SetAttribute(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute)));
    }
    void Stop()
    {
        // What was made on the device goes before End3D, in the reverse of the order in Start.
        // m_Engine is still null when SetUp failed before it reached Start, as googletest runs
        // TearDown even then.
        m_Context.reset();
        m_Loader.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        m_Engine = nullptr;
    }
    std::unique_ptr<shdQKBridge> LoadBridge(const shdStdmat& material)
    {
        // The bridge is tied to the loader's bridge list, where its Begin queues. The check is an
        // EXPECT because a googletest ASSERT needs a function that returns void.
        auto bridge = std::make_unique<shdQKBridge>(&m_Loader->GetBridgeBatches());
        EXPECT_TRUE(bridge->Load(&material, &m_Part, qkString("Data/Texture/")));
        return bridge;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    std::unique_ptr<qgRenderContext> m_Context;
    qgTriMeshdata m_Data;
    shdContext m_Part;
    shdStdmat m_Material;
};

} // namespace

TEST_F(shdQKBridgeTest, BridgesQueueInTheShadowPassWhereFurnitureFollowsMobilierShadow)
{
    auto bridge = LoadBridge(m_Material);
    shdQKMobilier furniture(&m_Loader->GetStreetFurnitureBatches());
    ASSERT_TRUE(furniture.Load(&m_Material, &m_Part, qkString("Data/Texture/")));
    struct Case
    {
        uint32_t m_Kind;
        bool m_Shadow;
        bool m_FurnitureQueued;
    };
    const Case cases[] = {{8, false, false}, {8, true, true}, {1, false, true}, {1, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.m_Kind << ", shadow " << c.m_Shadow);
        // The setting changes after both shaders were loaded, so the furniture has to follow it at
        // Begin and not keep the value from Load.
        m_Loader->m_StreetFurnitureShadow = c.m_Shadow;
        m_Loader->ClearInstanceBatches();
        m_Context->m_PassKind = c.m_Kind;
        // Begin answers 0 passes both when it queues a matrix and when it leaves the furniture
        // out, so the return value cannot tell the cases apart and the batch sizes are compared
        // instead.
        EXPECT_EQ(bridge->Begin(m_Context.get()), 0u);
        EXPECT_EQ(furniture.Begin(m_Context.get()), 0u);
        EXPECT_EQ(bridge->GetBatch()->m_Matrices.size(), 1u) << "bridges always queue";
        EXPECT_EQ(furniture.GetBatch()->m_Matrices.size(), c.m_FurnitureQueued ? 1u : 0u);
    }
}

TEST_F(shdQKBridgeTest, TheMaterialGivesTheSpecularPowerAndItsMapsTheSpecularMask)
{
    struct Case
    {
        bool m_Opacity;
        bool m_Specular;
        bool m_Mask;
    };
    // A specular map gives the mask only when there is no opacity map: with both maps the define
    // is missing, just as it is with the opacity map alone.
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "opacity map " << c.m_Opacity << ", specular map " << c.m_Specular);
        shdStdmat material;
        material.m_Gloss = 0.5f;
        material.m_Slots[0].m_Map = BridgeBitmap("Deck.dds");
        if (c.m_Opacity)
            material.m_Slots[1].m_Map = BridgeBitmap("DeckAlpha.dds");
        if (c.m_Specular)
            material.m_Slots[5].m_Map = BridgeBitmap("DeckSpec.dds");
        auto bridge = LoadBridge(material);
        EXPECT_EQ(BridgeHasDefine(*bridge, "_SPEC_MASK"), c.m_Mask);
        EXPECT_NE(bridge->GetDiffuseTexture(), nullptr);
        EXPECT_FLOAT_EQ(bridge->GetSpecularPower(), 128.0f) << "4 x 2^(10 x 0.5)";
        EXPECT_TRUE(BridgeHasDefine(*bridge, "_INSTANCING"));
        EXPECT_EQ(bridge->GetEffectFile(), qkString("Data/Shader/QKBridge.fx"));
        EXPECT_TRUE(bridge->IsInPass(1) && bridge->IsInPass(8));
    }
    // Nothing is loaded here, so the 50 is the constructor's value, which Load replaces with the
    // power worked out from the gloss.
    shdQKBridge plain(nullptr);
    EXPECT_FLOAT_EQ(plain.GetSpecularPower(), 50.0f) << "before any material";
}

TEST_F(shdQKBridgeTest, TheSpecularDefineNeedsPixelShadersTwoAndHalfFloatTextures)
{
    struct Case
    {
        uint32_t m_PixelShaders;
        bool m_HalfFloat;
        bool m_Specular;
    };
    // Direct3D keeps the version as a major and a minor byte, so 0xFFFF0200 is 2.0 and 0xFFFF0104
    // is 1.4. The second and third cases each take away one of the two conditions.
    const Case cases[] = {{0xFFFF0200u, true, true}, {0xFFFF0200u, false, false}, {0xFFFF0104u, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.m_PixelShaders << ", half floats " << c.m_HalfFloat);
        // SetUp has already started the engine on the default machine, so it is taken down before
        // the changed machine is built and started.
        Stop();
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_Caps.PixelShaderVersion = c.m_PixelShaders;
        std::vector<uint32_t>& formats = machine.m_Adapters[0].m_TextureFormats;
        // The format is removed before it may be added, so the list holds it once or not at all,
        // whatever the default machine offers.
        formats.erase(std::remove(formats.begin(), formats.end(), uint32_t(pfD3DFMT_A16B16G16R16F)), formats.end());
        if (c.m_HalfFloat)
            formats.push_back(pfD3DFMT_A16B16G16R16F);
        Start(machine);
        auto bridge = LoadBridge(m_Material);
        EXPECT_EQ(BridgeHasDefine(*bridge, "_SPECULAR"), c.m_Specular);
    }
}

TEST_F(shdQKBridgeTest, TwentyThreeBridgesDrawInThreeCallsAndSendTheSpecularPower)
{
    shdStdmat material;
    material.m_Gloss = 0.5f;
    auto bridge = LoadBridge(material);
    ASSERT_NE(bridge->GetEffect(), nullptr) << "the sample effect loads";
    m_Context->m_PassKind = 1;
    for (uint32_t i = 0; i < 23; ++i)
        EXPECT_EQ(bridge->Begin(m_Context.get()), 0u);
    // This has to be a copy: a reference like the one taken after the flush would show the same
    // counters, and each difference would be 0.
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    m_Loader->FlushInstanceBatches(*m_Context);
    const qgEngineDx::DeviceCounters& after = m_Engine->GetDeviceCounters();
    // At ten to a call, 23 copies go as 10, 10 and 3. The last call draws just its three copies,
    // which the primitive count shows: 2 x 23 = 46, not 2 x 30 = 60.
    EXPECT_EQ(after.m_DrawCalls - before.m_DrawCalls, 3u);
    EXPECT_EQ(after.m_Primitives - before.m_Primitives, 2u * 23u);
    EXPECT_EQ(bridge->GetInstancing().GetDrawn(), 3u);
    pfEffect* effect = bridge->GetEffect();
    float power = 0.0f;
    ASSERT_EQ(effect->GetFloatArray(effect->GetParameterByName(nullptr, "MaterialSpecPower"), &power, 1), pfD3D_OK);
    EXPECT_FLOAT_EQ(power, 128.0f);
    EXPECT_TRUE(bridge->GetBatch()->m_Matrices.empty());
    // The list goes first: the bridge forgets its batch and its own end touches no list.
    m_Loader.reset();
    EXPECT_EQ(bridge->GetBatch(), nullptr);
}

// The sample effect's five techniques compile on the GL device (headless through EGL) with the instancing,
// specular-mask and specular defines, and a flush draws through them.
TEST(shdQKBridgeGLTest, TheSampleEffectCompilesAndDrawsOnGL)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    // Starting can succeed on another renderer, so the name is checked as well. There is no
    // fixture here, so the way out has to destroy the engine and pop the search folder itself.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The bank and the loader live in a block of their own so that they are gone before End3D
        // and Destroy.
        shdFXBank bank(&engine->GetDevice());
        shdQKLoader loader;
        for (const uint32_t instances : {1u, 10u})
            for (const bool mask : {false, true})
            {
                SCOPED_TRACE(testing::Message() << instances << " instances, mask " << mask);
                qgTriMeshdata data;
                shdContext part;
                BridgeDeck(data, part, instances);
                shdStdmat material;
                if (mask)
                {
                    material.m_Slots[0].m_Map = BridgeBitmap("Deck.dds");
                    material.m_Slots[5].m_Map = BridgeBitmap("DeckSpec.dds");
                }
                shdQKBridge shader(&loader.GetBridgeBatches());
                ASSERT_TRUE(shader.Load(&material, &part, qkString("Data/Texture/")));
                EXPECT_EQ(BridgeHasDefine(shader, "_SPEC_MASK"), mask);
                for (const char* technique :
                     {"t0", "tNVShadowCast", "tAtiShadowCast", "tNVShadowReceive", "tAtiShadowReceive"})
                {
                    pfEffect* effect = shader.GetEffect();
                    const pfEffectHandle handle = effect->GetTechniqueByName(technique);
                    ASSERT_NE(handle, nullptr) << technique;
                    effect->SetTechnique(handle);
                    uint32_t passes = 0;
                    // Begin opens the technique and BeginPass needs the pass's shaders, so the
                    // result of BeginPass is the compile check. EndPass and End close the
                    // technique before the next one is set.
                    EXPECT_EQ(effect->Begin(&passes, 0), pfD3D_OK) << technique;
                    EXPECT_EQ(effect->BeginPass(0), pfD3D_OK) << technique << " compiles";
                    effect->EndPass();
                    effect->End();
                }
                qgRenderContext context;
                context.SetNbAttributes(qgRenderContext::AttributeKinds);
                context.SetAttribute(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute));
                for (uint32_t i = 0; i < 12; ++i)
                    EXPECT_EQ(shader.Begin(&context), 0u);
                const qgEngineDx::DeviceCounters before = engine->GetDeviceCounters();
                engine->GetDevice().BeginScene();
                loader.FlushInstanceBatches(context);
                engine->GetDevice().EndScene();
                // Twelve queued bridges take twelve calls at one copy each, or two calls of 10 and
                // 2 copies at ten to a call.
                EXPECT_EQ(engine->GetDeviceCounters().m_DrawCalls - before.m_DrawCalls, instances == 1 ? 12u : 2u);
            }
    }
    engine->End3D();
    qgEngineDx::Destroy();
    qkGetSearchFolders().pop_back();
}
