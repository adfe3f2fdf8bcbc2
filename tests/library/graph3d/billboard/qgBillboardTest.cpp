// Tests of the billboard record (fade levels and colour words, heading, placement toward the camera, the quad's
// axes) and of a billboard node loading its ".bb" settings and texture from real files on the null device.
#include "qgBillboard.h"
#include "qgBillboardCtrl.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgReportCatch.h"
#include "qgTextureDx.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "sgActionCtrl.h"
#include "sgActionDepthSort.h"
#include "sgBillboard.h"
#include "sgPriorityList.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

qmMatrix Translation(const P3f& t)
{
    qmMatrix m;
    m.SetTranslationMatrix(t);
    return m;
}

// The camera matrix (the inverse view) of an eye looking at a point, Z up.
qmMatrix CameraOf(const qmMatrix& view)
{
    qmMatrix camera;
    camera.Inverse(view);
    return camera;
}

qmMatrix View(const P3f& eye, const P3f& at)
{
    qmMatrix view;
    view.LookAtRH(eye, at, P3f(0.0f, 0.0f, 1.0f));
    return view;
}

void ExpectNear(const P3f& a, const P3f& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

// Full up to the fade start, 127 half way, none beyond the fade end; an alpha-blended billboard carries the
// level in its alpha too, an additive one keeps alpha 1.
TEST(qgBillboardTest, TheFadeGivesTheColourLevelAtEachDistance)
{
    const qmMatrix world = Translation(P3f(100.0f, 200.0f, 0.0f));
    struct Case
    {
        float distance;
        int32_t blendKind;
        uint32_t colour;
    };
    const Case cases[] = {
        {1000.0f, 2, 0xFFFFFFFFu}, {6000.0f, 2, 0x7F7F7F7Fu}, {11000.0f, 2, 0x00000000u},
        {1000.0f, 1, 0x01FFFFFFu}, {6000.0f, 1, 0x017F7F7Fu}, {11000.0f, 1, 0x01000000u},
        {6000.0f, 0, 0x017F7F7Fu}, {2000.0f, 2, 0xFFFFFFFFu}, {10000.0f, 2, 0x00000000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " kind " << c.blendKind);
        qgBillboard billboard(&world);
        billboard.m_BlendKind = c.blendKind;
        const qmMatrix camera = Translation(P3f(100.0f, 200.0f + c.distance, 0.0f));
        EXPECT_FLOAT_EQ(billboard.GetCameraDistance(camera), c.distance);
        EXPECT_EQ(billboard.GetColour(billboard.GetFade(billboard.GetCameraDistance(camera))), c.colour);
    }
    // Equal fade distances and a distance that is not a number fade to nothing rather than to an undefined level.
    qgBillboard billboard(&world);
    billboard.m_FadeStart = billboard.m_FadeEnd = 500.0f;
    EXPECT_EQ(billboard.GetFade(500.0f), 0.0f);
    EXPECT_EQ(billboard.GetFade(std::nanf("")), 0.0f);
}

TEST(qgBillboardTest, TheHeadingIsTheCamerasTurnAboutZFromZeroToTwoPi)
{
    const struct
    {
        float turn, heading;
    } cases[] = {{0.0f, 0.0f}, {PI / 4, PI / 4}, {PI / 2, PI / 2}, {-PI / 2, 3 * PI / 2}, {-PI / 4, 7 * PI / 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.turn);
        qmMatrix camera;
        camera.RotationZ(c.turn);
        camera.SetTranslation(P3f(5.0f, 6.0f, 7.0f));
        EXPECT_NEAR(qgBillboard::GetHeading(camera), c.heading, 1e-5f);
    }
    // No horizontal part (looking straight down the first column's Z): no heading.
    qmMatrix down(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(qgBillboard::GetHeading(down), 0.0f);
}

// The quad sits the camera offset toward the camera and spans size / 2 along the view's right and up; spin 0
// never turns it, whatever the camera's heading, and a spin factor turns it in the view plane.
TEST(qgBillboardTest, TheQuadFacesTheCameraAndTurnsOnlyBySpin)
{
    const qmMatrix world = Translation(P3f(0.0f, 0.0f, 100.0f));
    qgBillboard billboard(&world);
    billboard.m_Size = 4.0f;
    billboard.m_BlendKind = 2;
    for (const P3f& eye : {P3f(0.0f, -1000.0f, 100.0f), P3f(1000.0f, 0.0f, 100.0f), P3f(-700.0f, 700.0f, 100.0f)})
    {
        SCOPED_TRACE(testing::Message() << eye.x << ", " << eye.y);
        const qmMatrix view = View(eye, P3f(0.0f, 0.0f, 100.0f));
        const qmMatrix camera = CameraOf(view);
        const qgBillboardQuad quad = billboard.Place(view, camera);
        const float length = std::sqrt(eye.x * eye.x + eye.y * eye.y);
        ExpectNear(quad.m_Centre, P3f(50.0f * eye.x / length, 50.0f * eye.y / length, 100.0f), 1e-3f);
        // Up is world Z, right is horizontal and across the line of sight, both half the size long.
        ExpectNear(quad.m_Up, P3f(0.0f, 0.0f, 2.0f), 1e-5f);
        EXPECT_NEAR(quad.m_Right.z, 0.0f, 1e-5f);
        EXPECT_NEAR(quad.m_Right.x * eye.x + quad.m_Right.y * eye.y, 0.0f, 1e-2f);
        EXPECT_NEAR(std::hypot(quad.m_Right.x, quad.m_Right.y), 2.0f, 1e-5f);
        EXPECT_EQ(quad.m_Colour, 0xFFFFFFFFu);
    }
    // A camera turned a quarter about Z, spin 1: the quad turns a quarter in the view plane (right becomes up).
    const qmMatrix view = View(P3f(0.0f, -1000.0f, 100.0f), P3f(0.0f, 0.0f, 100.0f));
    qmMatrix camera = CameraOf(view);
    const qgBillboardQuad still = billboard.Place(view, camera);
    qmMatrix turned;
    turned.RotationZ(-PI / 2);
    turned.SetTranslation(camera.GetTranslation());
    ASSERT_NEAR(qgBillboard::GetHeading(turned), 3 * PI / 2, 1e-5f);
    const qgBillboardQuad unspun = billboard.Place(view, turned);
    ExpectNear(unspun.m_Right, still.m_Right, 1e-5f);
    ExpectNear(unspun.m_Up, still.m_Up, 1e-5f);
    billboard.m_SpinFactor = 1.0f;
    const qgBillboardQuad spun = billboard.Place(view, turned);
    const float dot =
        spun.m_Right.x * still.m_Right.x + spun.m_Right.y * still.m_Right.y + spun.m_Right.z * still.m_Right.z;
    EXPECT_NEAR(dot, 0.0f, 1e-3f);
    EXPECT_NEAR(
        std::sqrt(spun.m_Right.x * spun.m_Right.x + spun.m_Right.y * spun.m_Right.y + spun.m_Right.z * spun.m_Right.z),
        2.0f, 1e-4f);
}

namespace {

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    Put32(bytes, word);
}
void PutName(std::vector<uint8_t>& bytes, const char* name)
{
    const uint32_t count = uint32_t(std::strlen(name)) + 1;
    Put32(bytes, count);
    bytes.insert(bytes.end(), name, name + count);
}

// A tagged settings file: version 100 stops after the names.
std::vector<uint8_t> SettingsFile(uint32_t version, int32_t kind, const char* texture, const char* alpha)
{
    std::vector<uint8_t> bytes;
    Put32(bytes, version | 0x80000000u);
    bytes.insert(bytes.end(), {0xBE, 0xBE});
    Put32(bytes, uint32_t(kind));
    PutFloat(bytes, 300.0f);
    PutName(bytes, texture);
    PutName(bytes, alpha);
    if (version >= 101)
        for (float value : {20.0f, 1000.0f, 3000.0f, 0.5f})
            PutFloat(bytes, value);
    bytes.insert(bytes.end(), {0xED, 0xED});
    return bytes;
}

class sgBillboardLoadTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { qgEngineDx::Create(); }
    static void TearDownTestSuite() { qgEngineDx::Destroy(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("sgBillboardLoad"));
        std::filesystem::create_directories(m_Folder.Path() / "Textures");
        for (const char* name : {"glow.bmp", "glow_a.bmp"})
            ASSERT_TRUE(vhWriteBytes((m_Folder.Path() / "Textures" / name).string(),
                                     vhMakeBmp24(4, 4, [](uint32_t x, uint32_t) { return x * 0x404040u; })));
    }
    // The node's own file, whose ".bb" sits beside it.
    std::string Scene(const char* title, const std::vector<uint8_t>& settings)
    {
        EXPECT_TRUE(vhWriteBytes((m_Folder.Path() / (std::string(title) + ".bb")).string(), settings));
        return (m_Folder.Path() / (std::string(title) + ".ase")).string();
    }
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(sgBillboardLoadTest, EachVersionGivesTheRecordItsNumbersAndTheNodeItsTexture)
{
    struct Case
    {
        const char* what;
        uint32_t version;
        int32_t kind;
        const char* alpha;
        float offset, fadeStart, fadeEnd, spin;
        uint32_t shaderKind;
    };
    const Case cases[] = {
        {"version 101 with an alpha image", 101, 2, "glow_a.bmp", 20.0f, 1000.0f, 3000.0f, 0.5f, 2},
        {"version 101, colour alone", 101, 1, "", 20.0f, 1000.0f, 3000.0f, 0.5f, 1},
        // Spin 0 and fades 2000 and 10000, the record's own; the offset cleared.
        {"version 100", 100, 0, "", 0.0f, 2000.0f, 10000.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        qgReportCatch reports;
        sgBillboard node;
        ASSERT_TRUE(
            node.LoadSettings(qkString(Scene("lamp", SettingsFile(c.version, c.kind, "glow.bmp", c.alpha)).c_str())));
        EXPECT_TRUE(reports.Reports().empty()) << (reports.Reports().empty() ? "" : reports.Reports()[0]);
        const qgBillboard& record = node.m_Billboard;
        EXPECT_EQ(record.m_BlendKind, c.kind);
        EXPECT_EQ(record.m_Size, 300.0f);
        EXPECT_EQ(node.m_Size, 300.0f);
        EXPECT_EQ(record.m_CameraOffset, c.offset);
        EXPECT_EQ(record.m_FadeStart, c.fadeStart);
        EXPECT_EQ(record.m_FadeEnd, c.fadeEnd);
        EXPECT_EQ(record.m_SpinFactor, c.spin);
        EXPECT_EQ(node.m_ShaderKind, c.shaderKind);
        EXPECT_EQ(record.GetWorldMatrix(), &node.GetCachedWorldMatrix());
        ASSERT_TRUE(node.m_Texture);
        EXPECT_EQ(node.m_Texture->GetWidth(), 4u);
    }
}

TEST_F(sgBillboardLoadTest, ABlendKindTheControlLacksIsReportedOnceAndDrawsNothing)
{
    qgReportCatch reports;
    sgBillboard node;
    ASSERT_TRUE(node.LoadSettings(qkString(Scene("odd", SettingsFile(101, 9, "glow.bmp", "")).c_str())));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].find("blend kind 9"), std::string::npos);
    EXPECT_FALSE(node.HasKnownKind());
    qgRenderContext context;
    context.m_PassKind = 4;
    qgBillboardCtrl::GetInstance()->ClearFrameLists(context);
    node.Draw(context);
    node.Draw(context);
    EXPECT_EQ(node.m_BatchIndex, -1) << "never registered with the control";
    EXPECT_EQ(reports.Reports().size(), 1u);
}

TEST_F(sgBillboardLoadTest, TextureNamesThatLeaveTheTexturesFolderLoadNothing)
{
    std::filesystem::copy_file(m_Folder.Path() / "Textures" / "glow.bmp", m_Folder.Path() / "outside.bmp");
    for (const char* name : {"../outside.bmp", "..\\outside.bmp", "sub/glow.bmp", "C:glow.bmp", "glow\x01.bmp"})
    {
        SCOPED_TRACE(name);
        for (bool asAlpha : {false, true})
        {
            qgReportCatch reports;
            sgBillboard node;
            EXPECT_FALSE(node.LoadSettings(qkString(
                Scene("sly", SettingsFile(101, 1, asAlpha ? "glow.bmp" : name, asAlpha ? name : "")).c_str())));
            EXPECT_FALSE(node.m_Texture);
            EXPECT_EQ(reports.Reports().size(), 1u);
        }
    }
}

TEST_F(sgBillboardLoadTest, TheCullingPassDoesNotEnterABillboardBeyondItsVisibilityDistance)
{
    sgBillboard node;
    node.m_Billboard.m_FadeEnd = 100.0f;
    sgActionCtrl actions(50);
    ASSERT_EQ(actions.GetCulling().GetTypeCallback(sgNode::Type_Billboard), &sgBillboard::ActionCulling);
    qmFrustum volume;
    sgPriorityList list;
    for (const auto& [distance, entered] : {std::pair{150.0f, false}, std::pair{99.0f, true}, std::pair{50.0f, true}})
    {
        qgEngineDx::Get()->SetViewMatrix(View(P3f(0.0f, -distance, 0.0f), P3f(0.0f, 0.0f, 0.0f)));
        EXPECT_EQ(sgBillboard::ActionCulling(&node, volume, actions.GetCulling(), list), entered) << distance;
    }
    node.Hide();
    qgEngineDx::Get()->SetViewMatrix(View(P3f(0.0f, -10.0f, 0.0f), P3f(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(sgBillboard::ActionCulling(&node, volume, actions.GetCulling(), list));
}

// The depth pass keys a billboard as the graphic's callback does: the distance from the eye to its world sphere's
// centre when the cull saw it, -1 (its sons still visited) when it did not, -1 and not entered when hidden.
TEST_F(sgBillboardLoadTest, TheDepthPassKeysABillboardByItsDistanceWhenSeen)
{
    sgActionCtrl actions(50);
    sgActionDepthSort& sort = actions.GetDepthSort();
    ASSERT_EQ(sort.GetTypeCallback(sgNode::Type_Billboard), &sgBillboard::ActionDepthSort);
    sort.SetEyePosition(P3f(0.0f, -30.0f, 40.0f));
    const struct
    {
        const char* what;
        bool hidden;
        bool visible;
        float depth;
        bool entered;
    } cases[] = {
        {"seen", false, true, 50.0f, true},
        {"not seen by the cull", false, false, -1.0f, true},
        {"hidden", true, true, -1.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        sgBillboard node;
        node.SetBoundingSphere(0.0f, 0.0f, 0.0f, 10.0f);
        node.UpdateWorldMatrixFrom(nullptr);
        node.SetVisible(c.visible);
        if (c.hidden)
            node.Hide();
        float depth = 123.0f;
        EXPECT_EQ(sort.Action(depth, &node), c.entered);
        EXPECT_FLOAT_EQ(depth, c.depth);
    }
}

namespace {

P3f s_SeenCentre;
float s_SeenRadius = 0.0f;
bool SeeSphere(const qmFrustum&, const P3f& centre, float radius)
{
    s_SeenCentre = centre;
    s_SeenRadius = radius;
    return radius < 1000.0f;
}

} // namespace

TEST_F(sgBillboardLoadTest, ABillboardIsAGraphicWhoseSphereIsItsSizeAroundItsPlace)
{
    sgBillboard node;
    EXPECT_TRUE(node.IsType(sgNode::Type_Graphic));
    ASSERT_TRUE(node.LoadSettings(qkString(Scene("post", SettingsFile(101, 1, "glow.bmp", "")).c_str())));
    node.SetLocalPosition(5.0f, 6.0f, 7.0f);
    // The culling walk brings the world matrices up to date as it goes.
    node.UpdateWorldMatrixFrom(nullptr);
    qgEngineDx::Get()->SetViewMatrix(View(P3f(0.0f, -50.0f, 0.0f), P3f(0.0f, 0.0f, 0.0f)));
    sgActionCtrl actions(50);
    qmFrustum volume;
    sgPriorityList list;
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &SeeSphere;
    EXPECT_TRUE(sgBillboard::ActionCulling(&node, volume, actions.GetCulling(), list));
    EXPECT_TRUE(node.IsVisible());
    EXPECT_EQ(s_SeenRadius, 300.0f);
    EXPECT_EQ(s_SeenCentre.y, 6.0f);
    // A node that never loaded its settings has the largest sphere, and the test marks it not visible.
    sgBillboard bare;
    EXPECT_TRUE(sgBillboard::ActionCulling(&bare, volume, actions.GetCulling(), list));
    EXPECT_FALSE(bare.IsVisible());
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr;
}

// A loaded node places its quad at each draw from the engine's view: a camera 2000 units away, half way
// through a fade of 1000 to 3000, gives the alpha-blended level 127.
TEST_F(sgBillboardLoadTest, ALoadedNodePlacesAndFadesItsQuadWhenDrawn)
{
    sgBillboard node;
    ASSERT_TRUE(node.LoadSettings(qkString(Scene("sign", SettingsFile(101, 2, "glow.bmp", "")).c_str())));
    qgEngineDx::Get()->SetViewMatrix(View(P3f(0.0f, -2000.0f, 0.0f), P3f(0.0f, 0.0f, 0.0f)));
    qgRenderContext context;
    context.m_PassKind = 2;
    qgBillboardCtrl::GetInstance()->ClearFrameLists(context);
    node.Draw(context);
    EXPECT_EQ(node.m_Colour, 0x7F7F7F7Fu);
    ExpectNear(node.m_Centre, P3f(0.0f, -20.0f, 0.0f), 1e-3f);
    ExpectNear(node.m_Up, P3f(0.0f, 0.0f, 150.0f), 1e-3f);
    EXPECT_GE(node.m_BatchIndex, 0);
    EXPECT_EQ(qgBillboardCtrl::GetInstance()->GetBatch(uint32_t(node.m_BatchIndex)).m_FrameList.size(), 1u);
    qgBillboardCtrl::GetInstance()->ClearFrameLists(context);
}

TEST_F(sgBillboardLoadTest, AMissingFileIsReportedAndLeavesAClearedRecordWithoutTexture)
{
    qgReportCatch reports;
    sgBillboard node;
    const std::string scene = (m_Folder.Path() / "none.ase").string();
    EXPECT_FALSE(node.LoadSettings(qkString(scene.c_str())));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0], "failed to open file <" + (m_Folder.Path() / "none.bb").string() + ">");
    EXPECT_EQ(node.m_Billboard.m_BlendKind, 0);
    EXPECT_EQ(node.m_Billboard.m_CameraOffset, 0.0f);
    EXPECT_EQ(node.m_ShaderKind, 0u);
    EXPECT_FALSE(node.m_Texture);
}

// The sample billboards load whole: no report, their kinds, and their textures from the folder's "Textures".
TEST_F(sgBillboardLoadTest, TheSampleBillboardsLoadWithTheirTextures)
{
    const struct
    {
        const char* file;
        uint32_t shaderKind;
        uint32_t side;
    } cases[] = {{"Glow.ase", 2, 64}, {"Beacon.ase", 1, 64}, {"Lamp.ase", 2, 64}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        qgReportCatch reports;
        sgBillboard node;
        const std::string scene = (std::filesystem::path(VH_DATA_DIR) / "Billboard" / c.file).string();
        ASSERT_TRUE(node.LoadSettings(qkString(scene.c_str())));
        EXPECT_TRUE(reports.Reports().empty()) << (reports.Reports().empty() ? "" : reports.Reports()[0]);
        EXPECT_EQ(node.m_ShaderKind, c.shaderKind);
        ASSERT_TRUE(node.m_Texture);
        EXPECT_EQ(node.m_Texture->GetWidth(), c.side);
    }
}
