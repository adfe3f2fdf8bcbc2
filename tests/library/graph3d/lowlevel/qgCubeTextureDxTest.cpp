// Tests of cube textures: the faces' turns, building from face images, the DDS cube form and the manager's
// cached cubes with the dates of their six faces, on the null device.
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/time.h>

namespace {

// The four pixels of a 2 x 2 picture, row by row: A B / C D.
constexpr uint32_t A = 0xFF000001, B = 0xFF000002, C = 0xFF000003, D = 0xFF000004;

std::vector<uint32_t> CubePixels(const qgSurface& surface)
{
    std::vector<uint32_t> pixels(surface.GetSize() / 4);
    std::memcpy(pixels.data(), surface.GetData(), surface.GetSize());
    return pixels;
}

void SetLocalTime(const std::string& path, int hour, int minute)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

class qgCubeTextureDxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qgEngineDx::Create();
        ASSERT_TRUE(m_Folder.Make("qgCubeTextureDx"));
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    // Six faces of a side, face i filled with the colour 0x10 * (i + 1) in red, each with its top-right pixel
    // white, under the names BuildCubeFaceNames gives.
    std::vector<qkString> WriteFaces(uint32_t side)
    {
        std::vector<qkString> names;
        qgTextureCtrl::BuildCubeFaceNames(names, m_Folder.Path().string().c_str(), "sky", ".bmp");
        for (uint32_t i = 0; i < 6; ++i)
        {
            std::string path = names[i].c_str();
            for (char& ch : path)
                if (ch == '\\')
                    ch = '/';
            names[i] = path.c_str();
            const uint32_t colour = (0x10 * (i + 1)) << 16;
            EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(side, side, [=](uint32_t x, uint32_t y) {
                                         return x == side - 1 && y == 0 ? 0xFFFFFFu : colour;
                                     })));
        }
        return names;
    }

    vhTempFolder m_Folder;
};

} // namespace

TEST_F(qgCubeTextureDxTest, EachFaceIsTurnedAsTheDeviceOrderWantsIt)
{
    qgSurface source;
    ASSERT_TRUE(source.Create(2, 2, qgSurface::Format_A8R8G8B8));
    const uint32_t abcd[4] = {A, B, C, D};
    std::memcpy(source.GetData(), abcd, 16);
    const std::vector<uint32_t> expected[6] = {
        {A, C, B, D}, // transposed: the top-right pixel lands at the bottom left
        {D, B, C, A}, // transposed about the other diagonal
        {C, D, A, B}, // upside down
        {B, A, D, C}, // mirrored
        {C, D, A, B}, {B, A, D, C},
    };
    for (uint32_t face = 0; face < 6; ++face)
    {
        qgSurface turned;
        ASSERT_TRUE(turned.Create(2, 2, qgSurface::Format_A8R8G8B8));
        qgCubeTextureDx::TransformFace(face, source, turned);
        EXPECT_EQ(CubePixels(turned), expected[face]) << "face " << face;
    }
}

TEST_F(qgCubeTextureDxTest, FacesBuildACubeThatItsDDSFormGivesBack)
{
    const std::vector<qkString> faces = WriteFaces(4);
    qgCubeTextureDx cube("sky");
    ASSERT_TRUE(cube.CreateFromFaces(faces, 4, 0, 0, qgSurface::Format_A8R8G8B8, 1));
    EXPECT_EQ(cube.GetTextureType(), 2u);
    EXPECT_EQ(cube.GetWidth(), 4u);
    EXPECT_EQ(cube.GetLevelCount(), 3u);
    qgSurface face0, face3;
    ASSERT_TRUE(cube.ReadFace(0, 0, face0));
    ASSERT_TRUE(cube.ReadFace(3, 0, face3));
    // Face 0 is transposed: its white corner comes to the bottom left; face 3 is mirrored: to the top left.
    EXPECT_EQ(CubePixels(face0)[12], 0xFFFFFFFFu);
    EXPECT_EQ(CubePixels(face0)[0], 0xFF100000u);
    EXPECT_EQ(CubePixels(face3)[0], 0xFFFFFFFFu);
    EXPECT_EQ(CubePixels(face3)[1], 0xFF400000u);

    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(cube.SaveToStream(stream));
    stream.Seek(0, SEEK_SET);
    qgCubeTextureDx again("again");
    ASSERT_TRUE(again.CreateFromStream(stream, 0));
    EXPECT_EQ(again.GetLevelCount(), 3u);
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < 3; ++level)
        {
            qgSurface a, b;
            ASSERT_TRUE(cube.ReadFace(face, level, a));
            ASSERT_TRUE(again.ReadFace(face, level, b));
            EXPECT_EQ(CubePixels(a), CubePixels(b)) << face << " " << level;
        }

    // A stream that holds a 2-D texture or nothing is no cube.
    qkStringTestReports reports(qkERR_FAILED);
    qkStreamBin flat;
    flat.SetMode(qkSTREAM_MODE_WRITE);
    qgTextureDx plain("plain");
    ASSERT_TRUE(plain.Create(4, 4, 10, 1, false));
    plain.SaveToStream(flat);
    flat.Seek(0, SEEK_SET);
    EXPECT_FALSE(again.CreateFromStream(flat, 0));
    EXPECT_FALSE(again.IsCube());
    EXPECT_FALSE(reports.Messages().empty());
}

TEST_F(qgCubeTextureDxTest, TheManagerKeepsCubesInTheCacheWhileNoFaceIsNewer)
{
    const std::vector<qkString> faces = WriteFaces(8);
    for (const qkString& face : faces)
        SetLocalTime(face.c_str(), 9, 0);
    const std::string folder = (m_Folder.Path() / "cache").string() + "/";
    std::filesystem::create_directories(folder);
    struct Step
    {
        const char* m_What;
        int m_Face;
        bool m_Converts;
    };
    const Step steps[] = {
        {"first load converts", -1, true},
        {"no face is newer", -1, false},
        {"one face is newer", 4, true},
        {"fresh again", -1, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.m_What);
        if (step.m_Face >= 0)
            SetLocalTime(faces[uint32_t(step.m_Face)].c_str(), 9, 10);
        qgTextureCtrl ctrl;
        ctrl.SetCacheFolder(folder.c_str());
        ctrl.SetSizeScale(0.5f);
        qkStringTestReports traces(qkERR_TRACE);
        qgTextureCtrl::Texture cube;
        ctrl.LoadCubeTexture(cube, faces, 0, 0, qgSurface::Format_A8R8G8B8, 1);
        ASSERT_TRUE(cube);
        EXPECT_EQ(cube->GetTextureType(), 2u);
        // The edge is the first face's width times the size scale.
        EXPECT_EQ(cube->GetWidth(), 4u);
        EXPECT_EQ(ctrl.Find("sky_rtsky_lfsky_bksky_frsky_upsky_dn_cube"), cube);
        EXPECT_EQ(traces.Messages().size(), step.m_Converts ? 1u : 0u);
    }
    // Without its first face a cube is the missing texture.
    qgTextureCtrl ctrl;
    std::vector<qkString> missing = faces;
    missing[0] = "nowhere_rt.bmp";
    qgTextureCtrl::Texture cube;
    ctrl.LoadCubeTexture(cube, missing, 0, 0, qgSurface::Format_A8R8G8B8, 1);
    EXPECT_EQ(cube, ctrl.GetMissingTexture());
}
