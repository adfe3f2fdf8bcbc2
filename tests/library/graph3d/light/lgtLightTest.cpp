// Tests of the light object: light files of every version, refused files, the written layout, texture lookup,
// the "Mdl/" properties, the shadow camera and the unique ids.
#include "lgtLight.h"

#include "qgCameraMdl.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The bytes of a light file as an exporter writes them.
class FileBytes
{
public:
    // Every appender copies the value's bytes in memory order with no padding and returns the
    // object, so the order of a chain of calls is the exact layout of the file.
    FileBytes& U32(uint32_t v) { return Raw(&v, 4); }
    FileBytes& F32(float v) { return Raw(&v, 4); }
    FileBytes& U8(uint8_t v) { return Raw(&v, 1); }
    FileBytes& Colour(float r, float g, float b, float a) { return F32(r).F32(g).F32(b).F32(a); }
    // The count written first includes the closing zero: "Target" gives 7, followed by 7 bytes.
    FileBytes& Text(const char* text)
    {
        const uint32_t count = uint32_t(std::strlen(text)) + 1;
        U32(count);
        return Raw(text, count);
    }
    FileBytes& Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

// The device's light record of the old files: type, three colours, position, direction, seven floats.
FileBytes Legacy(uint32_t version, uint32_t deviceType)
{
    // The result is 121 bytes long and complete for version 100. A version 101 file needs one more
    // float, the multiplier, which the caller appends.
    FileBytes f;
    f.U32(version).U32(deviceType);
    // The first colour lies outside 0 to 1 on purpose: 1.2, 0.5, -0.1, 1.0 must become FF, 80, 00
    // and alpha FF, packed as 0xFFFF8000.
    f.Colour(1.2f, 0.5f, -0.1f, 1.0f).Colour(0.0f, 0.0f, 1.0f, 0.0f).Colour(0.25f, 0.25f, 0.25f, 1.0f);
    f.F32(9.0f).F32(9.0f).F32(9.0f).F32(0.0f).F32(0.0f).F32(-1.0f);
    // Range, falloff, attenuation 0 to 2, theta, phi.
    f.F32(300.0f).F32(2.0f).F32(5.0f).F32(6.0f).F32(7.0f).F32(20.0f).F32(40.0f);
    f.U8(1).U8(1).Text("Target");
    return f;
}

// A file of version 102 or later up to its shadow map size; fields past the version are left out.
FileBytes Modern(uint32_t version, int32_t type)
{
    // The type is stored as 32 raw bits, so a caller can pass -1 or 4 to build a file that must be
    // refused.
    FileBytes f;
    f.U32(version).U32(uint32_t(type));
    // From 109 on, a colour takes 4 bytes instead of 16. The packed diffuse differs from the float
    // one, so a reader that takes the wrong branch shows in the result.
    if (version >= 109)
        f.U32(0xFF102030u).U32(0x00000000u).U32(0xFF404040u);
    else
        f.Colour(1.2f, 0.5f, -0.1f, 1.0f).Colour(0.0f, 0.0f, 0.0f, 0.0f).Colour(0.25f, 0.25f, 0.25f, 1.0f);
    f.F32(500.0f).F32(1.5f).F32(30.0f).F32(60.0f);
    f.U8(0).U8(1).Text("Sun target").F32(2.5f).Text("glow.dds");
    // The steps add up: a file holds the fields of its own version and of the ones before. The
    // values for roll, shadow, emit, ortho, near and map size differ from a fresh light's, so a
    // field that was skipped can be told from one that was read.
    if (version >= 103)
        f.F32(0.75f);
    if (version >= 104)
        f.U8(1).F32(0.6f);
    if (version >= 105)
        f.U8(0);
    if (version >= 106)
        f.U8(1);
    if (version >= 107)
        f.F32(4.0f);
    if (version >= 108)
        f.U32(2048);
    return f;
}

// Sets up the property manager, a temporary folder and a recording texture loader for each test,
// so looking up a texture leaves a name in a list and opens nothing.
class lgtLightTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp and keeps the test body from running, but TearDown
        // still runs.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("lgtLightTest"));
        // The list is static and outlives the fixture object, so names recorded by the previous
        // test would otherwise be counted in this one.
        s_Loaded().clear();
        lgtLightMdl::SetTextureLoader(&RecordTexture);
    }
    void TearDown() override
    {
        // The loader is set on the class, not on one light, so it would stay in place for later
        // tests that don't use this fixture.
        lgtLightMdl::SetTextureLoader(nullptr);
        qpPropertyManager::Stop();
    }

    std::string Write(const char* name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = (m_Folder.Path() / name).string();
        qkFile file(path.c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        // An empty vector still produces a file, of zero length, which is the "cut at 0" case; its
        // data pointer may be null and is not passed on.
        if (!bytes.empty())
            file.Write(bytes.data(), 1, uint32_t(bytes.size()));
        return path;
    }

    // Reached through a static function because the recorder is a plain callback with no fixture
    // object to hand.
    static std::vector<std::string>& s_Loaded()
    {
        static std::vector<std::string> loaded;
        return loaded;
    }
    // The empty pointer stands for a texture that could not be had; the tests still expect Load to
    // succeed after it.
    static boost::shared_ptr<qgTextureDx> RecordTexture(const qkString& fileName)
    {
        s_Loaded().push_back(fileName.c_str());
        return boost::shared_ptr<qgTextureDx>();
    }

    vhTempFolder m_Folder;
};

