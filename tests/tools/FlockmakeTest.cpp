// Tests of flockmake: the seagull flock it writes is the sample data's, and both files read back in their formats
// (the scene's tree of nodes, the motion's node tracks over the shared key pools).
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads little-endian fields; a read past the end fails the reader and gives 0.
class Cursor
{
public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    uint32_t U(size_t size)
    {
        if (m_At + size > m_Bytes.size())
        {
            m_Failed = true;
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i)
            v |= uint32_t(m_Bytes[m_At + i]) << (8 * i);
        m_At += size;
        return v;
    }
    uint32_t U32() { return U(4); }
    float F32()
    {
        const uint32_t v = U32();
        float f = 0.0f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    std::string Text()
    {
        const uint32_t count = U32();
        if (count == 0 || m_At + count > m_Bytes.size() || m_Bytes[m_At + count - 1] != 0)
        {
            m_Failed = true;
            return {};
        }
        std::string text(m_Bytes.begin() + long(m_At), m_Bytes.begin() + long(m_At + count - 1));
        m_At += count;
        return text;
    }
    bool AtEnd() const { return m_At == m_Bytes.size(); }
    bool Failed() const { return m_Failed; }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_At = 0;
    bool m_Failed = false;
};

struct SceneNode
{
    uint32_t m_Kind = 0;
    std::string m_Name;
    float m_Matrix[16] = {};
    std::vector<SceneNode> m_Sons;
};

// A node record: version, son count, the sons, then the node's own fields.
SceneNode ReadNode(Cursor& in)
{
    SceneNode node;
    EXPECT_EQ(in.U32(), 101u);
    const uint32_t sons = in.U32();
    for (uint32_t i = 0; i < sons && !in.Failed(); ++i)
        node.m_Sons.push_back(ReadNode(in));
    node.m_Kind = in.U32();
    node.m_Name = in.Text();
    EXPECT_EQ(in.Text(), "");
    for (float& f : node.m_Matrix)
        f = in.F32();
    for (int i = 0; i < 10; ++i)
        in.F32(); // the two vectors and the quaternion
    in.U(1);      // the shadow flag
    return node;
}

class FlockmakeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("FlockmakeTool"));
        m_Root = m_Temp.Path();
    }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_FLOCKMAKE);
        return vhRunProgram(args, m_Root, m_Root);
    }
    vhTempFolder m_Temp;
    fs::path m_Root;
};

} // namespace

