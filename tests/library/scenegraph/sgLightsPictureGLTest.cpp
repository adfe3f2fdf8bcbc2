// Picture test of the sample lights on the GL device, headless through EGL and again in a window on Xvfb: three
// boxes, one under the spot, one beside the point light, one lit by the sun (the directional light) alone. The
// engine's light-set pass gives each box the lights that reach it, each box's set goes to the device, and the box
// is drawn lit with its faces' normals; the picture matches the expected one within 2 a channel. With
// VH_LIGHT_PICTURES naming a folder, the picture drawn is written there as "three_lit_boxes.bmp" (how the expected
// picture was made).
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "vhBmpFile.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_LightsClear = 0xFF102030;
constexpr uint32_t RS_LIGHTING = 137, RS_AMBIENT = 139, RS_SPECULARENABLE = 29, RS_COLORVERTEX = 141;
constexpr uint32_t RS_DIFFUSEMATERIALSOURCE = 145, RS_ZENABLE = 7, RS_CULLMODE = 22;
constexpr uint32_t FVF_NORMAL = 0x010;
// The boxes' half side and height, and their centres along x (y 0, standing on z 0).
constexpr float kHalf = 20.0f, kHeight = 40.0f;
const float s_Centres[3] = {-150.0f, 0.0f, 150.0f};

int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

std::string LightFile(const char* name)
{
    return std::string(vhTestPath("VH_FIXTURES_DIR")) + "/lights/" + name;
}

// One vertex of the drawn box: place, normal and white.
struct LitVertex
{
    float m_X, m_Y, m_Z, m_NX, m_NY, m_NZ;
    uint32_t m_Colour;
};

// The box's twelve triangles, each face with its outward normal, in the box's own space.
std::vector<LitVertex> LitBox()
{
    struct Face
    {
        float n[3];
        int axis; // the face's normal axis
    };
    const Face faces[6] = {{{1, 0, 0}, 0},  {{-1, 0, 0}, 0}, {{0, 1, 0}, 1},
                           {{0, -1, 0}, 1}, {{0, 0, 1}, 2},  {{0, 0, -1}, 2}};
    std::vector<LitVertex> out;
    for (const Face& face : faces)
    {
        const int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order)
        {
            float p[3];
            p[face.axis] = face.n[face.axis];
            p[u] = corners[i][0];
            p[v] = corners[i][1];
            out.push_back({p[0] * kHalf, p[1] * kHalf, (p[2] + 1.0f) * kHeight / 2.0f, face.n[0], face.n[1], face.n[2],
                           0xFFFFFFFFu});
        }
    }
    return out;
}

class sgLightsPictureGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 320, 240);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(sgLightsPictureGLTest, ThreeBoxesLitByTheSpotThePointAndTheSun)
{
    sgActionCtrl actions{49};
    sgGraphEngine graph{&actions};
    sgNode* root = graph.GetRoot();
    // The boxes: meshes whose geometry gives their bounds, the drawn copy carrying the faces' normals.
    const sgMesh::Vertex corners[8] = {{-kHalf, -kHalf, 0, 0xFFFFFFFF},       {kHalf, -kHalf, 0, 0xFFFFFFFF},
                                       {kHalf, kHalf, 0, 0xFFFFFFFF},         {-kHalf, kHalf, 0, 0xFFFFFFFF},
                                       {-kHalf, -kHalf, kHeight, 0xFFFFFFFF}, {kHalf, -kHalf, kHeight, 0xFFFFFFFF},
                                       {kHalf, kHalf, kHeight, 0xFFFFFFFF},   {-kHalf, kHalf, kHeight, 0xFFFFFFFF}};
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    sgMesh* boxes[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        boxes[i] = qkNEW(sgNode::s_MemCategory, sgMesh);
        ASSERT_TRUE(boxes[i]->SetGeometry(corners, 8, faces, 36));
        boxes[i]->SetFather(root);
        boxes[i]->SetLocalPosition(P3f(s_Centres[i], 0.0f, 0.0f));
    }
    // The spot high above the first box, aimed at its top; the point light in front of the second box's top; the
    // sun shining along +y and a little down, so that it lights the boxes' fronts fully and their tops faintly.
    sgLight* spot = qkNEW(sgNode::s_MemCategory, sgLight);
    ASSERT_TRUE(spot->Load(qkString(LightFile("spot.lgt").c_str())));
    spot->SetFather(root);
    spot->SetLocalPosition(P3f(s_Centres[0], 0.0f, 170.0f));
    sgNode* aim = qkNEW(sgNode::s_MemCategory, sgNode);
    aim->SetFather(root);
    aim->SetLocalPosition(P3f(s_Centres[0], 0.0f, kHeight));
    spot->SetTarget(aim);
    sgLight* point = qkNEW(sgNode::s_MemCategory, sgLight);
    ASSERT_TRUE(point->Load(qkString(LightFile("point.lgt").c_str())));
    point->SetFather(root);
    point->SetLocalPosition(P3f(s_Centres[1], -10.0f, 70.0f));
    sgLight* sun = qkNEW(sgNode::s_MemCategory, sgLight);
    ASSERT_TRUE(sun->Load(qkString(LightFile("directional.lgt").c_str())));
    sun->SetFather(root);
    sun->SetLocalPosition(P3f(0.0f, -1000.0f, 200.0f));
    sun->SetLocalDirection(P3f(0.0f, 1.0f, -0.2f));
    ASSERT_EQ(spot->GetModel().GetType(), lgtLightMdl::Spot);
    ASSERT_EQ(point->GetModel().GetType(), lgtLightMdl::Point);
    ASSERT_EQ(sun->GetModel().GetType(), lgtLightMdl::Directional);
    root->UpdateWorldMatrix();
    for (sgMesh* box : boxes)
        box->UpdateWorldMatrix();

