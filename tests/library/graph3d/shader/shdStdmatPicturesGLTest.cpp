// Pictures of the sample standard materials on the GL device: a quad lit by one light, drawn with the shader
// the engine's shader bank builds for each material of the sample data (the composite material's through the
// composite loader's effect shader, halfway along its four layers), each within 2 of its expected picture;
// headless through EGL and again in a window on the test's own Xvfb. VH_MATERIAL_PICTURES names a folder to
// write the pictures drawn into instead.
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdBank.h"
#include "shdCompositeLoader.h"
#include "shdContext.h"
#include "shdFXComposite.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSide = 64;
constexpr uint32_t kBackground = 0x406080u;
const char* const s_Materials[] = {"Colour",   "Diffuse",      "Opacity",    "Cutout",   "Additive",
                                   "LightMap", "VertexColour", "Reflection", "Composite"};

// A quad of two triangles facing the camera over the middle of the picture, with two coordinate sets (the
// second turned a quarter) and a vertex colour at each corner.
void MakeQuad(qgTriMeshdata& data)
{
    const float corners[4][2] = {{-0.75f, -0.75f}, {0.75f, -0.75f}, {0.75f, 0.75f}, {-0.75f, 0.75f}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A quarter of each colour: the diffuse stage multiplies by four.
    const uint32_t colours[4] = {0xFF401010u, 0xFF104010u, 0xFF101040u, 0xFF404040u};
    for (uint32_t i = 0; i < 4; ++i)
    {
        data.m_Positions.push_back(P3f(corners[i][0], corners[i][1], 2.0f));
        data.m_Normals.push_back(P3f(0.0f, 0.0f, -1.0f));
        data.m_TexCoords[0].push_back(P2f(uv[i][0], uv[i][1]));
        data.m_TexCoords[1].push_back(P2f(uv[i][1], uv[i][0]));
        data.m_Colors.push_back(colours[i]);
    }
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        data.m_Indices.push_back(index);
}

// Pixels of the two pictures further apart than 2 in a channel.
uint32_t CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    uint32_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2)
            {
                ++different;
                break;
            }
    return different;
}

} // namespace

TEST(shdStdmatPicturesGLTest, EachSampleMaterialLightsItsQuadAsItsPictureShows)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    if (!vhXvfbRerun::IsChild())
        setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(kSide), int32_t(kSide));
    engine->SetFullScreenSize(int32_t(kSide), int32_t(kSide));
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    const std::filesystem::path data =
        std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data" / "Mesh" / "Materials";
    qgTriMeshdata quad;
    MakeQuad(quad);
    const qkString meshName("QUAD");
    shdContext context;
    context.m_MeshDataFileName = &meshName;
    context.m_MeshData = context.m_MeshData2 = &quad;
    context.m_LastVertex = 3;
    context.m_EndIndex = 6;
    context.m_SubMeshCount = 1;
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    // The composite material goes to the composite loader, as in the game; its effect loads from Data/Shader
    // under the folder above the sample data, searched as the program's own folder is.
    bank->AddLoader(boost::shared_ptr<shdLoader>(new shdCompositeLoader()));
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    // The effect shader's light: the frame's first light, white, far along the view behind the camera.
    lgtLightMdl effectLight;
    effectLight.SetPosition(0.0f, 0.0f, -1000.0f);
    effectLight.SetDiffuse(0xFFFFFFFFu);
    // Halfway along the composite's list: its second and third layers at one half each.
    float blendPosition = 0.5f;
    qgRenderContext renderContext;
    renderContext.SetNbAttributes(14);
    boost::shared_ptr<qgPointerAttribute> blend = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgPointerAttribute);
    blend->m_Pointer = &blendPosition;
    renderContext.SetAttribute(blend);

    pfRenderDevice& device = engine->GetDevice();
    // Row vectors: x and y as they are, depths 0 to 4 onto 0 to 1, the camera at the origin looking along +z.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1};
    // The same matrices as the engine's own, which effect shaders read.
    qmMatrix engineIdentity, engineProjection;
    engineIdentity.SetIdentity();
    std::copy(std::begin(projection), std::end(projection), engineProjection.GetElements());
    engine->SetWorldMatrix(engineIdentity, false);
    engine->SetViewMatrix(engineIdentity, false);
    engine->SetProjectionMatrix(engineProjection, false);
    const char* folder = std::getenv("VH_MATERIAL_PICTURES");
    for (const char* name : s_Materials)
    {
        SCOPED_TRACE(name);
        const std::string path = (data / "Shaders" / (std::string(name) + ".stdmat")).string();
        shdBank::Ref shader;
        bank->Get(shader, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
        ASSERT_TRUE(shader);
        ASSERT_NE(shader.get(), bank->GetDefaultShader().get());
        const auto* composite = dynamic_cast<const shdFXComposite*>(shader.get());
        const bool effect = std::string(name) == "Composite";
        EXPECT_EQ(composite != nullptr, effect) << "the composite material alone is drawn by the effect shader";
        if (composite != nullptr)
        {
            // The four layers, each found in the texture folder under the file part of its exported path.
            ASSERT_EQ(composite->GetTextureCount(), 4u);
            for (uint32_t i = 0; i < 4; ++i)
                EXPECT_TRUE(composite->GetTexture(i) && composite->GetTexture(i)->GetLevelCount() > 0) << "layer " << i;
        }
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        // A white light straight along the view, a dim grey ambient.
        pfD3DLIGHT9 light;
        light.Type = pfD3DLIGHT_DIRECTIONAL;
        light.Direction[2] = 1.0f;
        for (uint32_t i = 0; i < 4; ++i)
            light.Diffuse[i] = light.Specular[i] = 1.0f;
        device.SetLight(0, light);
        device.LightEnable(0, true);
        device.SetRenderState(139, 0xFF202020u); // AMBIENT
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kBackground, 1.0f, 0);
        device.BeginScene();
        engine->GetDispDev().ResetLights(false);
        if (effect)
            engine->GetDispDev().AddLight(&effectLight, false);
        const uint32_t passes = shader->Begin(effect ? &renderContext : nullptr);
        for (uint32_t p = 0; p < passes; ++p)
            EXPECT_TRUE(shader->RenderPass(p));
        if (passes > 0)
            shader->End();
        device.EndScene();
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(engine->ReadBackBuffer(pixels, w, h));
        ASSERT_EQ(w, kSide);
        ASSERT_EQ(h, kSide);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        EXPECT_NE(pixels[size_t(kSide / 2) * kSide + kSide / 4], kBackground) << "the quad is drawn";
        const std::string file = std::string(name) + ".bmp";
        if (folder != nullptr)
        {
            EXPECT_TRUE(vhWriteBytes(
                std::string(folder) + "/" + file,
                vhMakeBmp24(kSide, kSide, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * kSide + x]; })));
            continue;
        }
        uint32_t ew = 0, eh = 0;
        const std::vector<uint32_t> expected =
            vhReadBmp24(std::string(vhTestPath("VH_FIXTURES_DIR")) + "/materials/" + file, ew, eh);
        ASSERT_EQ(expected.size(), pixels.size()) << "the expected picture " << file;
        EXPECT_EQ(CountDifferent(pixels, expected), 0u);
    }
    device.LightEnable(0, false);
    engine->GetDispDev().ResetLights(false);
    qkGetSearchFolders().pop_back();
    qgEngineDx::Destroy();
    pfWindowShutdown();
}

TEST(shdStdmatPicturesGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("shdStdmatPicturesGLTest.*", 1));
}