TEST_F(FlockmakeTool, MakesTheSampleDatasFlock)
{
    fs::create_directories(m_Root / "made");
    const vhRunResult run = Run({"made"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Game_data" / "Items_Anim";
    for (const char* name : {"item_mouettes.sg", "item_mouettes.anim"})
    {
        const std::vector<uint8_t> made = Bytes(m_Root / "made" / name);
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(made, Bytes(data / name)) << name << " differs from the sample data's: run the tool again";
    }
}

// The scene: the root holds the flock, whose five dummy gulls stand apart, each with a name of its own.
TEST_F(FlockmakeTool, TheSceneIsATreeOfTheFlockAndItsGulls)
{
    const std::vector<uint8_t> bytes = Bytes(fs::path(VH_DATA_DIR) / "Game_data" / "Items_Anim" / "item_mouettes.sg");
    Cursor in(bytes);
    EXPECT_EQ(in.U32(), 102u);
    const SceneNode root = ReadNode(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(root.m_Name, "Root");
    ASSERT_EQ(root.m_Sons.size(), 1u);
    const SceneNode& flock = root.m_Sons[0];
    EXPECT_EQ(flock.m_Name, "Flock");
    EXPECT_EQ(flock.m_Kind, 24u);
    ASSERT_EQ(flock.m_Sons.size(), 5u);
    for (size_t i = 0; i < flock.m_Sons.size(); ++i)
    {
        const SceneNode& gull = flock.m_Sons[i];
        EXPECT_EQ(gull.m_Name, "Gull0" + std::to_string(i + 1));
        EXPECT_EQ(gull.m_Kind, 24u);
        EXPECT_TRUE(gull.m_Sons.empty());
        EXPECT_EQ(gull.m_Matrix[15], 1.0f);
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(std::fabs(gull.m_Matrix[12] - flock.m_Sons[j].m_Matrix[12]) +
                          std::fabs(gull.m_Matrix[13] - flock.m_Sons[j].m_Matrix[13]),
                      50.0f)
                << gull.m_Name << " stands on " << flock.m_Sons[j].m_Name;
    }
}

// The motion: a record of version 114 whose node tracks, one per gull, take ranges of the three key pools that
// lie inside them; the position keys loop (the last equals the first) and move each gull up and down; every
// other list is empty and the section closes at the file's end.
TEST_F(FlockmakeTool, TheMotionMovesEveryGullOverALoop)
{
    const std::vector<uint8_t> bytes = Bytes(fs::path(VH_DATA_DIR) / "Game_data" / "Items_Anim" / "item_mouettes.anim");
    Cursor in(bytes);
    EXPECT_EQ(in.U32(), 0x80000072u);
    EXPECT_EQ(in.U(2), 0xBEBEu);
    struct Range
    {
        uint32_t m_First, m_Count;
    };
    struct Track
    {
        std::string m_Name;
        Range m_Ranges[3];
    };
    std::vector<Track> tracks(in.U32());
    ASSERT_EQ(tracks.size(), 5u);
    for (Track& track : tracks)
    {
        EXPECT_EQ(in.U32(), 0x80000065u);
        EXPECT_EQ(in.U(2), 0xBEBEu);
        track.m_Name = in.Text();
        in.U32();
        EXPECT_EQ(in.Text(), "");
        EXPECT_EQ(in.U(2), 0xEDEDu);
        EXPECT_EQ(in.U32(), 102u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(in.U32(), 1u);
        for (Range& range : track.m_Ranges)
            range = {in.U32(), in.U32()};
    }
    ASSERT_FALSE(in.Failed());
    const size_t keySizes[3] = {4, 5, 4}; // floats a key: time and x, y, z; time and a quaternion; time and x, y, z
    std::vector<std::vector<float>> pools(3);
    for (int p = 0; p < 3; ++p)
    {
        pools[p].resize(in.U32() * keySizes[p]);
        for (float& f : pools[p])
            f = in.F32();
    }
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(in.U32(), 0u) << "list " << i << " after the key pools";
    EXPECT_EQ(in.U(2), 0xEDEDu);
    ASSERT_FALSE(in.Failed());
    EXPECT_TRUE(in.AtEnd());

    for (size_t t = 0; t < tracks.size(); ++t)
    {
        const Track& track = tracks[t];
        EXPECT_EQ(track.m_Name, "Gull0" + std::to_string(t + 1));
        for (int p = 0; p < 3; ++p)
        {
            EXPECT_GE(track.m_Ranges[p].m_Count, 1u);
            EXPECT_LE((track.m_Ranges[p].m_First + track.m_Ranges[p].m_Count) * keySizes[p], pools[p].size())
                << track.m_Name << " pool " << p;
        }
        const float* first = &pools[0][track.m_Ranges[0].m_First * 4];
        const float* last = &pools[0][(track.m_Ranges[0].m_First + track.m_Ranges[0].m_Count - 1) * 4];
        EXPECT_EQ(first[0], 0.0f);
        EXPECT_EQ(last[0], 32.0f * 160.0f); // 32 frames of 160 ticks
        for (int c = 1; c < 4; ++c)
            EXPECT_NEAR(first[c], last[c], 1e-3f) << track.m_Name;
        float low = first[3], high = first[3];
        for (uint32_t k = 0; k < track.m_Ranges[0].m_Count; ++k)
        {
            const float z = pools[0][(track.m_Ranges[0].m_First + k) * 4 + 3];
            low = std::fmin(low, z);
            high = std::fmax(high, z);
        }
        EXPECT_GT(high - low, 40.0f) << track.m_Name;
        // Unit rotations.
        for (uint32_t k = 0; k < track.m_Ranges[1].m_Count; ++k)
        {
            const float* q = &pools[1][(track.m_Ranges[1].m_First + k) * 5 + 1];
            EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
        }
    }
}

TEST_F(FlockmakeTool, AFolderThatCannotBeWrittenFails)
{
    const vhRunResult run = Run({"no/such/folder"});
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_NE(run.m_Errors.find("flockmake: cannot write no/such/folder/item_mouettes.sg"), std::string::npos)
        << run.m_Errors;
    EXPECT_EQ(Run({}).m_Exit, 2);
}
