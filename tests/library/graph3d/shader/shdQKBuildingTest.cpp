// Tests of the building shader over the null device with the sample effect: the material's load-time defines,
// the pass kinds a fading building draws in, burning, the height gradient in the shader's own buffer, the
// preloaded variants with and without a shadow path, the highlight colour, and every key's variant.
#include "shdQKBuilding.h"

#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowMapCtrl.h"
#include "qgTriMeshdata.h"
#include "qgVBDx.h"
#include "qpPropertyManager.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdLocalShaderSettings.h"
#include "shdQKBuildingLocalSettings.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool HasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::string(defines.GetDefines()[i].first) == name)
            return true;
    return false;
}

std::unique_ptr<shdTexmapBitmap> Bitmap(const char* path)
{
    auto map = std::make_unique<shdTexmapBitmap>();
    map->m_Path = path;
    return map;
}

// Every test starts with one triangle whose vertices stand at heights 0, 5 and 10, on an engine
// over the null machine. The tests then change the material, the loader's settings, the local
// settings or the machine and look at the loaded shader or at what Draw left in its effect.
class shdQKBuildingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The shader names its effect "Data/Shader/QKBuilding.fx": the data folder's parent is the program's.
        m_Folder = std::filesystem::current_path();
        // The working directory belongs to the whole process, so the old one is kept in m_Folder
        // and TearDown puts it back for the tests that follow.
        std::filesystem::current_path(std::filesystem::path(VH_DATA_DIR).parent_path());
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        Start(pfDefaultNullMachine());
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // The context points at m_Local, so a new record, highlight or colour set there reaches
        // the next Draw without touching the context again.
        m_Context.m_LocalSettings = &m_Local;

        // Three vertices at the foot, the middle and the top of a box 10 high.
        m_Data.m_Name = "QKBuilding";
        m_Data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 5), P3f(0, 1, 10)};
        m_Data.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
        m_Data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(0, 1)};
        // The alphas are all 0xFF, so the height gradient, which Load writes into the alpha, shows
        // up as a change on the lower two vertices.
        m_Data.m_Colors = {0xFF102030u, 0xFF405060u, 0xFF708090u};
        m_Data.m_Indices = {0, 1, 2};
        m_Part.m_Name = "House";
        m_Part.m_MeshData = &m_Data;
        m_Part.m_EndIndex = 3;
        m_Part.m_LastVertex = 2;
        // The low corner comes first and then the high one, so element 5 is the top of the box,
        // the one value the gradient test changes.
        const float box[6] = {0, 0, 0, 1, 1, 10};
        std::copy(box, box + 6, m_Part.m_Box);
    }
    void TearDown() override
    {
        Stop();
        qpPropertyManager::Stop();
        std::filesystem::current_path(m_Folder);
    }
    // The engine on a null machine, its effect bank and the game shader loader (shading level 1).
    void Start(const pfNullMachine& machine)
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Loader->GetSettings().m_ShadingLevel = 1;
    }
    void Stop()
    {
        // The loader and the bank go while the device still exists. The null check covers a SetUp
        // that failed before Start, and clearing m_Engine afterwards keeps a second Stop from
        // calling End3D again.
        m_Loader.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        m_Engine = nullptr;
    }

    std::unique_ptr<shdQKBuilding> Load(const shdStdmat& material)
    {
        auto shader = std::make_unique<shdQKBuilding>();
        EXPECT_TRUE(shader->Load(&material, "", qkString("Data/Texture/"), &m_Part));
        return shader;
    }

    // The effect's values of a parameter of the current variant.
    static std::vector<float> Values(shdQKBuilding& shader, const char* name, uint32_t count = 4)
    {
        // No test expects -7, so a parameter that could not be read leaves a value that fails the
        // comparison and does not pass by chance as 0.
        std::vector<float> values(count, -7.0f);
        pfEffect* effect = shader.GetEffect();
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), values.data(), count);
        return values;
    }

    // Begin, the first pass's parameters, End: what one draw sends.
    uint32_t Draw(shdQKBuilding& shader)
    {
        // When Begin answers 0 there is nothing to draw, so no parameters are sent and End is not
        // called. The count is returned so that a test can tell a draw from a skipped one.
        const uint32_t passes = shader.Begin(&m_Context);
        if (passes != 0)
        {
            shader.ActivateParameters(0);
            shader.End();
        }
        return passes;
    }

    std::filesystem::path m_Folder;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgRenderContext m_Context;
    shdLocalShaderSettings m_Local;
    qgTriMeshdata m_Data;
    shdContext m_Part;
};

} // namespace