// The bytes are copied out because the stream and its buffer end with this function. The check is
// EXPECT, as a fatal assertion can't be used in a function that returns a value.
std::vector<uint8_t> Written(lgtLightMdl& light)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(light.Serialize(stream));
    const auto* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    return std::vector<uint8_t>(bytes, bytes + stream.GetLength());
}

} // namespace

// Every version of the file read into a fresh light: what it holds is taken, what it lacks keeps the defaults.
TEST_F(lgtLightTest, FilesOfEveryVersionReadTheirFieldsAndKeepTheDefaultsOfTheRest)
{
    struct Row
    {
        const char* name;
        FileBytes file;
        int32_t type;
        uint32_t diffuse;
        float range, theta, multiplier, roll, near;
        bool castShadow, emit, ortho;
        int32_t mapSize;
        const char* texture;
    };
    // The old record counts its types from one higher than the light does: 3 is read as 2, and 2
    // as 1. From version 102 on, the stored type is the light's own.
    const Row rows[] = {
        {"100: the device record; its type 3 is a directional light", Legacy(100, 3), 2, 0xFFFF8000u, 300.0f, 20.0f,
         1.0f, 0.0f, 0.1f, false, true, false, 512, ""},
        {"101: the device record and a multiplier", Legacy(101, 2).F32(3.0f), 1, 0xFFFF8000u, 300.0f, 20.0f, 3.0f, 0.0f,
         0.1f, false, true, false, 512, ""},
        {"102: type and float colours, texture name", Modern(102, 3), 3, 0xFFFF8000u, 500.0f, 30.0f, 2.5f, 0.0f, 0.1f,
         false, true, false, 512, "glow.dds"},
        {"105: emit, but neither the orthographic switch nor near nor map size", Modern(105, 1), 1, 0xFFFF8000u, 500.0f,
         30.0f, 2.5f, 0.75f, 0.1f, true, false, false, 512, "glow.dds"},
        {"108: everything in float colours", Modern(108, 0), 0, 0xFFFF8000u, 500.0f, 30.0f, 2.5f, 0.75f, 4.0f, true,
         false, true, 2048, "glow.dds"},
        {"109: packed colours", Modern(109, 2), 2, 0xFF102030u, 500.0f, 30.0f, 2.5f, 0.75f, 4.0f, true, false, true,
         2048, "glow.dds"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new light for each row, so that an expected default can't be a value left over from
        // the row before.
        lgtLight light;
        ASSERT_TRUE(light.Load(qkString(Write("a.lgt", row.file.m_Bytes).c_str())));
        EXPECT_EQ(light.GetType(), row.type);
        EXPECT_EQ(light.GetDiffuse(), row.diffuse);
        // One value serves all rows: 0.25 * 255 = 63.75 rounds to 64, which is 0x40, and the
        // packed files store the same colour directly.
        EXPECT_EQ(light.GetAmbient(), 0xFF404040u);
        EXPECT_FLOAT_EQ(light.GetRange(), row.range);
        EXPECT_FLOAT_EQ(light.GetTheta(), row.theta);
        EXPECT_FLOAT_EQ(light.GetMultiplier(), row.multiplier);
        EXPECT_FLOAT_EQ(light.GetRoll(), row.roll);
        EXPECT_FLOAT_EQ(light.GetNear(), row.near);
        EXPECT_EQ(light.IsCastingShadow(), row.castShadow);
        EXPECT_EQ(light.IsEmitting(), row.emit);
        EXPECT_EQ(light.IsOrthoShadow(), row.ortho);
        EXPECT_EQ(light.GetShadowMapSize(), row.mapSize);
        EXPECT_STREQ(light.GetTextureName().c_str(), row.texture);
        // The newer files write 0 and then 1 for the two flags before the target name, so taking
        // the first for the second fails here.
        EXPECT_TRUE(light.IsUsingAttenuation());
        EXPECT_FALSE(light.GetTargetName().IsEmpty());
    }
}

// Old colour channels become bytes with rounding, clamped at both ends; a NaN is dark rather than undefined.
TEST(lgtLightFileTest, FloatChannelsBecomeBytes)
{
    // The rows around the middle pin the rounding: 0.5 * 255 = 127.5 goes up to 128, while 0.499 *
    // 255 = 127.2 goes down to 127. A NaN compares false with everything, so it needs a row of its
    // own beside the clamped ones.
    const struct
    {
        float channel;
        uint32_t byte;
    } rows[] = {{1.2f, 255}, {1.0f, 255}, {0.5f, 128}, {0.499f, 127}, {0.0f, 0}, {-0.1f, 0}, {std::nanf(""), 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.channel);
        EXPECT_EQ(lgtLightMdl::ChannelToByte(row.channel), row.byte);
    }
}

// A written light is version 109 with packed colours and reads back to the same bytes.
TEST_F(lgtLightTest, WrittenFilesAreVersion109AndReadBackEqual)
{
    lgtLight source;
    // Version 105 has float colours and no orthographic switch, near or map size, so writing it as
    // 109 must convert the colours and fill in the defaults.
    ASSERT_TRUE(source.Load(qkString(Write("old.lgt", Modern(105, 1).m_Bytes).c_str())));
    const std::vector<uint8_t> bytes = Written(source);
    ASSERT_GE(bytes.size(), 4u);
    uint32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, 109u);
    lgtLight copy;
    ASSERT_TRUE(copy.Load(qkString(Write("new.lgt", bytes).c_str())));
    // Comparing whole files covers every written field, also those without a check of their own.
    EXPECT_EQ(Written(copy), bytes);
    EXPECT_EQ(copy.GetDiffuse(), 0xFFFF8000u);
    // A full version-109 file is read and written byte for byte.
    const std::vector<uint8_t> full = Modern(109, 2).m_Bytes;
    lgtLight exact;
    ASSERT_TRUE(exact.Load(qkString(Write("full.lgt", full).c_str())));
    EXPECT_EQ(Written(exact), full);
}