    // The pass gives each box the lights that reach it: the spot and the sun, the point and the sun, the sun.
    graph.PrepareLightsets();
    const std::vector<std::vector<sgNode*>> expectedSets = {{spot, sun}, {point, sun}, {sun}};
    for (int i = 0; i < 3; ++i)
    {
        std::vector<sgNode*> got;
        for (const sgMesh::LightEntry& entry : boxes[i]->GetLights())
            got.push_back(entry.m_Light);
        std::sort(got.begin(), got.end());
        std::vector<sgNode*> wanted = expectedSets[size_t(i)];
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << "box " << i;
    }

    qmMatrix view, projection;
    view.LookAtRH(P3f(0.0f, -360.0f, 200.0f), P3f(0.0f, 0.0f, 20.0f), P3f(0.0f, 0.0f, 1.0f));
    projection.PerspectiveFovYRH(0.9f, 320.0f / 240.0f, 10.0f, 10000.0f);
    m_Engine->SetViewMatrix(view, true);
    m_Engine->SetProjectionMatrix(projection, true);
    m_Engine->BeginScene();
    pfRenderDevice& device = m_Engine->GetDevice();
    dispDev& states = m_Engine->GetDispDev();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_LightsClear, 1.0f, 0);
    // The state cache's mirror made true to the device before the changes go through it.
    states.ResetStates();
    states.SetRenderState(RS_ZENABLE, 1);
    states.SetRenderState(RS_CULLMODE, pfD3DCULL_NONE);
    states.SetRenderState(RS_LIGHTING, 1);
    states.SetRenderState(RS_AMBIENT, 0);
    states.SetRenderState(RS_SPECULARENABLE, 0);
    states.SetRenderState(RS_COLORVERTEX, 1);
    states.SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
    device.SetMaterial(pfD3DMATERIAL9{});
    states.SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    states.SetTextureStageState(0, 2, 0 /* diffuse */);
    states.SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
    const std::vector<LitVertex> lit = LitBox();
    qgRenderContext context;
    context.m_PassKind = 1;
    context.m_Value0 = 4;
    context.m_Value1 = 4;
    context.m_Value2 = 1;
    // The lit copy goes through a vertex buffer: the device's drawing from memory reads no normals.
    const uint32_t fvf = pfD3DFVF_XYZ | FVF_NORMAL | pfD3DFVF_DIFFUSE;
    const auto bytes = uint32_t(lit.size() * sizeof(LitVertex));
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(bytes, 0, fvf, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
    std::memcpy(data, lit.data(), bytes);
    buffer->Unlock();
    device.SetFVF(fvf);
    device.SetStreamSource(0, buffer, 0, sizeof(LitVertex));
    for (sgMesh* box : boxes)
    {
        box->GetLightSet().UpdateRenderDevice(context, true);
        device.SetTransform(pfD3DTS_WORLD, box->GetCachedWorldMatrix().GetElements());
        EXPECT_EQ(device.DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, uint32_t(lit.size() / 3)), pfD3D_OK);
    }
    device.SetStreamSource(0, nullptr, 0, 0);
    device.ReleaseBuffer(buffer);
    states.ResetLights(true);
    states.SetRenderState(RS_LIGHTING, 0);
    m_Engine->EndScene();

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    if (const char* folder = std::getenv("VH_LIGHT_PICTURES"))
    {
        EXPECT_TRUE(vhWriteBytes(
            std::string(folder) + "/three_lit_boxes.bmp",
            vhMakeBmp24(width, height, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; })));
    }
    const std::string path = LightFile("three_lit_boxes.bmp");
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
    ASSERT_EQ(expectedWidth, width) << path;
    ASSERT_EQ(expectedHeight, height) << path;
    uint32_t mismatches = 0, drawn = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int distance = ChannelDistance(pixels[i], expected[i]);
        worst = std::max(worst, distance);
        mismatches += distance > 2 ? 1 : 0;
        drawn += ChannelDistance(expected[i], s_LightsClear) > 8 ? 1 : 0;
    }
    EXPECT_GT(drawn, width * height / 50) << "the boxes are in the picture";
    EXPECT_EQ(mismatches, 0u) << "the worst pixel is " << worst << " off";

    // Each box's top, read a few rows below the first drawn pixel of the middle column of its third of the
    // picture: white under the spot, lit in part by the point light, faint in the sun alone (its slope of 0.2).
    uint32_t tops[3] = {};
    for (uint32_t box = 0; box < 3; ++box)
    {
        uint64_t sum = 0, count = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = box * width / 3; x < (box + 1) * width / 3; ++x)
                if (ChannelDistance(pixels[size_t(y) * width + x], s_LightsClear) > 8)
                {
                    sum += x;
                    ++count;
                }
        ASSERT_GT(count, 0u) << "box " << box << " is drawn";
        const auto column = uint32_t(sum / count);
        uint32_t y = 0;
        while (y < height && ChannelDistance(pixels[size_t(y) * width + column], s_LightsClear) <= 8)
            ++y;
        ASSERT_LT(y + 3, height) << "box " << box;
        tops[box] = pixels[size_t(y + 3) * width + column] & 0xFFu;
    }
    EXPECT_GE(tops[0], 0xF0u) << "the spot lights the first box's top";
    EXPECT_GT(tops[1], tops[2] + 0x20u) << "the point light adds to the second box's top";
    EXPECT_LT(tops[1], 0xF0u) << "the point light fades with distance";
    EXPECT_NEAR(double(tops[2]), 0.196 * 255.0, 4.0) << "the sun alone on the third box's top";
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(sgLightsPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("sgLightsPictureGLTest.*", 1));
}