TEST_F(shdQKBuildingTest, OpacityBelowNinetyFivePercentOrAnOpacityMapMakesTheMaterialTransparent)
{
    struct Case
    {
        float m_Opacity;
        bool m_Map;
        bool m_UseOpacity, m_Coeff, m_OpaMap;
    };
    // The limit itself is still opaque: 0.95 gives no define and 0.94 gives two. An opacity map
    // makes the material transparent at full opacity too, but then without the coefficient, which
    // is added only when the opacity is below the limit.
    const Case cases[] = {
        {0.5f, false, true, true, false}, {0.95f, false, false, false, false}, {0.94f, false, true, true, false},
        {1.0f, true, true, false, true},  {0.5f, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Opacity << (c.m_Map ? " with a map" : ""));
        shdStdmat material;
        material.m_Value11 = c.m_Opacity;
        material.m_Slots[0].m_Map = Bitmap("Wall.dds");
        if (c.m_Map)
            material.m_Slots[1].m_Map = Bitmap("WallAlpha.dds");
        auto shader = Load(material);
        EXPECT_EQ(HasDefine(*shader, "_USE_OPACITY"), c.m_UseOpacity);
        EXPECT_EQ(HasDefine(*shader, "_OPA_COEFF"), c.m_Coeff);
        EXPECT_EQ(HasDefine(*shader, "_OPA_MAP"), c.m_OpaMap);
        EXPECT_EQ(shader->UsesOpacity(), c.m_UseOpacity);
        // Without the coefficient's define the shader holds 1, so a material at 0.95 draws at full
        // strength and not at 0.95.
        EXPECT_FLOAT_EQ(shader->GetOpacityCoeff(), c.m_Coeff ? c.m_Opacity : 1.0f);
        EXPECT_NE(shader->GetDiffuseTexture(), nullptr);
        EXPECT_TRUE(shader->IsInPass(1) && shader->IsInPass(2) && shader->IsInPass(8) && shader->IsInPass(16));
    }
}