// A file that is cut anywhere, newer than 109, or names an unknown type is reported and changes nothing.
TEST_F(lgtLightTest, RefusedFilesAreReportedAndLeaveTheLightAsItWas)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // Each file is cut at every length from 0 to one byte short of whole: 121 + 125 + 89 + 115 =
    // 450 files. The full length is left out because it is valid.
    for (const FileBytes& whole : {Legacy(100, 2), Legacy(101, 2).F32(2.0f), Modern(109, 1), Modern(104, 1)})
        for (size_t size = 0; size < whole.m_Bytes.size(); ++size)
            files.emplace_back("cut at " + std::to_string(size),
                               std::vector<uint8_t>(whole.m_Bytes.begin(), whole.m_Bytes.begin() + long(size)));
    files.emplace_back("version 110", Modern(110, 1).m_Bytes);
    // The types next to the accepted range of 0 to 3 are tried on both sides; for the device
    // record, the refused neighbours are 0 and 4.
    files.emplace_back("light type 4", Modern(109, 4).m_Bytes);
    files.emplace_back("light type -1", Modern(109, -1).m_Bytes);
    files.emplace_back("device light type 0", Legacy(100, 0).m_Bytes);
    files.emplace_back("device light type 4", Legacy(100, 4).m_Bytes);
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        lgtLight light;
        // No builder writes these two values, so a load that stored some fields before finding the
        // error would show.
        light.SetRange(77.0f);
        light.SetDiffuse(0x01020304u);
        EXPECT_FALSE(light.Load(qkString(Write("bad.lgt", bytes).c_str())));
        // A string cut short is reported by the string too.
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages().back().find("lgtLightMdl: "), std::string::npos);
        EXPECT_FLOAT_EQ(light.GetRange(), 77.0f);
        EXPECT_EQ(light.GetDiffuse(), 0x01020304u);
        EXPECT_TRUE(light.GetTargetName().IsEmpty());
        // In the version 109 file the texture name is complete after 70 of 89 bytes, so the cuts
        // from 70 on have a readable name. The lookup must therefore wait until the whole file has
        // been accepted. The list is not cleared between files, so one early lookup fails all the
        // following ones too.
        EXPECT_TRUE(s_Loaded().empty());
    }
}

