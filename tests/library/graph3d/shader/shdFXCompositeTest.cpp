// Tests of the composite effect shader on the started null device with the sample composite effect: the blend of
// two neighbouring textures by the position, the textures a material lists (eight at most, none drawing nothing),
// the pass mask and the shadow techniques by path, the per-draw parameters, the copy and the dump.
#include "shdFXComposite.h"

#include "dispDev.h"
#include "pfEffect.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdComposite.h"
#include "shdFXDefines.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The path is put together at the first call and kept, so the reference and its c_str() stay valid
// until the program ends.
const std::string& EffectFile()
{
    static const std::string s_File = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Composite.fx").string();
    return s_File;
}

// A composite of count textures "t<i>.bmp" (each of its own colour, written into the folder); with alpha, slot
// 1 holds a composite of the same files too.
std::unique_ptr<shdStdmat> Material(const std::filesystem::path& folder, uint32_t count, bool alpha = false)
{
    // Only the red byte grows with the number: texture 0 is 0x102030 and texture 1 is 0x202030.
    // Even texture 10, the highest used here, gives 0xB02030, so nothing carries out of the top
    // byte and no two colours are equal.
    for (uint32_t i = 0; i < count; ++i)
        vhWriteBytes((folder / ("t" + std::to_string(i) + ".bmp")).string(),
                     vhMakeBmp24(4, 4, [i](uint32_t, uint32_t) { return 0x102030u + 0x100000u * i; }));
    auto material = std::make_unique<shdStdmat>();
    for (uint32_t slot = 0; slot < (alpha ? 2u : 1u); ++slot)
    {
        auto composite = std::make_unique<shdComposite>();
        for (uint32_t i = 0; i < count; ++i)
        {
            auto bitmap = std::make_unique<shdTexmapBitmap>();
            bitmap->m_Path = qkString(("t" + std::to_string(i) + ".bmp").c_str());
            composite->m_SubMaps.push_back(std::move(bitmap));
        }
        material->m_Slots[slot].m_Map = std::move(composite);
    }
    material->m_UseColorD = true;
    // The effect shader holds a quarter of these values: 0.4 becomes 0.1, 0.8 becomes 0.2 and 2.0
    // becomes 0.5, the numbers the tests look for.
    const float colour[4] = {0.4f, 0.8f, 1.2f, 2.0f};
    std::copy(colour, colour + 4, material->m_ColorD);
    return material;
}

// Each test gets a fresh engine on a null machine and an empty texture folder. Floats and Texture
// read parameters back from the effect itself, so a test sees what a draw would use and not what
// the shader meant to set.
class shdFXCompositeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        pfNullMachine machine = pfDefaultNullMachine();
        // The format is added to the first adapter before the machine is handed over, so that the
        // engine sees it at its start; the shadow test needs the float-surface path to be
        // accepted.
        machine.m_Adapters[0].m_TextureFormats.push_back(pfD3DFMT_R32F);
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("shdFXComposite"));
        m_TextureFolder = qkString((m_Folder.Path().string() + "/").c_str());
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // The parameter's four floats.
    static std::vector<float> Floats(shdFXComposite& shader, const char* name)
    {
        // The vector starts at -99, so a read that fails or fills fewer than four floats cannot be
        // taken for a real value.
        std::vector<float> v(4, -99.0f);
        shader.GetEffect()->GetFloatArray(shader.GetEffect()->GetParameterByName(nullptr, name), v.data(), 4);
        return v;
    }
    static const void* Texture(shdFXComposite& shader, const char* name)
    {
        return shader.GetEffect()->GetTexture(shader.GetEffect()->GetParameterByName(nullptr, name));
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    qkString m_TextureFolder;
};

} // namespace