TEST_F(shdQKBuildingTest, TheMaterialsMapsGiveTheirDefinesAndTextures)
{
    struct Case
    {
        const char* m_Name;
        bool m_Self, m_Spec, m_Dirt;
    };
    const Case cases[] = {
        {"self and specular", true, true, false},
        {"specular only", false, true, false},
        {"self only", true, false, false},
        {"dirt on channel 2", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        shdStdmat material;
        if (c.m_Dirt)
        {
            // Dirt comes from a blend in the diffuse slot: its first input is the diffuse map and
            // its second the dirt map.
            auto blend = std::make_unique<shdTexmapBlend>();
            blend->m_Slots[0].m_Map = Bitmap("Wall.dds");
            auto dirt = Bitmap("Dirt.dds");
            // Map channels count from 1 and texture coordinate sets from 0, so channel 2 makes the
            // declaration carry set 1, which is checked below through its offset.
            dirt->m_TexCoords.m_MapChannel = 2;
            blend->m_Slots[1].m_Map = std::move(dirt);
            material.m_Slots[0].m_Map = std::move(blend);
        }
        else
            material.m_Slots[0].m_Map = Bitmap("Wall.dds");
        if (c.m_Self)
            material.m_Slots[4].m_Map = Bitmap("Windows.dds");
        if (c.m_Spec)
            material.m_Slots[5].m_Map = Bitmap("Glass.dds");
        auto shader = Load(material);
        EXPECT_EQ(HasDefine(*shader, "_SELF_MAP"), c.m_Self);
        EXPECT_EQ(HasDefine(*shader, "_SPEC_MAP"), c.m_Spec);
        EXPECT_EQ(HasDefine(*shader, "_DIRT_MAP"), c.m_Dirt);
        // One texture serves both maps, so a specular map alone is enough to make the self texture
        // exist.
        EXPECT_EQ(shader->GetSelfTexture() != nullptr, c.m_Self || c.m_Spec);
        EXPECT_EQ(shader->GetDirtTexture() != nullptr, c.m_Dirt);
        EXPECT_NE(shader->GetDiffuseTexture(), nullptr) << "the blend's first bitmap is the diffuse map";
        // An offset of 0 means that the element is missing. A set that is present cannot have it,
        // as other elements come before it in the vertex.
        EXPECT_EQ(shader->shdShader::GetDeclaration().GetOffset(pfD3DDECLUSAGE_TEXCOORD, 1) != 0, c.m_Dirt);
        EXPECT_FALSE(HasDefine(*shader, "_B_CLOUDS")) << "before the start-up flag";
    }
    // The flag is read at Load, so a shader has to be loaded after it is set to get the define.
    m_Loader->GetSettings().m_StartUp = true;
    shdStdmat plain;
    EXPECT_TRUE(HasDefine(*Load(plain), "_B_CLOUDS"));
}

TEST_F(shdQKBuildingTest, AFadingBuildingDrawsInTheTransparentKindOnly)
{
    shdStdmat material;
    auto shader = Load(material);
    // The result is taken as the base record first and then narrowed to the building's own type.
    // The pointer is kept because the test changes the opacity through it between draws.
    auto* record =
        static_cast<shdQKBuildingLocalSettings*>(static_cast<shdLocalShaderRecord*>(shader->CreateLocalSettings()));
    m_Local.SetShaderRecord(record);
    struct Case
    {
        float m_Opacity;
        uint32_t m_Kind;
        bool m_Drawn;
    };
    // A building counts as fading at 0.98 and as solid at 0.99. Fading moves it from kind 1 to
    // kind 2, so it is drawn in one of the two and not in both, while kind 16 draws it at either
    // opacity.
    const Case cases[] = {{0.98f, 2, true},  {0.98f, 1, false}, {0.99f, 1, true},
                          {0.99f, 2, false}, {0.5f, 16, true},  {1.0f, 16, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Opacity << " in kind " << c.m_Kind);
        record->m_Opacity = c.m_Opacity;
        m_Context.m_PassKind = c.m_Kind;
        EXPECT_EQ(Draw(*shader) != 0, c.m_Drawn);
        if (c.m_Drawn)
        {
            // The fade is compared only after a draw, since a skipped one sends nothing and the
            // effect would still hold the value of an earlier case.
            EXPECT_FLOAT_EQ(Values(*shader, "OpaFade", 1)[0], c.m_Opacity);
        }
    }
}

TEST_F(shdQKBuildingTest, TheSettingsBurningSetsEveryDrawnRecordAndPicksTheBurningVariant)
{
    shdStdmat material;
    auto shader = Load(material);
    auto* record =
        static_cast<shdQKBuildingLocalSettings*>(static_cast<shdLocalShaderRecord*>(shader->CreateLocalSettings()));
    m_Local.SetShaderRecord(record);
    shdQKSettings& settings = m_Loader->GetSettings();
    settings.m_Burning = 0.01f;
    ASSERT_NE(Draw(*shader), 0u);
    EXPECT_FLOAT_EQ(record->m_Burn, 0.0f) << "0.01 changes nothing";
    EXPECT_FALSE(HasDefine(*shader, "_BURNING"));
    // The count is taken after the first draw, which may have added a variant of its own, so the
    // one new entry below belongs to burning alone.
    const size_t before = shader->GetVariants().size();
    settings.m_Burning = 0.5f;
    ASSERT_NE(Draw(*shader), 0u);
    // The draw copies the loader's setting into the local record, which the test itself never
    // writes.
    EXPECT_FLOAT_EQ(record->m_Burn, 0.5f);
    EXPECT_FLOAT_EQ(Values(*shader, "BurnCoeff", 1)[0], 0.5f);
    EXPECT_EQ(shader->GetVariants().size(), before + 1) << "the key of a draw without shadows, then with burning";
    bool burning = false;
    // Finding a burning key among the variants would not be enough. Its effect must also be the
    // current one, which shows that the draw used it.
    for (const auto& [key, variant] : shader->GetVariants())
        burning |= key.m_Burning != 0 && variant.m_Effect.get() == shader->GetEffect();
    EXPECT_TRUE(burning) << "the draw took a burning variant";
}

TEST_F(shdQKBuildingTest, TheHeightGradientGoesIntoTheShadersBufferAndLeavesTheMeshData)
{
    for (const bool flat : {false, true})
    {
        SCOPED_TRACE(flat ? "a flat box" : "a box 10 high");
        // Only the box changes, while the vertices keep their heights of 0, 5 and 10. The gradient
        // is therefore measured against the box and has to cope with a height of zero.
        m_Part.m_Box[5] = flat ? 0.0f : 10.0f;
        shdStdmat material;
        auto shader = Load(material);
        ASSERT_FALSE(shader->GetVertexBuffers().empty());
        qgVBDx& buffer = *shader->GetVertexBuffers()[0];
        const uint32_t offset = shader->shdShader::GetDeclaration().GetOffset(pfD3DDECLUSAGE_COLOR, 0);
        const uint32_t stride = shader->shdShader::GetDeclaration().GetStreamSize(0);
        // The position stands at offset 0, so a colour at 0 would mean that the declaration has
        // none and the bytes read below would be the wrong ones.
        ASSERT_NE(offset, 0u);
        const auto* bytes = static_cast<const uint8_t*>(buffer.Lock(0, 0, 0));
        ASSERT_NE(bytes, nullptr);
        // The height within the box is scaled to 255 and cut to a whole number: 0 gives 0, 5 / 10
        // x 255 = 127.5 gives 127, and 10 / 10 gives 255. A flat box gives 0 everywhere.
        const uint8_t expected[3] = {0, uint8_t(flat ? 0 : 127), uint8_t(flat ? 0 : 255)};
        for (uint32_t v = 0; v < 3; ++v)
        {
            // The colour is a little-endian 0xAARRGGBB, so byte 3 is the alpha with the gradient
            // and byte 0 the blue, which has to stay as the mesh has it: 0x30 for the first
            // vertex.
            EXPECT_EQ(bytes[v * stride + offset + 3], expected[v]) << v;
            // The colour's other channels are the mesh's.
            EXPECT_EQ(bytes[v * stride + offset], m_Data.m_Colors[v] & 0xFFu) << v;
        }
        buffer.Unlock();
        EXPECT_EQ(m_Data.m_Colors[0], 0xFF102030u);
        EXPECT_EQ(m_Data.m_Colors[1], 0xFF405060u);
        EXPECT_EQ(m_Data.m_Colors[2], 0xFF708090u);
    }
}

TEST_F(shdQKBuildingTest, PreloadingCompilesSixVariantsWithAShadowPathAndTwoWithout)
{
    struct Case
    {
        qgEShadowMapRenderingPath m_Path;
        std::vector<uint32_t> m_Formats; // the shadow formats the machine's textures take
        size_t m_Variants;
        const char* m_Define; // the path's define, every variant's
    };
    // The format on offer decides the path: D24X8 among the depth formats gives the depth-buffer
    // path, R32F among the texture formats the float-surface path, and neither gives none. Without
    // a path no variant casts or receives shadows, and only two are preloaded.
    const Case cases[] = {{qgEShadowMapRenderingPath_NONE, {}, 2, nullptr},
                          {qgEShadowMapRenderingPath_DEPTH_BUFFER, {pfD3DFMT_D24X8}, 6, "_NV_SHADOW"},
                          {qgEShadowMapRenderingPath_FLOAT_SURFACE, {pfD3DFMT_R32F}, 6, "_ATI_SHADOW"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.m_Path));
        Stop();
        pfNullMachine machine = pfDefaultNullMachine();
        // Depth textures are the machine's depth formats, float surfaces its texture formats.
        for (std::vector<uint32_t>* formats :
             {&machine.m_Adapters[0].m_TextureFormats, &machine.m_Adapters[0].m_DepthFormats})
            for (const uint32_t shadowFormat : {uint32_t(pfD3DFMT_D24X8), uint32_t(pfD3DFMT_R32F)})
                formats->erase(std::remove(formats->begin(), formats->end(), shadowFormat), formats->end());
        // Both shadow formats were first taken out of both lists, so the case's own format is the
        // only thing that can choose the path.
        for (const uint32_t format : c.m_Formats)
            (format == pfD3DFMT_D24X8 ? machine.m_Adapters[0].m_DepthFormats : machine.m_Adapters[0].m_TextureFormats)
                .push_back(format);
        Start(machine);
        // This ends the test if the engine chose another path, since the variant counts below
        // would then be compared with the wrong case.
        ASSERT_EQ(m_Engine->GetShadowMapCtrl().GetRenderPath(), int32_t(c.m_Path));
        shdStdmat material;
        auto shader = Load(material);
        ASSERT_EQ(shader->GetVariants().size(), c.m_Variants);
        for (const auto& [key, variant] : shader->GetVariants())
        {
            EXPECT_NE(variant.m_Effect, nullptr);
            EXPECT_EQ(key.m_NvShadow != 0, c.m_Path == qgEShadowMapRenderingPath_DEPTH_BUFFER);
            EXPECT_EQ(key.m_AtiShadow != 0, c.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE);
            // Casting and receiving are separate variants, and the preloading makes none that does
            // both, although such a key can be built from its bits.
            EXPECT_FALSE(key.m_ShadowCast != 0 && key.m_ShadowReceive != 0);
            if (c.m_Define == nullptr)
            {
                EXPECT_TRUE(key.m_ShadowCast == 0 && key.m_ShadowReceive == 0);
            }
            EXPECT_EQ(key.m_Tsm, 1u);
            // Every variant's table found the parameters the effect declares.
            EXPECT_NE(variant.m_Handles[shdQKBuilding::WorldViewProj], nullptr);
            EXPECT_NE(variant.m_Handles[shdQKBuilding::HighlightColor], nullptr);
        }
    }
}