// A missing file is reported under "Assert" with its name; the light keeps its defaults.
TEST_F(lgtLightTest, AMissingFileIsReportedWithItsName)
{
    qkStringTestReports reports(qkERR_ASSERT);
    lgtLight light;
    const std::string path = (m_Folder.Path() / "none.lgt").string();
    EXPECT_FALSE(light.Load(qkString(path.c_str())));
    ASSERT_EQ(reports.Messages().size(), 1u);
    // The whole text is compared, so the spacing, the angle brackets and the class name in it are
    // part of what must stay the same.
    EXPECT_EQ(reports.Messages()[0], "qkBool sgLight::Load(const qkString & _Filename<" + path + ">)");
    EXPECT_EQ(light.GetType(), lgtLightMdl::Point);
    EXPECT_FLOAT_EQ(light.GetRange(), lgtLightMdl::MaxRange);
}

// The texture is looked up in the Textures folder beside the light file; a name leaving it is refused.
TEST_F(lgtLightTest, TexturesAreLookedUpBesideTheFileAndMustStayInItsFolder)
{
    struct Row
    {
        const char* texture;
        bool relative;
        // Null means that the name must be refused; otherwise this is the part of the path that
        // follows the temporary folder.
        const char* expected;
    };
    const std::string folder = m_Folder.Path().string();
    const Row rows[] = {
        {"glow.dds", false, "/Textures/glow.dds"},
        {"sub/glow.dds", false, "/Textures/sub/glow.dds"},
        {"../glow.dds", false, nullptr},
        {"/etc/glow.dds", false, nullptr},
        {"c:glow.dds", false, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.texture);
        // Cleared before the name is set, so the single lookup expected below also shows that
        // neither SetTextureName nor writing calls the loader.
        s_Loaded().clear();
        lgtLight source;
        source.SetTextureName(qkString(row.texture));
        const std::string path = Write("t.lgt", Written(source));
        // Created after the file is written, so only messages from loading are counted.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        lgtLight light;
        // A refused texture name does not refuse the light: Load still returns true, with one
        // report and no lookup.
        EXPECT_TRUE(light.Load(qkString(path.c_str())));
        if (row.expected == nullptr)
        {
            EXPECT_TRUE(s_Loaded().empty());
            EXPECT_EQ(reports.Messages().size(), 1u);
            continue;
        }
        ASSERT_EQ(s_Loaded().size(), 1u);
        EXPECT_EQ(s_Loaded()[0], folder + row.expected);
        EXPECT_TRUE(reports.Messages().empty());
    }
}