// The rows agree with the position being scaled by the count less one. Four textures at 0.5 give
// 1.5: the whole part 1 is the first texture, 2 the second, and the rest 0.5 the factor. At the
// last texture there is no right neighbour, so both indices are the last and the factor is 1.
TEST(shdFXCompositeBlend, TwoNeighboursAndTheirFactorComeFromThePosition)
{
    const struct
    {
        uint32_t m_Count;
        float m_Position;
        uint32_t m_First, m_Second;
        float m_Coeff;
    } kCases[] = {
        {4, 0.5f, 1, 2, 0.5f}, {4, 1.0f, 3, 3, 1.0f}, {4, 0.0f, 0, 1, 0.0f}, {2, 0.25f, 0, 1, 0.25f},
        {1, 0.7f, 0, 0, 1.0f}, {8, 0.5f, 3, 4, 0.5f}, {4, 2.0f, 3, 3, 1.0f}, // beyond the end: the last
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_Count) + " at " + std::to_string(c.m_Position));
        // The outputs start at values that no row expects, so an output left unwritten is noticed.
        uint32_t first = 99, second = 99;
        float coeff = -1.0f;
        shdFXComposite::Blend(c.m_Count, c.m_Position, first, second, coeff);
        EXPECT_EQ(first, c.m_First);
        EXPECT_EQ(second, c.m_Second);
        EXPECT_FLOAT_EQ(coeff, c.m_Coeff);
    }
}

// Follows one draw: LoadComposite reads the textures and the colour, Begin takes the position from
// the context and chooses the technique, and BeginPass writes the textures and numbers into the
// effect.
TEST_F(shdFXCompositeTest, FourTexturesAtAHalfDrawTheSecondAndThirdAtAHalf)
{
    auto material = Material(m_Folder.Path(), 4);
    shdFXComposite shader;
    ASSERT_TRUE(shader.LoadComposite(material.get(), nullptr, EffectFile().c_str(), m_TextureFolder, shdFXDefines()));
    ASSERT_EQ(shader.GetTextureCount(), 4u);
    for (uint32_t h = 0; h < shdFXComposite::HandleCount; ++h)
        EXPECT_NE(shader.GetHandle(shdFXComposite::Handle(h)), nullptr) << h;
    // The self-illumination colour at a quarter; the shadow pass is taken part in (a path is in use).
    EXPECT_FLOAT_EQ(shader.GetSelfIllumination()[0], 0.1f);
    EXPECT_FLOAT_EQ(shader.GetSelfIllumination()[3], 0.5f);
    // The mask 9 is 1 + 8, the two pass kinds that the shadow test draws with.
    EXPECT_EQ(shader.GetPassMask(), 9u);

    qgRenderContext context;
    context.SetNbAttributes(14);
    float position = 0.5f;
    boost::shared_ptr<qgPointerAttribute> blend = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgPointerAttribute);
    blend->m_Pointer = &position;
    context.SetAttribute(blend);
    ASSERT_GT(shader.Begin(&context), 0u);
    EXPECT_FLOAT_EQ(shader.GetBlendPosition(), 0.5f);
    EXPECT_STREQ(shader.GetEffect()->GetTechniqueName(shader.GetEffect()->GetCurrentTechnique()), "t0");
    ASSERT_TRUE(shader.BeginPass(0));
    // Four textures at 0.5 give 1.5, so the neighbours are numbers 1 and 2, counted from zero.
    EXPECT_EQ(Texture(shader, "DiffTex0"), shader.GetTexture(1)->GetD3DTexture());
    EXPECT_EQ(Texture(shader, "DiffTex1"), shader.GetTexture(2)->GetD3DTexture());
    // Without this check the two lines above would also hold if both textures were null or the
    // same object.
    EXPECT_NE(shader.GetTexture(1)->GetD3DTexture(), shader.GetTexture(2)->GetD3DTexture());
    EXPECT_EQ(Floats(shader, "Coeff"), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(Floats(shader, "SelfIllum")[1], 0.2f);
    shader.End();

    // A copy shares the textures and the colour; its position is its own.
    shdFXComposite copy;
    copy.Copy(shader);
    EXPECT_EQ(copy.GetTexture(3), shader.GetTexture(3));
    EXPECT_EQ(copy.GetTextureCount(), 4u);
    // The position belongs to a Begin and not to the material, so a copy that has not been begun
    // still has zero although its source was at one half.
    EXPECT_FLOAT_EQ(copy.GetBlendPosition(), 0.0f);
    qkString dump;
    copy.Dump(dump);
    EXPECT_STREQ(dump.c_str(), "\nshdFXComposite\n");
}