TEST_F(shdQKBuildingTest, TheHighlightColourReachesTheEffectAsFourFloats)
{
    shdStdmat material;
    auto shader = Load(material);
    m_Local.m_Highlight = true;
    // The colour is 0xAARRGGBB and reaches the effect as red, green, blue, alpha, each divided by
    // 255: 0xFF gives 1 and 0x80 gives 128 / 255 = 0.502.
    m_Local.m_HighlightColor = qgColor(0x80FF0000u);
    ASSERT_NE(Draw(*shader), 0u);
    const std::vector<float> colour = Values(*shader, "HighlightColor");
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
    EXPECT_NEAR(colour[3], 0.502f, 0.0005f);
    bool highlighted = false;
    for (const auto& [key, variant] : shader->GetVariants())
        highlighted |= key.m_Highlight != 0 && variant.m_Effect.get() == shader->GetEffect();
    EXPECT_TRUE(highlighted);
}

TEST_F(shdQKBuildingTest, TheMaterialsColoursAndTheShadingLevelsPath)
{
    shdStdmat material;
    const float specular[4] = {0.5f, 1.0f, 0.25f, 1.0f}, diffuse[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    std::copy(specular, specular + 4, material.m_ColorC);
    std::copy(diffuse, diffuse + 4, material.m_ColorB);
    material.m_Value5 = 2.0f;
    material.m_Gloss = 0.5f;
    auto shader = Load(material);
    // The colour is multiplied by m_Value5, so 0.5 x 2 = 1 and 0.25 x 2 = 0.5. The fourth value is
    // not a colour but the specular power from the gloss, 4 x 2^(10 x 0.5) = 128.
    EXPECT_FLOAT_EQ(shader->GetMaterialSpecular()[0], 1.0f);
    EXPECT_FLOAT_EQ(shader->GetMaterialSpecular()[2], 0.5f);
    EXPECT_FLOAT_EQ(shader->GetMaterialSpecular()[3], 128.0f);
    EXPECT_FLOAT_EQ(shader->GetMaterialDiffuse()[3], 0.8f);
    EXPECT_FALSE(shader->IsLowShading());
    ASSERT_NE(Draw(*shader), 0u);
    EXPECT_EQ(shader->GetEffect()->GetCurrentTechnique(), shader->GetEffect()->GetTechniqueByName("t0"));
    EXPECT_FLOAT_EQ(Values(*shader, "SunColor")[0], 0.5f) << "no light: half of white on the full path";
    EXPECT_FLOAT_EQ(Values(*shader, "MaterialDiffuse")[1], 0.4f);

    // The level counts at Load, so a second shader is loaded for the low path. It draws with
    // technique t1 where the first one drew with t0, and takes the sun colour whole and not
    // halved.
    m_Loader->GetSettings().m_ShadingLevel = 0;
    auto low = Load(material);
    EXPECT_TRUE(low->IsLowShading());
    ASSERT_NE(Draw(*low), 0u);
    EXPECT_EQ(low->GetEffect()->GetCurrentTechnique(), low->GetEffect()->GetTechniqueByName("t1"));
    EXPECT_FLOAT_EQ(Values(*low, "SunColor")[0], 1.0f);
}

TEST_F(shdQKBuildingTest, EveryKeysSourcesParseOnTheNullDevice)
{
    // The material with every load-time define but the clouds, then each of the 256 keys.
    shdStdmat material;
    material.m_Value11 = 0.5f;
    auto blend = std::make_unique<shdTexmapBlend>();
    blend->m_Slots[0].m_Map = Bitmap("Wall.dds");
    blend->m_Slots[1].m_Map = Bitmap("Dirt.dds");
    material.m_Slots[0].m_Map = std::move(blend);
    material.m_Slots[1].m_Map = Bitmap("WallAlpha.dds");
    material.m_Slots[4].m_Map = Bitmap("Windows.dds");
    material.m_Slots[5].m_Map = Bitmap("Glass.dds");
    // With this flag set before Load, the shader also gets _B_CLOUDS, as the test of the
    // material's maps shows.
    m_Loader->GetSettings().m_StartUp = true;
    auto shader = Load(material);
    // The key has eight one-bit choices, so counting from 0 to 255 reaches every combination,
    // including those that preloading leaves out.
    for (uint32_t bits = 0; bits < 256; ++bits)
    {
        shader->FindEffect(shdQKBuildingKey::FromBits(bits));
        ASSERT_NE(shader->GetEffect(), nullptr) << bits;
        ASSERT_NE(shader->GetVariantHandles(), nullptr);
    }
    // The variants preloaded by Load are among the 256 keys, so they are found again and not added
    // twice. A larger count would mean that equal keys were stored as different ones.
    EXPECT_EQ(shader->GetVariants().size(), 256u);
    // A key found again is the cached variant.
    shader->FindEffect(shdQKBuildingKey::FromBits(7));
    EXPECT_EQ(shader->GetEffect(), shader->GetVariants().at(shdQKBuildingKey::FromBits(7)).m_Effect.get());
}