// A light file named without a folder finds its texture under "./Textures/".
TEST_F(lgtLightTest, AFileWithoutAFolderLooksUnderTheCurrentOne)
{
    lgtLight source;
    source.SetTextureName(qkString("glow.dds"));
    Write("here.lgt", Written(source));
    // The current folder belongs to the whole process. It is put back before the first check,
    // since a fatal assertion would otherwise leave later tests running in the temporary folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.Path());
    lgtLight light;
    const bool loaded = light.Load(qkString("here.lgt"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(s_Loaded().size(), 1u);
    EXPECT_EQ(s_Loaded()[0], "./Textures/glow.dds");
}

// The light publishes every setting of its model under "Mdl/", bound to the model part; the bare paths are
// the model's own.
TEST_F(lgtLightTest, PropertiesAreTheModelsUnderMdl)
{
    const char* paths[] = {"Diffuse",
                           "Specular",
                           "Ambient",
                           "Multiplier",
                           "Affect Specular",
                           "Use Attenuation",
                           "Range",
                           "Near",
                           "FallOff",
                           "Theta",
                           "Phi",
                           "Roll",
                           "Emit",
                           "Cast Shadow",
                           "Shadow Density",
                           "Shadow Map Size"};
    lgtLight light;
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_NE(light.FindVariable((std::string("Mdl/") + path).c_str()), nullptr);
        EXPECT_EQ(light.FindVariable(path), nullptr);
        // The qualified call skips the light's own lookup and asks the model part directly, where
        // the same path has no prefix.
        EXPECT_NE(light.lgtLightMdl::FindVariable(path), nullptr);
    }
    qpVariable* range = light.FindVariable("Mdl/Range");
    ASSERT_NE(range, nullptr);
    // Setting the variable must reach the model at once; nothing else is called before the getter
    // is read.
    range->FromString("250");
    EXPECT_FLOAT_EQ(light.GetRange(), 250.0f);
    qpVariable* size = light.FindVariable("Mdl/Shadow Map Size");
    ASSERT_NE(size, nullptr);
    size->FromString("1024");
    EXPECT_EQ(light.GetShadowMapSize(), 1024);
    // The iterator must follow the same path rules as FindVariable: found with the prefix, not
    // found without it.
    qpIterator it = light.GetIterator();
    ASSERT_TRUE(it.FindAbsolute("Mdl/Theta"));
    EXPECT_NE(it.GetVariable(), nullptr);
    EXPECT_FALSE(it.FindAbsolute("Theta"));
}

// The shadow camera of a file light, perspective and orthographic.
TEST(lgtLightCameraTest, FillCameraTakesTheLightsShadowCamera)
{
    for (bool ortho : {false, true})
    {
        SCOPED_TRACE(ortho);
        lgtLight light;
        light.SetPosition(1.0f, 2.0f, 3.0f);
        light.SetTarget(4.0f, 5.0f, 6.0f);
        light.SetRange(200.0f);
        light.SetPhi(90.0f);
        light.SetOrthoShadow(ortho);
        qgCameraMdl camera;
        // A marker value: the perspective pass must leave it at 7, while the orthographic pass
        // must replace it with 90.
        camera.m_OrthoDistance = 7.0f;
        light.FillCamera(camera);
        EXPECT_EQ(camera.m_Eye, P3f(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(camera.m_Target, P3f(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(camera.m_Up, P3f(0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(camera.m_Roll, 0.0f);
        // Phi is given in degrees and the camera takes radians: 90 * 0.017453292 is about 1.5708.
        EXPECT_FLOAT_EQ(camera.m_Fov, 90.0f * 0.017453292f);
        EXPECT_FLOAT_EQ(camera.m_Aspect, 1.0f);
        // This is not the 0.1 that a fresh light returns from GetNear, so the camera's near plane
        // is not a plain copy of that setting.
        EXPECT_FLOAT_EQ(camera.m_Near, 10.0f);
        EXPECT_FLOAT_EQ(camera.m_Far, 200.0f);
        EXPECT_EQ(camera.m_Ortho, ortho);
        EXPECT_FLOAT_EQ(camera.m_OrthoDistance, ortho ? 90.0f : 7.0f);
    }
}

// Lights made one after the other count on by one, a copy included; assigning keeps a light's own id.
TEST(lgtLightIdTest, LightsGetConsecutiveIds)
{
    // Ids are handed out on construction, so the order of these three declarations matters. Only
    // differences are checked, because lights made by earlier tests have already moved the count.
    lgtLight first;
    lgtLight second;
    lgtLight copy(second);
    EXPECT_NE(first.GetUniqueId(), 0u);
    EXPECT_EQ(second.GetUniqueId(), first.GetUniqueId() + 1);
    EXPECT_EQ(copy.GetUniqueId(), second.GetUniqueId() + 1);
    // If assignment copied the id, both lights would share one and the difference of one below
    // would be gone.
    first = second;
    EXPECT_EQ(first.GetUniqueId(), second.GetUniqueId() - 1);
    EXPECT_EQ(first.GetDeviceLightIndex(), -1);
}