TEST_F(shdFXCompositeTest, ElevenTexturesLoadEightAndNoneDrawNothing)
{
    auto eleven = Material(m_Folder.Path(), 11, true);
    shdFXComposite shader;
    ASSERT_TRUE(shader.LoadComposite(eleven.get(), nullptr, EffectFile().c_str(), m_TextureFolder, shdFXDefines()));
    // Both slots list eleven textures, yet the count is 8: the limit holds for the list, and the
    // second slot adds nothing to the count.
    EXPECT_EQ(shader.GetTextureCount(), 8u);
    auto none = Material(m_Folder.Path(), 0);
    shdFXComposite empty;
    // A composite without textures still loads. It is Begin that returns 0 passes, so there is no
    // BeginPass or End to call, and the draw counter shows that nothing was sent to the device.
    ASSERT_TRUE(empty.LoadComposite(none.get(), nullptr, EffectFile().c_str(), m_TextureFolder, shdFXDefines()));
    EXPECT_EQ(empty.GetTextureCount(), 0u);
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    EXPECT_EQ(empty.Begin(nullptr), 0u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws);
    // One texture blends with itself at one.
    auto one = Material(m_Folder.Path(), 1);
    shdFXComposite single;
    ASSERT_TRUE(single.LoadComposite(one.get(), nullptr, EffectFile().c_str(), m_TextureFolder, shdFXDefines()));
    // Begin also works without a render context. With one texture the position does not matter,
    // since both neighbours are texture 0 and the factor is 1.
    ASSERT_GT(single.Begin(nullptr), 0u);
    ASSERT_TRUE(single.BeginPass(0));
    EXPECT_EQ(Texture(single, "DiffTex0"), Texture(single, "DiffTex1"));
    EXPECT_EQ(Floats(single, "Coeff")[0], 1.0f);
    single.End();
}

// Draws one material on each shadow path and checks the technique and the parameters chosen. The
// pass kind in the context decides between the shadow technique and t0, and the path decides which
// shadow technique it is.
TEST_F(shdFXCompositeTest, TheShadowPassTakesTheTechniqueOfThePath)
{
    const struct
    {
        qgEShadowMapRenderingPath m_Path;
        const char* m_Technique;
        bool m_Eye;
    } kCases[] = {{qgEShadowMapRenderingPath_DEPTH_BUFFER, "tGF3ShadowMap", false},
                  {qgEShadowMapRenderingPath_FLOAT_SURFACE, "tR9700ShadowMap", true}};
    auto material = Material(m_Folder.Path(), 2);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Technique);
        m_Engine->GetShadowMapCtrl().SetRenderingPath(c.m_Path);
        // Asserted because the rest of the round means nothing if the controller did not take the
        // path.
        ASSERT_EQ(m_Engine->GetShadowMapCtrl().GetRenderingPath(), c.m_Path);
        shdFXComposite shader;
        ASSERT_TRUE(
            shader.LoadComposite(material.get(), nullptr, EffectFile().c_str(), m_TextureFolder, shdFXDefines()));
        qgRenderContext context;
        context.m_PassKind = 8;
        ASSERT_GT(shader.Begin(&context), 0u);
        EXPECT_STREQ(shader.GetEffect()->GetTechniqueName(shader.GetEffect()->GetCurrentTechnique()), c.m_Technique);
        // The eye, the distance bias and the world only on the float-surface path.
        shader.GetEffect()->SetFloat(shader.GetEffect()->GetParameterByName(nullptr, "R9700ShadowMapBias"), 7.0f);
        // The bias was set to 7 just before, a value the shader never writes. Finding 7 afterwards
        // shows that BeginPass left it alone on the depth-buffer path, while 1.015 shows that it
        // was written on the float-surface path.
        ASSERT_TRUE(shader.BeginPass(0));
        float bias = 0.0f;
        shader.GetEffect()->GetFloatArray(shader.GetEffect()->GetParameterByName(nullptr, "R9700ShadowMapBias"), &bias,
                                          1);
        EXPECT_EQ(bias, c.m_Eye ? 1.015f : 7.0f);
        shader.End();
        // The ordinary pass draws with t0.
        context.m_PassKind = 1;
        // The same shader is begun again after End, so the technique must be chosen anew at each
        // Begin and not kept from the shadow pass.
        ASSERT_GT(shader.Begin(&context), 0u);
        EXPECT_STREQ(shader.GetEffect()->GetTechniqueName(shader.GetEffect()->GetCurrentTechnique()), "t0");
        shader.End();
    }
}
